// The style-scheme panel in the running editor: docked in the main frame with its toggle, the
// list's selected and hot frames on the screen, the drawing's "导出填充到方案" appending to it,
// applying a scheme as one undo step and making it the default, adding and editing through the
// sheets, the file found again after a restart and a damaged file left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "../ShellFrameFixture.h"
#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/AttrSheets.h"
#include "editor/shell/schemes/StyleSchemePreview.h"
#include "editor/shell/schemes/StyleSchemeViewBar.h"
#include "platform/DataPaths.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

BrushStruct Solid(Gdiplus::ARGB color) {
    BrushStruct b;
    b.SetFillType(1);
    b.SetFillColor(Gdiplus::Color(color));
    return b;
}

class StyleSchemeBarGuiTest : public ShellFrameTest {
protected:
    CStyleSchemeViewBar* Bar() const { return m_frame->GetStyleSchemeBar(); }
    // A drawing with two rectangles, the first filled with 'color' as a brush fill.
    CDrawView* OpenTwoRects(Gdiplus::ARGB color) {
        CDrawView* view = Open();
        if (!view) return nullptr;
        CCanvas* layer = view->GetCurrentLayer();
        TestRect* a = MakeRect(layer, -200, -100, 150, 100);
        a->m_fill.Edit().SetFillType(0);
        a->m_fill.Edit().m_Brush = Solid(color);
        layer->AddObject(a);
        layer->AddObject(MakeRect(layer, 20, -100, 150, 100));
        view->InvalidateAll(true);
        return view;
    }
    static void SelectOnly(CDrawView* view, int i) {
        CCanvas* layer = view->GetCurrentLayer();
        layer->ClearSelection();
        if (i >= 0) layer->AddToSelection(layer->GetMemberAt(i));
    }
    static std::list<std::string> Steps(CDrawView* view) {
        std::list<std::string> names;
        view->GetCurrentLayer()->GetUndoNames(names);
        return names;
    }
    static wxPoint ItemPoint(CStyleSchemeListBox* list, int n) {
        const wxRect r = list->GetItemRect(size_t(n));
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
};

}  // namespace

TEST_F(StyleSchemeBarGuiTest, DockedWithItsToggleAndKinds) {
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(m_frame->GetPanelGroup()->HasPanel(CStyleSchemeViewBar::kPaneName));
    EXPECT_EQ(m_frame->GetPanelGroup()->GetCaption(CStyleSchemeViewBar::kPaneName), wxString::FromUTF8("调整方案"));
    EXPECT_TRUE(m_frame->IsPaneShown(CStyleSchemeViewBar::kPaneName));
    // The view menu's "工具条和面板" toggles it.
    const int toggle = m_frame->GetMenuBar()->FindMenuItem(wxString::FromUTF8("视图(&V)"), wxString::FromUTF8("调整方案"));
    ASSERT_NE(toggle, wxNOT_FOUND);
    EXPECT_EQ(m_frame->GetMenuBar()->FindItem(toggle)->GetHelp(), wxString::FromUTF8("显示隐藏配色方案"));
    Command(toggle);
    EXPECT_FALSE(m_frame->IsPaneShown(CStyleSchemeViewBar::kPaneName));
    Command(toggle);
    EXPECT_TRUE(m_frame->IsPaneShown(CStyleSchemeViewBar::kPaneName));
    wxChoice* kinds = Bar()->GetKindCombo();
    ASSERT_EQ(kinds->GetCount(), 5u);
    const char* texts[] = {"画刷填充", "纹理填充", "自定义填充", "线条", "阴影"};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(kinds->GetString(i), wxString::FromUTF8(texts[i]));
    EXPECT_EQ(Bar()->m_nSchemeKind, 0);
    // The tools menu carries the export.
    EXPECT_NE(m_frame->GetMenuBar()->FindMenuItem(wxString::FromUTF8("工具(&T)"), wxString::FromUTF8("导出填充到方案")),
              wxNOT_FOUND);
}

TEST_F(StyleSchemeBarGuiTest, ListDrawsSelectedAndHotFrames) {
    CStyleSchemeViewBar* bar = Bar();
    // The panel's tab in front, so that the list is on the screen.
    m_frame->GetPanelGroup()->ShowPanel(CStyleSchemeViewBar::kPaneName, true, /*activate=*/true);
    for (Gdiplus::ARGB c : {0xFFFF0000u, 0xFF00C000u, 0xFF0000FFu}) bar->AddBrush(Solid(c));
    Settle();
    Capture(m_frame).SaveFile("test-output/style-scheme-frame.png", wxBITMAP_TYPE_PNG);
    CStyleSchemeListBox* list = bar->GetList();
    ASSERT_EQ(list->GetItemCount(), 3u);
    // As made: nothing selected, item 0 hot.
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_EQ(list->GetHot(), 0);
    EXPECT_FALSE(list->CanUseItem());
    EXPECT_TRUE(list->CanAdd());

    list->OnButtonUp(ItemPoint(list, 0));
    list->OnMove(ItemPoint(list, 1));
    Settle();
    wxImage shot = Capture(list);
    std::filesystem::create_directories("test-output");
    shot.SaveFile("test-output/style-scheme-list.png", wxBITMAP_TYPE_PNG);
    auto rgb = [&](int x, int y) { return (uint32_t(shot.GetRed(x, y)) << 16) | (shot.GetGreen(x, y) << 8) | shot.GetBlue(x, y); };
    EXPECT_EQ(rgb(2, 2), 0x8080FFu);            // item 0 selected
    EXPECT_EQ(rgb(2, 80 + 2), 0x8000FFu);       // item 1 hot
    EXPECT_EQ(rgb(2, 160 + 2), 0xFFFFFFu);      // item 2 plain
    EXPECT_EQ(rgb(40, 40), 0xFF0000u);          // the previews
    EXPECT_EQ(rgb(40, 80 + 40), 0x00C000u);

    // The mouse on the selected item: no hot frame anywhere.
    list->OnMove(ItemPoint(list, 0));
    Settle();
    shot = Capture(list);
    shot.SaveFile("test-output/style-scheme-list-on-selected.png", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(rgb(2, 2), 0x8080FFu);
    EXPECT_EQ(rgb(2, 80 + 2), 0xFFFFFFu);

    // Below the last item: no selection, only adding is left.
    list->OnButtonUp(wxPoint(20, 3 * 80 + 20));
    EXPECT_EQ(list->GetSelected(), -1);
    EXPECT_FALSE(list->CanUseItem());
    EXPECT_TRUE(list->CanAdd());
}

TEST_F(StyleSchemeBarGuiTest, ExportApplyDefaultAndRestart) {
    CDrawView* view = OpenTwoRects(0xFF20A040);
    ASSERT_NE(view, nullptr);
    CStyleSchemeViewBar* bar = Bar();
    CStyleSchemeListBox* list = bar->GetList();

    // Export: only with a fill to export.
    SelectOnly(view, -1);
    Command(ViewCmd::kExportFill);
    EXPECT_TRUE(bar->m_arrBrush.empty());
    SelectOnly(view, 0);
    Command(ViewCmd::kExportFill);
    ASSERT_EQ(bar->m_arrBrush.size(), 1u);
    EXPECT_EQ(list->GetItemCount(), 1u);
    EXPECT_EQ(bar->m_arrBrush[0].GetFillColor().GetValue(), 0xFF20A040u);
    // Written at once.
    EXPECT_EQ(ReadFile(StyleSchemeFile::DefaultPath()), bar->Store());
    // Shown kind texture: the brush is listed once its kind is chosen.
    bar->SelectKind(kSchemeTexture);
    Command(ViewCmd::kExportFill);
    EXPECT_EQ(list->GetItemCount(), 0u);
    bar->SelectKind(kSchemeBrush);
    EXPECT_EQ(list->GetItemCount(), 2u);
    list->OnButtonUp(ItemPoint(list, 1));
    list->OnDeleteScheme();
    EXPECT_EQ(list->GetItemCount(), 1u);

    // Apply to the second figure: one undo step.
    SelectOnly(view, 1);
    list->OnButtonUp(ItemPoint(list, 0));
    EXPECT_TRUE(list->CanApply());
    const size_t steps = Steps(view).size();
    list->OnApplyScheme();
    EXPECT_EQ(Steps(view).size(), steps + 1);
    EXPECT_EQ(Steps(view).front(), "属性调整");
    CDrawObj* second = view->GetCurrentLayer()->GetMemberAt(1);
    EXPECT_EQ(second->m_fill->GetFillType(), 0);
    EXPECT_EQ(second->m_fill->m_Brush.GetFillColor().GetValue(), 0xFF20A040u);
    EXPECT_TRUE(view->GetDocument()->IsModified());

    // Double click without a selection in the drawing: the layer's default, no step. The layer's
    // defaults are stored with the drawing: it is modified.
    SelectOnly(view, -1);
    EXPECT_FALSE(list->CanApply());
    view->GetDocument()->Modify(false);
    list->OnDoubleClick();
    EXPECT_EQ(Steps(view).size(), steps + 1);
    EXPECT_EQ(view->GetCurrentLayer()->m_fill->m_Brush.GetFillColor().GetValue(), 0xFF20A040u);
    EXPECT_TRUE(view->GetDocument()->IsModified());

    // After a restart the scheme is there again.
    const std::vector<uint8_t> bytes = bar->Store();
    CloseFrame();
    EXPECT_EQ(ReadFile(StyleSchemeFile::DefaultPath()), bytes);
    OpenFrame();
    ASSERT_EQ(Bar()->m_arrBrush.size(), 1u);
    EXPECT_EQ(Bar()->m_arrBrush[0].GetFillColor().GetValue(), 0xFF20A040u);
    EXPECT_EQ(Bar()->GetList()->GetItemCount(), 1u);
}

TEST_F(StyleSchemeBarGuiTest, AddAndEditThroughTheSheets) {
    CStyleSchemeListBox* list = Bar()->GetList();
    BrushStruct chosen[2];
    // Add: two changes, each applied, then OK without a further change: two schemes.
    list->m_runSheet = [&](CAttrSheetBase& sheet) {
        auto& brushSheet = dynamic_cast<CObjectBrushSheet&>(sheet);
        sheet.Start();
        SendAttrMessage(brushSheet.m_Page, WM_ATTR_WELLCHOSEN, 3, 0);
        chosen[0] = brushSheet.m_Page->m_BrushStruct;
        sheet.PressButton(wxID_APPLY);
        SendAttrMessage(brushSheet.m_Page, WM_ATTR_WELLCHOSEN, 5, 0);
        chosen[1] = brushSheet.m_Page->m_BrushStruct;
        sheet.PressButton(wxID_APPLY);
        sheet.PressButton(wxID_OK);
        return int(wxID_OK);
    };
    list->OnAddScheme();
    ASSERT_EQ(Bar()->m_arrBrush.size(), 2u);
    EXPECT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(Bar()->m_arrBrush[0].GetFillType(), chosen[0].GetFillType());
    EXPECT_EQ(Bar()->m_arrBrush[1].GetFillType(), chosen[1].GetFillType());
    EXPECT_NE(chosen[0].GetFillType(), chosen[1].GetFillType());
    EXPECT_FALSE(list->IsEditing());

    // Edit the first: the page shows it, OK after a change writes over it.
    list->OnButtonUp(ItemPoint(list, 0));
    int shownKind = -1;
    list->m_runSheet = [&](CAttrSheetBase& sheet) {
        auto& brushSheet = dynamic_cast<CObjectBrushSheet&>(sheet);
        EXPECT_TRUE(list->IsEditing());
        shownKind = brushSheet.m_Page->m_BrushStruct.GetFillType();
        sheet.Start();
        SendAttrMessage(brushSheet.m_Page, WM_ATTR_WELLCHOSEN, 5, 0);
        sheet.PressButton(wxID_OK);
        return int(wxID_OK);
    };
    list->OnEditScheme();
    EXPECT_EQ(shownKind, chosen[0].GetFillType());
    ASSERT_EQ(Bar()->m_arrBrush.size(), 2u);
    EXPECT_EQ(Bar()->m_arrBrush[0].GetFillType(), chosen[1].GetFillType());
    EXPECT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(ReadFile(StyleSchemeFile::DefaultPath()), Bar()->Store());
}

TEST_F(StyleSchemeBarGuiTest, DamagedFileIsReportedAndLeftAsItWas) {
    CloseFrame();
    const std::string path = StyleSchemeFile::DefaultPath();
    const std::vector<uint8_t> damaged = {18, 'S', 'T', 'Y', 'L', 'E', 0xFF, 0xFF};
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    }
    OpenFrame();
    Settle();
    ASSERT_FALSE(m_services->messages.empty());
    EXPECT_EQ(m_services->messages.back(), StyleSchemeFile::kMsgDamaged);
    CDrawView* view = OpenTwoRects(0xFF112233);
    ASSERT_NE(view, nullptr);
    SelectOnly(view, 0);
    Command(ViewCmd::kExportFill);
    EXPECT_EQ(Bar()->m_arrBrush.size(), 1u);  // usable for this run
    CloseFrame();
    EXPECT_EQ(ReadFile(path), damaged);
}

TEST_F(StyleSchemeBarGuiTest, AFailedWriteIsReportedOnce) {
    // The folder's place is taken by a file: nothing can be written there.
    const std::filesystem::path blocker = m_dir / "blocker";
    std::ofstream(blocker) << "x";
    std::vector<std::string> messages;
    auto* bar = new CStyleSchemeViewBar(m_frame, (blocker / "Scheme.style").string(),
                                        [&](const std::string& text) { messages.push_back(text); });
    bar->AddBrush(Solid(0xFF102030));
    bar->AddBrush(Solid(0xFF405060));
    EXPECT_EQ(bar->m_arrBrush.size(), 2u);  // kept for this run
    EXPECT_EQ(messages, std::vector<std::string>{StyleSchemeFile::kMsgSaveFailed});
    bar->Destroy();
    Settle();
}
