// The format bar, the undo drop-down and the property bar in the running main frame: the combos
// follow the selection, a colour and a width chosen in the drop-downs change the selected figure as
// one step, the undo drop-down replays the steps it was asked for, the line width typed in the
// property bar changes the rectangle, and the bar follows a switch of tabs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/odcombo.h>
#include <wx/popupwin.h>
#include <wx/propgrid/manager.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include "../../GuiCapture.h"
#include "../../model/ModelTestShapes.h"
#include "../ShellFrameFixture.h"
#include "attributes/dialogs/ColorRules.h"
#include "attributes/dialogs/DialogPaint.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/bars/FormatGalleries.h"
#include "editor/shell/bars/ObjPropertyBar.h"
#include "editor/shell/bars/UndoButton.h"
#include "editor/shell/customize/Customization.h"
#include "editor/shell/customize/CustomizeDlg.h"
#include "editor/shell/customize/CustomizeToolBars.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/ViewCommands.h"

namespace {

class FormatBarGuiTest : public ShellFrameTest {
protected:
    void SetUp() override {
        ShellFrameTest::SetUp();
        if (HasFatalFailure()) return;
        m_frame->SetSize(0, 0, 1200, 850);
        Settle();
        m_format = dynamic_cast<CFormatBar*>(Bar("FormatBar")->GetClientObject());
        ASSERT_NE(m_format, nullptr);
    }
    wxAuiToolBar* Bar(const char* name) { return dynamic_cast<wxAuiToolBar*>(m_frame->GetAuiManager().GetPane(name).window); }
    // A drawing of two rectangles with their own fonts.
    CDrawView* OpenDrawing() {
        wxDocument* doc = OpenStartupDrawing(*m_manager, "");
        Settle();
        auto* view = doc ? dynamic_cast<CDrawView*>(doc->GetFirstView()) : nullptr;
        if (!view) return nullptr;
        CCanvas* layer = view->GetCurrentLayer();
        const struct {
            float x;
            const char* face;
            int size;
        } rects[] = {{-200, "Serif", 20}, {20, "Monospace", 12}};
        for (const auto& r : rects) {
            TestRect* shape = MakeRect(layer, r.x, -100, 150, 100);
            shape->m_text.Edit().SetFontName(r.face);
            shape->m_text.Edit().SetTextFontSize(r.size);
            shape->m_line.Edit().SetLineWidth(2);
            layer->AddObject(shape);
        }
        view->InvalidateAll(true);
        return view;
    }
    // The drawing of OpenDrawing, active, its first rectangle's line width changed three times (3, 4
    // and 5 pixels): three undo steps "线宽调整".
    CDrawView* DrawingWithThreeWidths() {
        CDrawView* view = OpenDrawing();
        if (!view) return nullptr;
        view->Activate(true);
        for (int width : {3, 4, 5}) {
            SelectOnly(view, 0);
            FormatCommands::ApplyLineWidth(*view->GetCurrentLayer(), 32925 + width);
        }
        return view;
    }
    void SelectOnly(CDrawView* view, int i) {
        CCanvas* layer = view->GetCurrentLayer();
        layer->ClearSelection();
        layer->AddToSelection(layer->GetMemberAt(i));
        view->UpdatePropertyBar();
    }
    static std::string Last(CDrawView* view) {
        std::list<std::string> names;
        view->GetUndoNames(names);
        return names.empty() ? "" : names.front();
    }
    // The picture a drop-down paints (a screen capture of a popup window shows black under Xvfb).
    static void SavePopup(CDropDownPopup* popup, const char* name) {
        std::filesystem::create_directories("test-output");
        DialogPaint::ToWxBitmap(*popup->Render()).SaveFile(std::string("test-output/") + name, wxBITMAP_TYPE_PNG);
    }
    void Shot(const char* name) {
        std::filesystem::create_directories("test-output");
        Capture(m_frame).SaveFile(std::string("test-output/") + name, wxBITMAP_TYPE_PNG);
    }

    CFormatBar* m_format = nullptr;
    ScopedTestKind m_kind;
};

TEST_F(FormatBarGuiTest, TheCombosFollowTheSelectionWhileTheViewHasTheFocus) {
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FormatCommands::GetFormatControls(), m_format);
    view->Activate(true);
    view->GetWindow()->SetFocus();
    Settle();
    ASSERT_TRUE(view->HasFocus());
    SelectOnly(view, 0);
    Settle();
    EXPECT_EQ(m_format->GetFontCombo()->GetValue(), "Serif");
    EXPECT_EQ(m_format->GetSizeCombo()->GetValue(), "20");
    SelectOnly(view, 1);
    Settle();
    EXPECT_EQ(m_format->GetFontCombo()->GetValue(), "Monospace");
    EXPECT_EQ(m_format->GetSizeCombo()->GetValue(), "12");
    // Nothing selected: the combos keep their text.
    view->GetCurrentLayer()->ClearSelection();
    Settle();
    EXPECT_EQ(m_format->GetFontCombo()->GetValue(), "Monospace");
    Shot("format-bar.png");

    // A size typed into the combo and sent changes the selected figure as one step.
    SelectOnly(view, 0);
    Settle();
    m_format->GetSizeCombo()->ChangeValue("28");
    wxCommandEvent size(wxEVT_COMBOBOX, ViewCmd::kFontSize);
    size.SetEventObject(m_format->GetSizeCombo());
    m_format->GetSizeCombo()->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(view->GetCurrentLayer()->GetMemberAt(0)->m_text->GetTextFontSize(), 28);
    EXPECT_EQ(Last(view), "字体大小");
    // Half a point is refused.
    m_format->GetSizeCombo()->ChangeValue("0.5");
    m_format->GetSizeCombo()->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(view->GetCurrentLayer()->GetMemberAt(0)->m_text->GetTextFontSize(), 28);
}

TEST_F(FormatBarGuiTest, AColourAndAWidthChosenInTheDropDownsChangeTheSelection) {
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 1);
    CDropDownPopup* colours = m_format->OpenColorPopup(FormatCommands::kLineColor);
    ASSERT_NE(colours, nullptr);
    Settle();
    SavePopup(colours, "format-colour-dropdown.png");
    colours->ClickCell(1 + 16);  // after "默认": the palette's red
    Settle();
    CDrawObj* figure = view->GetCurrentLayer()->GetMemberAt(1);
    EXPECT_EQ(ColorRefOf(figure->m_line->GetLineColor()), 0x0000FFu);
    EXPECT_EQ(Last(view), "线条颜色");
    COLORREF chosen = 1;
    ASSERT_TRUE(m_format->GetColorByCommand(FormatCommands::kLineColor, chosen));
    EXPECT_EQ(chosen, 0x0000FFu);

    CDropDownPopup* widths = m_format->OpenGallery(CFormatBar::kLineWidthButton);
    ASSERT_NE(widths, nullptr);
    Settle();
    SavePopup(widths, "format-width-gallery.png");
    widths->ClickCell(3);  // 1, 2, 4, 5: the fourth entry
    Settle();
    EXPECT_FLOAT_EQ(view->GetCurrentLayer()->GetMemberAt(1)->m_line->GetLineWidth(), 5.0f);
    EXPECT_EQ(Last(view), "线宽调整");

    CDropDownPopup* palette = CFormatBar::OpenPalette(Bar("AdjustBar"), m_frame, CFormatBar::kAlignPalette);
    ASSERT_NE(palette, nullptr);
    Settle();
    SavePopup(palette, "adjust-align-palette.png");
    CDropDownPopup* arrows = m_format->OpenGallery(CFormatBar::kArrowButton);
    ASSERT_NE(arrows, nullptr);
    SavePopup(arrows, "format-arrow-gallery.png");
    arrows->Dismiss();
    CDropDownPopup* styles = m_format->OpenGallery(CFormatBar::kLineStyleButton);
    ASSERT_NE(styles, nullptr);
    SavePopup(styles, "format-style-gallery.png");
    styles->Dismiss();
    palette->Dismiss();
    Settle();
}

// The arrow of a colour button, of a palette or of the undo button clicked with the real pointer, a
// choice made in the drop-down, the pointer moved into the drawing: the button is no longer lit (its
// hover frame stayed, the drop-down having held the pointer while it left).
TEST_F(FormatBarGuiTest, AButtonIsNoLongerLitOnceThePointerHasLeftItThroughItsDropDown) {
    // As wide as the screen, so that the bars' buttons are on them rather than in their overflow menus.
    m_frame->SetSize(0, 0, wxGetDisplaySize().x, 850);
    Settle();
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 1);
    KeepPointer pointer;
    wxUIActionSimulator sim;
    const auto lit = [](wxAuiToolBar* bar, int id) {
        const wxAuiToolBarItem* item = bar->FindTool(id);
        return item && (item->GetState() & wxAUI_BUTTON_STATE_HOVER) != 0;
    };
    const auto openPopup = [&](wxAuiToolBar* bar) -> CDropDownPopup* {
        for (wxWindow* child : bar->GetChildren())
            if (auto* popup = dynamic_cast<CDropDownPopup*>(child); popup && popup->IsShown()) return popup;
        return nullptr;
    };
    const wxPoint drawing = view->GetWindow()->GetScreenRect().GetTopLeft() + wxPoint(300, 300);
    struct Case {
        const char* bar;
        int button;
        int cell;  // chosen in the drop-down; -1: the drop-down closed by a click into the drawing
    };
    const Case cases[] = {
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kTextColor), 1 + 16},
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kLineColor), 1 + 17},
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kFillColor), 1 + 18},
        {"AdjustBar", CFormatBar::kAlignPalette, -1},  // (align needs two figures: its cells are greyed)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bar << " " << c.button);
        wxAuiToolBar* bar = Bar(c.bar);
        ASSERT_NE(bar, nullptr);
        // (A button cut off at the frame's edge would be the bar's overflow button, whose menu is modal.)
        ASSERT_TRUE(bar->GetToolFits(c.button));
        const wxRect rect = bar->GetToolRect(c.button);
        const wxPoint arrow = bar->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2));
        sim.MouseMove(drawing);
        Settle();
        // Onto the button and along it: the bar lights a button as the pointer moves over it.
        sim.MouseMove(arrow - wxPoint(6, 0));
        Settle();
        sim.MouseMove(arrow);
        Settle();
        EXPECT_TRUE(lit(bar, c.button)) << "the pointer over the button does not light it";
        sim.MouseClick();
        Settle();
        CDropDownPopup* popup = openPopup(bar);
        ASSERT_NE(popup, nullptr);
        // The choice clicked with the real pointer (or a click into the drawing), then the pointer
        // into the drawing.
        if (c.cell >= 0) {
            const wxRect cell = popup->CellRect(c.cell);
            ASSERT_FALSE(cell.IsEmpty());
            sim.MouseMove(popup->ClientToScreen(cell.GetTopLeft() + wxPoint(cell.width / 2, cell.height / 2)));
        } else {
            sim.MouseMove(drawing + wxPoint(40, 40));
        }
        Settle();
        sim.MouseClick();
        Settle();
        EXPECT_EQ(openPopup(bar), nullptr);
        sim.MouseMove(drawing);
        Settle();
        EXPECT_FALSE(lit(bar, c.button)) << "the button is still lit with the pointer in the drawing";
    }

    // The undo list of the main toolbar, opened by its arrow, a step picked in it with the real
    // pointer, the pointer into the drawing: the undo button is not lit either.
    {
        wxAuiToolBar* main = Bar("MainToolBar");
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->GetToolFits(ViewCmd::kEditUndo));
        const wxRect rect = main->GetToolRect(ViewCmd::kEditUndo);
        const wxPoint arrow = main->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2));
        sim.MouseMove(arrow - wxPoint(6, 0));
        Settle();
        sim.MouseMove(arrow);
        Settle();
        EXPECT_TRUE(lit(main, ViewCmd::kEditUndo)) << "the pointer over the undo button does not light it";
        sim.MouseClick();
        Settle();
        CUndoMenu* list = nullptr;
        for (wxWindow* child : main->GetChildren())
            if (auto* menu = dynamic_cast<CUndoMenu*>(child); menu && menu->IsShown()) list = menu;
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->GetList()->GetItemCount(), 1u);
        const wxRect first = list->GetList()->GetItemRect(0);
        sim.MouseMove(list->GetList()->ClientToScreen(first.GetTopLeft() + wxPoint(first.width / 2, first.height / 2)));
        Settle();
        sim.MouseClick();
        Settle();
        sim.MouseMove(drawing);
        Settle();
        EXPECT_FALSE(lit(main, ViewCmd::kEditUndo)) << "the undo button is still lit with the pointer in the drawing";
    }

    // A drop-down closed with the pointer over its button: the bar follows the pointer from there on,
    // and the button is no longer lit once the pointer has gone into the drawing.
    wxAuiToolBar* format = Bar("FormatBar");
    const int fill = ViewCmd::Cmd(FormatCommands::kFillColor);
    const wxRect rect = format->GetToolRect(fill);
    const wxPoint arrow = format->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2));
    sim.MouseMove(arrow - wxPoint(6, 0));
    Settle();
    sim.MouseMove(arrow);
    Settle();
    sim.MouseClick();
    Settle();
    CDropDownPopup* popup = openPopup(format);
    ASSERT_NE(popup, nullptr);
    popup->Dismiss();  // as a click outside it dismisses it, here over the button
    Settle();
    sim.MouseMove(arrow - wxPoint(6, 0));
    Settle();
    sim.MouseMove(drawing);
    Settle();
    EXPECT_FALSE(lit(format, fill));
}

// Each drop-down of a bar opened by a real click on its arrow, the pointer then moved into the drawing
// (the drop-down holds it) and Escape pressed on the real keyboard: the drop-down is gone, nothing was
// chosen in it, and its button is not lit, with no further input (it stayed open, and its button lit,
// until a click elsewhere). The undo list, which shares the way, closes so too.
TEST_F(FormatBarGuiTest, EscapeClosesEachDropDownAndLeavesItsButtonUnlit) {
    m_frame->SetSize(0, 0, wxGetDisplaySize().x, 850);
    Settle();
    CDrawView* view = DrawingWithThreeWidths();
    ASSERT_NE(view, nullptr);
    SelectOnly(view, 1);
    KeepPointer pointer;
    wxUIActionSimulator sim;
    const auto lit = [](wxAuiToolBar* bar, int id) {
        const wxAuiToolBarItem* item = bar->FindTool(id);
        return item && (item->GetState() & wxAUI_BUTTON_STATE_HOVER) != 0;
    };
    // The drop-downs the bar shows (of any kind).
    const auto shown = [](wxAuiToolBar* bar) {
        std::vector<wxWindow*> out;
        for (wxWindow* child : bar->GetChildren())
            if (dynamic_cast<wxPopupTransientWindow*>(child) && child->IsShown()) out.push_back(child);
        return out;
    };
    const wxPoint drawing = view->GetWindow()->GetScreenRect().GetTopLeft() + wxPoint(300, 300);
    const struct {
        const char* bar;
        int button;
    } cases[] = {
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kTextColor)},
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kLineColor)},
        {"FormatBar", ViewCmd::Cmd(FormatCommands::kFillColor)},
        {"AdjustBar", CFormatBar::kAlignPalette},
        {"AdjustBar", CFormatBar::kSpacingPalette},
        {"MainToolBar", ViewCmd::kEditUndo},
    };
    CCanvas* layer = view->GetCurrentLayer();
    const size_t steps = layer->m_lstUndoTitles.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bar << " " << c.button);
        wxAuiToolBar* bar = Bar(c.bar);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->GetToolFits(c.button));
        const wxRect rect = bar->GetToolRect(c.button);
        const wxPoint arrow = bar->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2));
        sim.MouseMove(arrow - wxPoint(6, 0));
        Settle();
        sim.MouseMove(arrow);
        Settle();
        ASSERT_TRUE(lit(bar, c.button)) << "the pointer over the button does not light it";
        sim.MouseClick();
        Settle();
        ASSERT_EQ(shown(bar).size(), 1u) << "the arrow opened no drop-down";
        sim.MouseMove(drawing);
        Settle();
        EXPECT_TRUE(lit(bar, c.button)) << "(the drop-down holds the pointer: the bar did not see it go)";
        sim.Char(WXK_ESCAPE);
        Settle();
        EXPECT_TRUE(shown(bar).empty()) << "Escape did not close the drop-down";
        EXPECT_FALSE(lit(bar, c.button)) << "the button is still lit after Escape with the pointer in the drawing";
        // Nothing chosen: the figures and the steps are as they were.
        EXPECT_EQ(layer->m_lstUndoTitles.size(), steps);
        // (Whatever stayed open goes before the next case.)
        for (wxWindow* popup : shown(bar)) static_cast<wxPopupTransientWindow*>(popup)->Dismiss();
        Settle();
    }
}

TEST_F(FormatBarGuiTest, TheUndoDropDownReplaysThePickedSteps) {
    CDrawView* view = DrawingWithThreeWidths();
    ASSERT_NE(view, nullptr);
    CCanvas* layer = view->GetCurrentLayer();
    CUndoButton button(CUndoButton::kUndoCommand, DrawViewHistory([view] { return view; }));
    button.Open();
    ASSERT_GE(button.GetTitles().size(), 3u);
    EXPECT_EQ(button.GetTitles()[0], "线宽调整");
    auto* menu = new CUndoMenu(Bar("MainToolBar"), button);
    menu->ShowUnder(wxRect(m_frame->ClientToScreen(wxPoint(200, 60)), wxSize(20, 20)));
    Settle();
    menu->HoverItem(1);
    EXPECT_EQ(menu->GetList()->GetSelectedCount(), 2u);
    EXPECT_EQ(button.GetLabel(), "Undo 2 Actions");
    Settle();
    Shot("undo-dropdown.png");
    menu->ClickItem(1);
    Settle();
    EXPECT_FLOAT_EQ(layer->GetMemberAt(0)->m_line->GetLineWidth(), 3.0f);
    std::list<std::string> redo;
    view->GetRedoNames(redo);
    EXPECT_EQ(redo.size(), 2u);
}

TEST_F(FormatBarGuiTest, UndoAndRedoPutOnAToolbarThroughTheCustomiseDialogAreTheDropDowns) {
    CDrawView* view = DrawingWithThreeWidths();
    ASSERT_NE(view, nullptr);
    CCanvas* layer = view->GetCurrentLayer();
    // "撤消" and "重复" from the commands page onto a user toolbar.
    CCustomization& customization = m_frame->GetCustomization();
    const int index = customization.ToolBars().NewUserBar(wxString::FromUTF8("撤消栏"));
    ASSERT_GE(index, 0);
    CCustomizeDlg* dialog = customization.OpenCustomizeDialog(CCustomizeDlg::kCommands);
    Settle();
    for (const char* command : {"撤消", "重复"}) {
        ASSERT_TRUE(dialog->m_commandsPage->Choose(wxString::FromUTF8("编辑"), wxString::FromUTF8(command),
                                                   wxString::FromUTF8("撤消栏")));
        ASSERT_TRUE(dialog->m_commandsPage->AddSelected());
    }
    dialog->Close();
    Settle();
    wxAuiToolBar* bar = customization.ToolBars().GetUserBar(index);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetToolDropDown(ViewCmd::kEditUndo));
    EXPECT_TRUE(bar->GetToolDropDown(ViewCmd::kEditRedo));

    // The arrow of a button clicked with the real pointer opens its list.
    KeepPointer pointer;
    const auto open = [&](int tool) -> CUndoMenu* {
        const wxRect rect = bar->GetToolRect(tool);
        wxUIActionSimulator sim;
        sim.MouseMove(bar->ClientToScreen(wxPoint(rect.GetRight() - 3, rect.y + rect.height / 2)));
        Settle();
        sim.MouseClick();
        Settle();
        for (wxWindow* child : bar->GetChildren())
            if (auto* menu = dynamic_cast<CUndoMenu*>(child); menu && menu->IsShown()) return menu;
        return nullptr;
    };
    CUndoMenu* undo = open(ViewCmd::kEditUndo);
    ASSERT_NE(undo, nullptr);
    const size_t steps = undo->GetList()->GetItemCount();
    EXPECT_GE(steps, 3u);
    undo->HoverItem(2);
    undo->ClickItem(2);
    Settle();
    EXPECT_FLOAT_EQ(layer->GetMemberAt(0)->m_line->GetLineWidth(), 2.0f);
    // The redo list holds the three steps undone.
    CUndoMenu* redo = open(ViewCmd::kEditRedo);
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->GetList()->GetItemCount(), 3u);
    redo->Dismiss();
    Settle();
}

TEST_F(FormatBarGuiTest, TheUndoListOfTheSecondOfTwoUndoButtonsOnABarOpensUnderThatButton) {
    CDrawView* view = DrawingWithThreeWidths();
    ASSERT_NE(view, nullptr);
    // "撤消" put twice on a user toolbar from the commands page, as the customise dialog does.
    CCustomization& customization = m_frame->GetCustomization();
    const int index = customization.ToolBars().NewUserBar(wxString::FromUTF8("两个撤消"));
    ASSERT_GE(index, 0);
    CCustomizeDlg* dialog = customization.OpenCustomizeDialog(CCustomizeDlg::kCommands);
    Settle();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(dialog->m_commandsPage->Choose(wxString::FromUTF8("编辑"), wxString::FromUTF8("撤消"),
                                                   wxString::FromUTF8("两个撤消")));
        ASSERT_TRUE(dialog->m_commandsPage->AddSelected());
    }
    wxAuiToolBar* bar = customization.ToolBars().GetUserBar(index);
    ASSERT_NE(bar, nullptr);
    std::vector<wxRect> buttons;  // of the two undo buttons, in the bar's client coordinates
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
        wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
        if (item->GetId() == ViewCmd::kEditUndo && item->GetSizerItem()) buttons.push_back(item->GetSizerItem()->GetRect());
    }
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_GE(buttons[1].x - buttons[0].x, 20);

    // The second button's arrow clicked with the real pointer: its list opens under it, not under the
    // first one.
    KeepPointer pointer;
    const wxRect second = buttons[1];
    const auto click = [&] {
        wxUIActionSimulator sim;
        sim.MouseMove(bar->ClientToScreen(wxPoint(second.GetRight() - 3, second.y + second.height / 2)));
        Settle();
        sim.MouseClick();
        Settle();
        CUndoMenu* list = nullptr;
        for (wxWindow* child : bar->GetChildren())
            if (auto* menu = dynamic_cast<CUndoMenu*>(child); menu && menu->IsShown()) list = menu;
        return list;
    };
    // While the bars are customised (the dialog open) the arrow opens nothing.
    EXPECT_EQ(click(), nullptr);
    dialog->Close();
    Settle();
    CUndoMenu* list = click();
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->GetList()->GetItemCount(), 3u);
    const wxPoint under = bar->ClientToScreen(second.GetBottomLeft());
    const wxPoint at = list->GetScreenPosition();
    EXPECT_NEAR(at.x, under.x, 2) << "the first button's left is " << bar->ClientToScreen(buttons[0].GetTopLeft()).x;
    EXPECT_NEAR(at.y, under.y, 2);
    list->Dismiss();
    Settle();
}

TEST_F(FormatBarGuiTest, TheColourCommandsInAMenuOfferTheDropDownsChoicesWithTheSameEffect) {
    using namespace FormatCommands;
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 0);
    // (An edit puts a new figure in the old one's place.)
    const auto fill = [view] { return view->GetCurrentLayer()->GetMemberAt(0)->GetFillColorRef() & 0xFFFFFF; };
    // The customise dialog offers the colour commands under the format bar's title; put into the
    // tools menu, they stand there as submenus of the colour choices.
    CCustomization& customization = m_frame->GetCustomization();
    const std::vector<wxString> categories = customization.Categories();
    EXPECT_NE(std::find(categories.begin(), categories.end(), wxString::FromUTF8("属性设置")), categories.end());
    wxMenuBar* menus = m_frame->GetMenuBar();
    const int tools = menus->FindMenu(wxString::FromUTF8("工具(&T)"));
    ASSERT_NE(tools, wxNOT_FOUND);
    for (int id : {ViewCmd::kTextColor, ViewCmd::kLineColor, ViewCmd::kFillColor})
        ASSERT_TRUE(customization.AddToMenu(size_t(tools), id));
    wxMenu* menu = menus->GetMenu(size_t(tools));
    for (int id : {ViewCmd::kTextColor, ViewCmd::kLineColor, ViewCmd::kFillColor}) {
        const wxMenuItem* item = menu->FindChildItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsSubMenu()) << item->GetItemLabelText();
    }
    ASSERT_TRUE(menu->FindChildItem(ViewCmd::kFillColor)->IsSubMenu());
    // As the menu opens, the fill colour's choices: "默认", the 40 named colours, "更多颜色...", and
    // under "模板颜色" the drawing's fill colours, one entry for each choice of the drop-down.
    const auto open = [&] {
        wxMenuEvent event(wxEVT_MENU_OPEN, 0, menu);
        m_frame->ProcessWindowEvent(event);
        std::vector<std::pair<wxString, int>> entries;  // text and id; id 0 for a title
        for (const wxMenuItem* item : menu->FindChildItem(ViewCmd::kFillColor)->GetSubMenu()->GetMenuItems())
            if (!item->IsSeparator()) entries.emplace_back(item->GetItemLabelText(), item->IsEnabled() ? item->GetId() : 0);
        return entries;
    };
    auto entries = open();
    std::vector<wxString> expected = {wxString::FromUTF8("默认")};
    for (int i = 0; i < kNamedColorCount; ++i) expected.push_back(wxString::FromUTF8(NamedColorName(i)));
    expected.push_back(wxString::FromUTF8("更多颜色..."));
    expected.push_back(wxString::FromUTF8("模板颜色"));
    std::vector<wxString> texts;
    for (const auto& [text, id] : entries) texts.push_back(text);
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<wxString>(texts.begin(), texts.begin() + ptrdiff_t(expected.size())), expected);
    const std::shared_ptr<CColorPopupModel> choices = m_format->ColorChoices(kFillColor);
    EXPECT_EQ(entries.size() - 1, CFormatBar::ChoiceHits(*choices).size());  // less the title
    // "红色" chosen in the menu: the figure is filled red, as one step, and the button shows red.
    const auto choose = [&](const char* text) {
        for (const auto& [t, id] : open())
            if (t == wxString::FromUTF8(text) && id) {
                wxCommandEvent event(wxEVT_MENU, id);
                m_frame->ProcessWindowEvent(event);
                Settle();
                return true;
            }
        return false;
    };
    std::list<std::string> steps;
    view->GetUndoNames(steps);
    const size_t before = steps.size();
    ASSERT_TRUE(choose("红色"));
    EXPECT_EQ(fill(), 0x0000FFu);
    steps.clear();
    view->GetUndoNames(steps);
    EXPECT_EQ(steps.size(), before + 1);
    COLORREF shown = 0;
    ASSERT_TRUE(m_format->GetColorByCommand(kFillColor, shown));
    EXPECT_EQ(shown, 0x0000FFu);
    // The drawing's colours follow the drawing: red is one of them now.
    entries = open();
    EXPECT_TRUE(std::any_of(entries.begin() + ptrdiff_t(expected.size()), entries.end(),
                            [](const auto& entry) { return entry.first == "#FF0000"; }));
    // The drop-down's "蓝色" and the menu's "更多颜色..." (answered with green) do the same.
    CDropDownPopup* popup = m_format->OpenColorPopup(kFillColor);
    ASSERT_NE(popup, nullptr);
    popup->ClickCell(1 + 13);
    Settle();
    EXPECT_EQ(fill(), 0xFF0000u);
    CFormatBar::SetOtherColorForTest([](COLORREF& c) {
        c = 0x00FF00;
        return true;
    });
    EXPECT_TRUE(choose("更多颜色..."));
    CFormatBar::SetOtherColorForTest({});
    EXPECT_EQ(fill(), 0x00FF00u);

    // A toolbar's menu of the buttons that do not fit: the format bar's colour buttons there are the
    // same submenus.
    wxAuiToolBar* bar = Bar("FormatBar");
    wxAuiToolBarItemArray items;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) items.Add(*bar->FindToolByIndex(int(i)));
    wxMenu overflow;
    CToolBar::FillOverflowMenu(bar, items, overflow);
    for (int id : {ViewCmd::kTextColor, ViewCmd::kLineColor, ViewCmd::kFillColor}) {
        const wxMenuItem* item = overflow.FindChildItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->IsSubMenu());
    }
    customization.ResetMenus();
}

TEST_F(FormatBarGuiTest, AKeyGivenToTheFillColourWhichNoMenuEntryHoldsFillsTheSelection) {
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 0);
    m_format->SetColor(FormatCommands::kFillColor, 0x0000FF);
    CCustomization& customization = m_frame->GetCustomization();
    ASSERT_TRUE(customization.KeyMap().Assign(ViewCmd::kFillColor, "Ctrl+Shift+K"));
    customization.KeyMapChanged();
    // A real key press at the drawing.
    view->GetWindow()->SetFocus();
    Settle();
    wxUIActionSimulator sim;
    sim.Char('K', wxMOD_CONTROL | wxMOD_SHIFT);
    Settle();
    EXPECT_EQ(view->GetCurrentLayer()->GetMemberAt(0)->GetFillColorRef() & 0xFFFFFF, 0x0000FFu);
    // Put into a menu, where its entry is a submenu of colours, the key still fills.
    m_format->SetColor(FormatCommands::kFillColor, 0xFF0000);
    ASSERT_TRUE(customization.AddToMenu(0, ViewCmd::kFillColor));
    customization.KeyMapChanged();
    view->GetWindow()->SetFocus();
    Settle();
    sim.Char('K', wxMOD_CONTROL | wxMOD_SHIFT);
    Settle();
    EXPECT_EQ(view->GetCurrentLayer()->GetMemberAt(0)->GetFillColorRef() & 0xFFFFFF, 0xFF0000u);
    customization.ResetMenus();
    customization.KeyMap().Reset();
    customization.KeyMapChanged();
}

TEST_F(FormatBarGuiTest, TheLineWidthTypedInThePropertyBarChangesTheRectangle) {
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 0);
    Settle();
    CObjPropertyBar* bar = m_frame->GetPropertyBar();
    ASSERT_NE(bar->FindRow("线条宽度"), nullptr);
    ASSERT_NE(bar->FindRow("线条颜色"), nullptr);
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    ASSERT_TRUE(pg->ChangePropertyValue(bar->FindRow("线条宽度"), WXVARIANT(7.0)));
    ASSERT_TRUE(pg->ChangePropertyValue(bar->FindRow("线条颜色"), WXVARIANT(wxColour(0x00FF00u))));
    CCanvas* layer = view->GetCurrentLayer();
    EXPECT_FLOAT_EQ(layer->GetMemberAt(0)->m_line->GetLineWidth(), 7.0f);
    EXPECT_EQ(ColorRefOf(layer->GetMemberAt(0)->m_line->GetLineColor()), 0x00FF00u);
    EXPECT_EQ(Last(view), "属性调整");
    Settle();
    Shot("property-bar-line-width.png");
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_FLOAT_EQ(layer->GetMemberAt(0)->m_line->GetLineWidth(), 2.0f);
}

TEST_F(FormatBarGuiTest, ThePropertyBarFollowsASwitchOfTabs) {
    CDrawView* first = OpenDrawing();
    ASSERT_NE(first, nullptr);
    CDrawView* second = OpenDrawing();
    ASSERT_NE(second, nullptr);
    wxAuiNotebook* book = m_frame->GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 2u);
    book->SetSelection(0);
    Settle();
    SelectOnly(first, 1);
    CObjPropertyBar* bar = m_frame->GetPropertyBar();
    EXPECT_EQ(bar->GetObject(), first->GetCurrentLayer()->GetMemberAt(1));
    book->SetSelection(1);  // nothing selected there
    Settle();
    EXPECT_EQ(bar->GetObject(), nullptr);
    book->SetSelection(0);
    Settle();
    EXPECT_EQ(bar->GetObject(), first->GetCurrentLayer()->GetMemberAt(1));
}


TEST_F(FormatBarGuiTest, ThePropertyBarHoldsTheFigureInTheDrawingAfterEveryEdit) {
    CDrawView* view = OpenDrawing();
    ASSERT_NE(view, nullptr);
    view->Activate(true);
    SelectOnly(view, 1);  // the top figure, which an undo selects
    Settle();
    CCanvas* layer = view->GetCurrentLayer();
    CObjPropertyBar* bar = m_frame->GetPropertyBar();
    wxPropertyGrid* pg = bar->GetGrid()->GetGrid();
    ASSERT_EQ(bar->GetObject(), layer->GetMemberAt(1));
    for (const char* row : {"线条宽度", "填充颜色", "阴影偏移X"}) ASSERT_NE(bar->FindRow(row), nullptr) << row;

    // Each edit puts a changed copy in the figure's place (the old one goes to the undo history),
    // and so do an undo and a redo, which the bar is not told of: the bar holds the copy.
    struct Edit {
        const char* what;
        std::function<void()> act;
    };
    const Edit edits[] = {
        {"line width", [&] { pg->ChangePropertyValue(bar->FindRow("线条宽度"), WXVARIANT(6.0)); }},
        {"fill colour", [&] { pg->ChangePropertyValue(bar->FindRow("填充颜色"), WXVARIANT(wxColour(0x00FF00u))); }},
        {"shadow offset", [&] { pg->ChangePropertyValue(bar->FindRow("阴影偏移X"), WXVARIANT(9.0)); }},
        {"undo", [&] { layer->Undo(); }},
        {"redo", [&] { layer->Redo(); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.act();
        ASSERT_FALSE(layer->m_lstSelection.empty());
        EXPECT_EQ(bar->GetObject(), layer->m_lstSelection.front());
        EXPECT_EQ(bar->GetObject(), layer->GetMemberAt(1));
    }
    EXPECT_FLOAT_EQ(layer->GetMemberAt(1)->m_line->GetLineWidth(), 6.0f);
    EXPECT_FLOAT_EQ(layer->GetMemberAt(1)->m_shadow->GetXOffsert(), 9.0f);

    // The figure deleted at once (no step keeps it) behind the bar's back: the bar shows no figure
    // any more, and an edit in its grid changes nothing.
    layer->ClearSelection();
    layer->AddToSelection(layer->GetMemberAt(1));
    layer->DeleteSelection(0);
    const size_t steps = layer->m_lstUndoTitles.size();
    EXPECT_EQ(bar->GetObject(), nullptr);
    pg->ChangePropertyValue(bar->FindRow("线条宽度"), WXVARIANT(3.0));
    EXPECT_EQ(layer->m_lstUndoTitles.size(), steps);
    ASSERT_EQ(layer->GetMemberCount(), 1);
    EXPECT_FLOAT_EQ(layer->GetMemberAt(0)->m_line->GetLineWidth(), 2.0f);
}

}  // namespace
