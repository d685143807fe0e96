// The off-screen context: drawing reaches the target only when the CMemDC goes, and only inside
// the painted rectangle; a printer context is drawn on directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>

#include "controls/MemDC.h"

namespace {

// Paints through a CMemDC inside a nested scope and reads the result once that scope has ended,
// because its destructor is what brings the picture to the target. One case clips a bitmap context
// and compares pixels before and after; the other wraps a PostScript context and expects that same
// context back. PixelOf takes the bitmap out of its context while converting it, since a bitmap
// should not be read while selected, and then selects it again so the context stays usable.
wxColour PixelOf(wxMemoryDC& dc, wxBitmap& bitmap, int x, int y) {
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    dc.SelectObject(bitmap);
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST(MemDC, PaintsTheClipBoxOnTheTargetWhenItGoes) {
    wxBitmap target(100, 80, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetClippingRegion(20, 10, 50, 40);
    {
        CMemDC off(dc);
        ASSERT_TRUE(off.IsOffScreen());
        EXPECT_EQ(off.GetRect(), wxRect(20, 10, 50, 40));
        off->SetPen(*wxTRANSPARENT_PEN);
        off->SetBrush(*wxRED_BRUSH);
        off->DrawRectangle(0, 0, 100, 80);  // in the target's coordinates
        off->SetBrush(*wxBLUE_BRUSH);
        off->DrawRectangle(20, 10, 5, 5);
        // The rectangle was fixed when off was made, so lifting the clip here does not widen it.
        // With the target no longer clipping, the white pixels checked below show that off itself
        // keeps to its box.
        dc.DestroyClippingRegion();
        EXPECT_EQ(PixelOf(dc, target, 40, 30), *wxWHITE);  // nothing there yet
    }
    EXPECT_EQ(PixelOf(dc, target, 40, 30), *wxRED);
    // The blue square covers x 20 to 24 and y 10 to 14, so a picture copied with a wrong offset
    // would miss this point.
    EXPECT_EQ(PixelOf(dc, target, 21, 11), *wxBLUE);
    EXPECT_EQ(PixelOf(dc, target, 5, 5), *wxWHITE);  // outside the painted rectangle
    EXPECT_EQ(PixelOf(dc, target, 80, 60), *wxWHITE);
}

TEST(MemDC, PrintersAreDrawnOnDirectly) {
    const auto file = std::filesystem::temp_directory_path() / ("memdc-" + std::to_string(getpid()) + ".ps");
    wxPrintData data;
    data.SetFilename(file.string());
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPostScriptDC printer(data);
    ASSERT_TRUE(printer.IsOk());
    ASSERT_TRUE(printer.StartDoc("test"));
    printer.StartPage();
    {
        CMemDC direct(printer);
        EXPECT_FALSE(direct.IsOffScreen());
        EXPECT_EQ(&*direct, &printer);
        direct->DrawLine(0, 0, 100, 100);
    }
    printer.EndPage();
    printer.EndDoc();
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}
