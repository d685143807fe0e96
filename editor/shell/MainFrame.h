#pragma once
// The editor's main frame: the menu bar and the drawings as tabs (one child frame each). The bars and
// docking panels join it as the shell grows.
//
// Hot keys: Ctrl+Up, Ctrl+Down, Ctrl+Left and Ctrl+Right move the shadow of the active drawing's
// selection, Ctrl+Tab moves its current layer one place. They are accelerators of this frame, taken
// away while a text control has the keyboard focus so that the keys keep their meaning there.
#include <wx/defs.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

using CMainFrameBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class CMainFrame : public CMainFrameBase {
public:
    explicit CMainFrame(wxDocManager* manager = nullptr);

    // Whether the hot keys are in force (no text control has the focus).
    bool AreHotKeysActive() const { return m_bHotKeys; }
    // Puts the hot keys in force or takes them away, as the focus window asks.
    void UpdateHotKeys(wxWindow* focus);
    // Whether a window takes typed text (the hot keys then stand aside).
    static bool IsTextEntry(wxWindow* window);

private:
    wxMenuBar* BuildMenuBar();
    void OnChildFocus(wxChildFocusEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnWindowCommand(wxCommandEvent& event);

    bool m_bHotKeys = false;
};
