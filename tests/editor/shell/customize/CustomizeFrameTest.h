#pragma once
// A frame whose customisation (toolbars, menus, keys) a test works on.
#include <string>

#include <wx/string.h>
#include <wx/uiaction.h>

#include "../../FrameTest.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/frame/MainFrame.h"

class CustomizeFrameTest : public FrameTest<> {
protected:
    explicit CustomizeFrameTest(std::string tag) : FrameTest(std::move(tag)) {}
    static wxString U(const char* text) { return wxString::FromUTF8(text); }
    CCustomization& C() { return m_frame->GetCustomization(); }
    CToolBarSet& Bars() { return C().ToolBars(); }
    // A real key press at the frame, through the display.
    void Press(int modifiers, int key) {
        m_frame->Raise();
        m_frame->SetFocus();
        Settle();
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        Settle();
    }
};
