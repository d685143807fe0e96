// "打印预览" from the file menu: the preview window opens with the whole page in view, at the largest
// zoom its control bar offers for that, and shows the zoom it uses; the same holds for other window
// sizes.
#include <wx/print.h>

#include "../EditorGui.h"
#include "editor/view/DrawPrintout.h"
#include "editor/view/ViewCommands.h"

namespace {

using PrintPreviewGui = EditorGui;

CDrawPreviewFrame* OpenPreview() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<CDrawPreviewFrame*>(window); preview && !preview->IsBeingDeleted()) return preview;
    return nullptr;
}

TEST_F(PrintPreviewGui, OpensWithTheWholePageInViewAtTheLargestZoomThatShowsIt) {
    ASSERT_NE(NewDrawing(), nullptr);
    Command(ViewCmd::kFilePrintPreview);
    CDrawPreviewFrame* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    wxPrintPreviewBase* print = preview->GetControlBar() ? preview->GetControlBar()->GetPrintPreview() : nullptr;
    ASSERT_NE(print, nullptr);
    const std::vector<int> zooms = preview->ZoomChoices();
    ASSERT_GE(zooms.size(), 2u);

    // As opened, then for smaller and larger windows made to show the whole page again.
    const wxSize sizes[] = {wxDefaultSize, wxSize(520, 420), wxSize(700, 1000), wxSize(1000, 640)};
    for (const wxSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << "window " << size.x << " x " << size.y);
        if (size != wxDefaultSize) {
            preview->SetSize(size);
            preview->Layout();
            Settle();
            preview->ZoomToWholePage();
            Settle();
        }
        const int zoom = print->GetZoom();
        EXPECT_TRUE(preview->ShowsWholePage()) << "at " << zoom << "%";
        EXPECT_EQ(preview->GetControlBar()->GetZoomControl(), zoom);
        // The next larger zoom offered no longer shows it all.
        const auto next = std::upper_bound(zooms.begin(), zooms.end(), zoom);
        if (next != zooms.end()) {
            print->SetZoom(*next);
            EXPECT_FALSE(preview->ShowsWholePage()) << "at " << *next << "%";
            print->SetZoom(zoom);
        }
    }
    preview->Close(true);
    Settle();
}

}  // namespace
