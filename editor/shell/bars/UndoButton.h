#pragma once
// The undo and redo drop-downs of the main toolbar. The button itself runs one undo (redo); its
// drop-down lists the current layer's undo (redo) titles, most recent first. Moving the mouse down
// the list selects every entry from the top to the one under the mouse and the label reads
// "Undo %d Actions"; a click replays that many steps through the active drawing.
//
// CUndoButton holds the list and the count and is driven by a plain interface to the drawing, so a
// test can script it; CUndoMenu is the window (160 x 255 pixels: the list over the label).
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "editor/shell/bars/PopupOpener.h"

class CDrawView;
class wxAuiToolBar;
class wxVListBox;

// What the drop-down needs of the active drawing.
class IUndoHistory {
public:
    virtual ~IUndoHistory() = default;
    virtual void GetUndoNames(std::list<std::string>& names) const = 0;
    virtual void GetRedoNames(std::list<std::string>& names) const = 0;
    // Replays up to 'count' steps of undo (kUndoCommand) or redo; answers the steps replayed.
    virtual int UndoRedoSteps(int command, int count) = 0;
};

class CUndoButton {
public:
    static constexpr int kUndoCommand = 57643;
    static constexpr int kRedoCommand = 57644;
    static constexpr int kWidth = 160, kHeight = 255;

    // 'findHistory' answers the active drawing, or null when no drawing is open.
    CUndoButton(int command, std::function<IUndoHistory*()> findHistory);

    int GetCommand() const { return m_command; }
    // Opening the drop-down: no steps picked, the titles refilled from the active drawing (emptied
    // without one).
    void Open();
    const std::vector<std::string>& GetTitles() const { return m_titles; }
    // The mouse over entry i: entries 0 to i are selected and the label counts them. Outside the
    // entries nothing changes. Answers whether it was over an entry.
    bool Hover(int i);
    bool IsSelected(int i) const { return i >= 0 && i < m_selected; }
    int GetSelectedCount() const { return m_selected; }
    const std::string& GetLabel() const { return m_label; }
    // A click on entry i: i + 1 steps are replayed through the active drawing. False below the last
    // entry or without a drawing.
    bool Click(int i);
    int GetSteps() const { return m_steps; }

    // The label's text for a count.
    static std::string LabelOf(int count);

private:
    int m_command;
    std::function<IUndoHistory*()> m_findHistory;
    std::vector<std::string> m_titles;
    int m_selected = 0;
    int m_steps = 0;
    std::string m_label;
};

// The drop-down window of a button; its list has the keyboard (Escape closes it).
class CUndoMenu : public CBarDropDown {
public:
    CUndoMenu(wxWindow* parent, CUndoButton& button);
    void ShowUnder(const wxRect& screenButton);
    wxVListBox* GetList() const { return m_list; }
    // The mouse over / a click on entry i, as the list's mouse handlers pass them on.
    void HoverItem(int i);
    void ClickItem(int i);

private:
    void PaintLabel(wxPaintEvent& event);
    CUndoButton& m_button;
    wxVListBox* m_list = nullptr;
    wxWindow* m_label = nullptr;
};

// Makes a tool of a toolbar a drop-down button of this kind for 'command' (kUndoCommand or
// kRedoCommand); the button lives as long as the toolbar.
void InstallUndoButton(wxAuiToolBar* bar, int toolId, int command, std::function<IUndoHistory*()> findHistory);
// The undo and redo tools of a toolbar, both.
void InstallUndoButtons(wxAuiToolBar* bar, int undoToolId, int redoToolId, std::function<IUndoHistory*()> findHistory);

// The drawing view that 'activeView' answers, as the drop-downs' history (null without a view).
std::function<IUndoHistory*()> DrawViewHistory(std::function<CDrawView*()> activeView);
