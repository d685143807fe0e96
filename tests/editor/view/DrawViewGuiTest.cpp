// The editor's shell under a display: a drawing file opens in a tab and shows its figures, scrolling
// and zooming repaint, and the hot keys stand aside while a text control has the focus.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/textctrl.h>

#include "../GuiCapture.h"
#include "../model/ModelTestShapes.h"
#include "../shell/ShellFrameFixture.h"
#include "QuietServices.h"
#include "controls/StorageFile.h"
#include "editor/model/Canvas.h"
#include "editor/model/DocServices.h"
#include "editor/model/DrawDoc.h"
#include "editor/shell/customize/DrawXmlSetting.h"
#include "editor/shell/frame/ChildFrame.h"
#include "editor/shell/frame/MainFrame.h"
#include "editor/view/DrawView.h"
#include "editor/view/DrawWindow.h"
#include "editor/view/ViewCommands.h"

namespace {

// Each test drives a live frame: WriteDrawing saves a file, Open turns it into a view, and the
// test then scrolls, zooms or sends a command and checks the view's state or the pixels of a
// captured window. ClientOf maps a document point to the window as it stands at that moment, so
// one figure can be probed again after the view has moved. At packs a pixel as 0xRRGGBB with a
// zero top byte; a point outside the image gives 0xFF000000, which no real pixel can equal, so a
// probe that misses the window fails instead of passing as black.
uint32_t At(const wxImage& img, CPoint p) {
    if (p.x < 0 || p.y < 0 || p.x >= img.GetWidth() || p.y >= img.GetHeight()) return 0xFF000000;
    return (uint32_t(img.GetRed(p.x, p.y)) << 16) | (uint32_t(img.GetGreen(p.x, p.y)) << 8) | img.GetBlue(p.x, p.y);
}

class ShellGuiTest : public ShellFrameTest {
protected:
    // A drawing with three coloured rectangles around the page centre.
    std::string WriteDrawing() {
        // The document is a local that is gone on return, so a test gets the figures only by
        // loading the file.
        CDrawDoc doc;
        doc.OnNewDocument();
        CCanvas* layer = doc.GetCurrentLayer();
        const struct {
            // Position and size, not two corners: the second one covers x 20 to 140 and y -100 to
            // 100. The third overlaps it at x 20 to 120, y 60 to 100, so colour probes must keep
            // out of that patch.
            float x, y, w, h;
            uint32_t argb;
        } rects[] = {{-200, -150, 160, 120, 0xFFD02020}, {20, -100, 120, 200, 0xFF2060D0}, {-120, 60, 240, 50, 0xFF20A040}};
        for (const auto& r : rects) {
            TestRect* shape = MakeRect(layer, r.x, r.y, r.w, r.h);
            shape->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(r.argb));
            layer->AddObject(shape);
        }
        const std::string path = (m_dir / "three.vec").string();
        // EXPECT, not ASSERT: a fatal assertion returns without a value and would not compile in a
        // function that returns the path.
        EXPECT_TRUE(doc.WriteDocFile(path));
        doc.Modify(false);
        return path;
    }
    CDrawView* OpenView(const std::string& path) { return Open(path); }
    CPoint ClientOf(CDrawView* view, int x, int y) {
        // DocToClient converts a rectangle in place, so the point travels as an empty rectangle
        // and comes back as its top left corner.
        CRect r(x, y, x, y);
        view->DocToClient(r);
        return r.TopLeft();
    }
};

TEST_F(ShellGuiTest, OpensTheDrawingNamedOnTheCommandLineAndShowsItsFigures) {
    CDrawView* view = OpenView(WriteDrawing());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetWindow(), nullptr);
    EXPECT_EQ(view->GetCurrentLayer()->m_lstMembers.size(), 3u);
    EXPECT_TRUE(view->IsAutosaveRunning());
    // The zoom comes before every ClientOf call below, since a client point worked out earlier
    // would belong to the old scale.
    view->ZoomByText(wxString::FromUTF8("页"));
    Settle();
    const wxImage shot = Capture(view->GetWindow());
    std::filesystem::create_directories("test-output");
    shot.SaveFile("test-output/view.png", wxBITMAP_TYPE_PNG);
    // The middle of the first figure: -200 + 160 / 2 = -120 and -150 + 120 / 2 = -90.
    EXPECT_EQ(At(shot, ClientOf(view, -120, -90)), 0xD02020u);
    EXPECT_EQ(At(shot, ClientOf(view, 80, 0)), 0x2060D0u);
    // Also the middle of its figure, and left of x = 20, where the blue one begins.
    EXPECT_EQ(At(shot, ClientOf(view, 0, 85)), 0x20A040u);
    EXPECT_EQ(At(shot, CPoint(3, 3)), 0x9696C0u);  // the desk
    EXPECT_TRUE(m_services->messages.empty());
}

TEST_F(ShellGuiTest, NoDrawingOrAMissingOneGivesANewEmptyDrawing) {
    // A path that cannot be opened must still give a usable view, with an empty layer instead of a
    // null result.
    CDrawView* view = OpenView((m_dir / "missing.vec").string());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetCurrentLayer()->m_lstMembers.empty());
    CDrawView* second = OpenView("");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, view);
    // The empty first drawing is not reused: the second call adds a document of its own.
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 2u);
}

TEST_F(ShellGuiTest, ScrollingAndZoomingRepaint) {
    CDrawView* view = OpenView(WriteDrawing());
    ASSERT_NE(view, nullptr);
    const CPoint before = ClientOf(view, 80, 0);
    // The baseline: without blue here before the scroll, the later probes would prove nothing
    // about repainting.
    ASSERT_EQ(At(Capture(view->GetWindow()), before), 0x2060D0u);

    ASSERT_TRUE(view->OnScrollBy(0, 60));
    Settle();
    const CPoint scrolled = ClientOf(view, 80, 0);
    // Scrolling down by 60 moves the content up, so the same document point lies 60 pixels higher
    // in the window.
    EXPECT_EQ(scrolled.y, before.y - 60);
    const wxImage afterScroll = Capture(view->GetWindow());
    // The mapping and the painted picture must move together; a stale picture could still pass the
    // coordinate check above.
    EXPECT_EQ(At(afterScroll, scrolled), 0x2060D0u);

    view->ZoomByText("200");
    Settle();
    // The blue figure ends at x = 20 + 120 = 140. This probe lies 10 units inside that edge and
    // the next one 12 units outside, so the pair pins the edge at the new scale.
    const CPoint inside = ClientOf(view, 130, 40);  // in the blue figure, drawn at the new scale within the view
    const wxImage zoomed = Capture(view->GetWindow());
    zoomed.SaveFile("test-output/view-zoomed.png", wxBITMAP_TYPE_PNG);
    EXPECT_EQ(At(zoomed, inside), 0x2060D0u);
    EXPECT_EQ(At(zoomed, ClientOf(view, 152, 2)), 0xFFFFFFu);  // beyond it: paper (off the grid and centre lines)
}

TEST_F(ShellGuiTest, HotKeysStandAsideWhileATextControlHasTheFocus) {
    CDrawView* view = OpenView(WriteDrawing());
    ASSERT_NE(view, nullptr);
    auto* text = new wxTextCtrl(m_frame, wxID_ANY, "");
    // The window is handed over as an argument, so the test does not depend on the display really
    // giving it the focus.
    m_frame->UpdateHotKeys(view->GetWindow());
    EXPECT_TRUE(m_frame->AreHotKeysActive());
    EXPECT_TRUE(m_frame->GetAcceleratorTable()->IsOk());
    m_frame->UpdateHotKeys(text);
    EXPECT_FALSE(m_frame->AreHotKeysActive());
    // The table itself must be invalid, not just the flag off, or the frame would go on taking
    // keys meant for the text.
    EXPECT_FALSE(m_frame->GetAcceleratorTable()->IsOk());
    m_frame->UpdateHotKeys(view->GetWindow());
    EXPECT_TRUE(m_frame->GetAcceleratorTable()->IsOk());
    EXPECT_TRUE(CMainFrame::IsTextEntry(text));
    EXPECT_FALSE(CMainFrame::IsTextEntry(view->GetWindow()));
    text->Destroy();
}

TEST_F(ShellGuiTest, MenuCommandsReachTheActiveView) {
    CDrawView* view = OpenView(WriteDrawing());
    ASSERT_NE(view, nullptr);
    view->GetWindow()->SetFocus();
    view->Activate(true);
    Settle();
    // The commands below go to the frame and reach the view only while it is the active one, so
    // this has to hold first.
    ASSERT_TRUE(view->IsActive());
    wxCommandEvent selectAll(wxEVT_MENU, ViewCmd::kEditSelectAll);
    m_frame->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_FALSE(view->GetSelection().empty());
    wxCommandEvent grid(wxEVT_MENU, ViewCmd::kGrid);
    m_frame->GetEventHandler()->ProcessEvent(grid);
    EXPECT_FALSE(view->IsGridShown());
}

}  // namespace

namespace {

// The system clipboard carries a copied figure into a second drawing: a fresh figure 10 units right
// and down, with a GUID of its own.
TEST_F(ShellGuiTest, CopyAFigureAndPasteItIntoASecondDrawing) {
    CDrawView* view = OpenView(WriteDrawing());
    ASSERT_NE(view, nullptr);
    CCanvas* layer = view->GetCurrentLayer();
    CDrawObj* figure = layer->m_lstMembers.front();
    layer->AddToSelection(figure);
    wxCommandEvent copy(wxEVT_MENU, ViewCmd::kEditCopy);
    // Sent straight to the view, as the paste is to the second one, so which view is active plays
    // no part.
    view->ProcessEvent(copy);
    Settle();

    CDrawView* second = OpenView("");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view);
    wxCommandEvent paste(wxEVT_MENU, ViewCmd::kEditPaste);
    second->ProcessEvent(paste);
    Settle();
    CCanvas* target = second->GetCurrentLayer();
    // One figure, not three: the copy takes the selection, not the whole layer.
    ASSERT_EQ(target->m_lstMembers.size(), 1u);
    CDrawObj* pasted = target->m_lstMembers.front();
    const Gdiplus::RectF a = figure->GetWorldBounds(), b = pasted->GetWorldBounds();
    EXPECT_NEAR(b.X, a.X + 10, 0.01);
    EXPECT_NEAR(b.Y, a.Y + 10, 0.01);
    EXPECT_NEAR(b.Width, a.Width, 0.01);
    EXPECT_FALSE(pasted->m_guid == figure->m_guid);
    // Copying leaves the source drawing with all its figures.
    EXPECT_EQ(layer->m_lstMembers.size(), 3u);
    // Closing asks nothing.
    view->GetDocument()->Modify(false);
    second->GetDocument()->Modify(false);
}

}  // namespace
