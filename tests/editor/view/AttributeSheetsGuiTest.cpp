// The attribute sheets and the format bar's fill colour in the running editor, driven through their
// real pages and controls (clicks on the colour bars and the wells, the focus leaving the size box,
// Escape in an open drop-down): what the figure's records hold afterwards, and the pixels of the
// figure's paint on an image surface.
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>

#include "../EditorGui.h"
#include "../shapes/ShapeTestUtil.h"
#include "attributes/dialogs/AttrMessages.h"
#include "attributes/dialogs/AttrSheets.h"
#include "attributes/dialogs/ColorRules.h"
#include "editor/shell/bars/FormatBar.h"
#include "editor/shell/bars/FormatGalleries.h"
#include "editor/view/FormatCommands.h"
#include "editor/view/ViewCommands.h"
#include "tests/controls/ControlsGuiUtil.h"

using ShapeTest::Picture;

namespace {

constexpr COLORREF kRedRef = 0x0000FF;
constexpr int kRedCell = 16;  // the red of the colour bars' and the drop-down's palette

class AttributeSheetsGui : public EditorGui {
protected:
    // A new drawing with one rectangle drawn with the rectangle tool (selected, as the tool leaves it).
    CDrawObj* DrawRectangle() {
        if (!NewDrawing()) return nullptr;
        Command(ViewCmd::kToolRect);
        Drag(200, 160, 400, 300);
        return Layer()->GetMemberCount() == 1 ? Layer()->GetMemberAt(0) : nullptr;
    }
    CDrawObj* Figure(int i = 0) const { return Layer()->GetMemberAt(i); }
    size_t Steps() const { return Layer()->m_lstUndoTitles.size(); }

    // The figure painted as the layer paints it (its shadow first) on a white picture of its bounds
    // grown by kMargin on every side; picture point (kMargin, kMargin) is the bounds' top-left corner.
    static constexpr int kMargin = 20;
    static std::unique_ptr<Picture> PaintOf(CDrawObj* figure) {
        Gdiplus::RectF rc = figure->m_rcBound;
        NormalizeRectF(rc);
        auto picture = std::make_unique<Picture>(int(rc.Width) + 2 * kMargin, int(rc.Height) + 2 * kMargin);
        picture->Paint([&](Gdiplus::Graphics* g) {
            g->TranslateTransform(kMargin - rc.X, kMargin - rc.Y);
            figure->DrawShadow(g);
            figure->Draw(g);
        });
        return picture;
    }
    static Gdiplus::RectF Bounds(CDrawObj* figure) {
        Gdiplus::RectF rc = figure->m_rcBound;
        NormalizeRectF(rc);
        return rc;
    }
    // A colour painted over white.
    static Gdiplus::ARGB OverWhite(Gdiplus::Color c) {
        const auto mix = [&](int v) { return Gdiplus::ARGB((v * c.GetA() + 255 * (255 - c.GetA())) / 255); };
        return 0xFF000000u | mix(c.GetR()) << 16 | mix(c.GetG()) << 8 | mix(c.GetB());
    }
    // Pixels of the picture's box within 'tolerance' of the colour.
    static int Count(const Picture& p, int x0, int y0, int x1, int y1, Gdiplus::ARGB colour, int tolerance = 40) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += ShapeTest::Near(p.At(x, y), colour, tolerance);
        return n;
    }

    // Keeps the picture in <build>/test-output/ for people to look at.
    static void Save(const Picture& p, const std::string& name) {
        ControlsGui::ToImage(p.bmp).SaveFile((ControlsGui::OutputFolder() / name).string(), wxBITMAP_TYPE_PNG);
    }

    CFormatBar* FormatBar() const {
        auto* bar = dynamic_cast<wxAuiToolBar*>(m_frame->GetAuiManager().GetPane("FormatBar").window);
        return bar ? dynamic_cast<CFormatBar*>(bar->GetClientObject()) : nullptr;
    }

    static void Press(wxWindow* w, wxPoint p) {
        PressAt(w, p);
        wxYield();
    }
    static wxPoint Centre(const CRect& r) { return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    static void PressColour(CColorBar* bar, int cell) { Press(bar, Centre(bar->CellRect(cell))); }
    template <class Well> static void PressCell(Well* well, int cell) {
        CRect rc;
        ASSERT_TRUE(well->GetCellRect(cell, rc));
        Press(well, Centre(rc));
    }
    static void Click(wxWindow* button) {
        wxCommandEvent e(wxEVT_BUTTON, button->GetId());
        e.SetEventObject(button);
        button->ProcessWindowEvent(e);
    }
    // Escape pressed while 'focus' has the keyboard: the key goes first to the window hooks of the
    // focus window and its parents, as the toolkit sends it.
    static void Escape(wxWindow* focus) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(focus);
        focus->ProcessWindowEvent(key);
        Settle();
    }

    // Runs an attribute-sheet command and hands the sheet, running modally, to 'drive'.
    void RunSheet(int command, std::function<void(CObjectPropertySheet&)> drive) {
        ModalDriver<CObjectPropertySheet> driver(std::move(drive));
        Command(command);
        EXPECT_TRUE(driver.Driven());
        EXPECT_FALSE(driver.TimedOut());
    }
};

// A newly drawn rectangle has no fill; the fill colour chosen in the format bar's drop-down fills it
// with that colour as one undo step.
TEST_F(AttributeSheetsGui, FillColourFromTheFormatBarFillsANewRectangle) {
    CDrawObj* figure = DrawRectangle();
    ASSERT_NE(figure, nullptr);
    const Gdiplus::RectF rc = Bounds(figure);
    EXPECT_EQ(PaintOf(figure)->At(kMargin + int(rc.Width / 2), kMargin + int(rc.Height / 2)), ShapeTest::kWhite);
    const size_t steps = Steps();

    CFormatBar* bar = FormatBar();
    ASSERT_NE(bar, nullptr);
    CDropDownPopup* colours = bar->OpenColorPopup(FormatCommands::kFillColor);
    ASSERT_NE(colours, nullptr);
    Settle();
    const CColorPopupModel layout("", {});
    Press(colours, Centre(layout.CellRect(kRedCell)));
    Settle();

    EXPECT_EQ(Steps(), steps + 1);
    figure = Figure();
    EXPECT_EQ(figure->m_fill->GetFillType(), 0);
    const BrushStruct& brush = figure->m_fill->m_Brush;
    EXPECT_EQ(ColorRefOf(brush.GetFillColor()), kRedRef);
    const std::unique_ptr<Picture> paint = PaintOf(figure);
    Save(*paint, "fill-colour-from-the-format-bar.png");
    const Gdiplus::ARGB red = OverWhite(brush.GetFillColor());
    EXPECT_GT(red & 0xFF0000, 0xC00000u);
    EXPECT_TRUE(ShapeTest::Near(paint->At(kMargin + int(rc.Width / 2), kMargin + int(rc.Height / 2)), red, 4));
    // The whole inside, not a part of it.
    const int inside = (int(rc.Width) - 6) * (int(rc.Height) - 6);
    EXPECT_GE(Count(*paint, kMargin + 3, kMargin + 3, kMargin + int(rc.Width) - 4, kMargin + int(rc.Height) - 4, red, 4),
              inside * 99 / 100);
}

// The same on the sheet's pattern page ("填充设置"): a colour chosen while the well stands on "no
// fill" fills the figure solid in it, and the well, laid out whole, shows the solid cell chosen.
TEST_F(AttributeSheetsGui, FillColourOnThePatternPageFillsTheFigure) {
    CDrawObj* figure = DrawRectangle();
    ASSERT_NE(figure, nullptr);
    const Gdiplus::RectF rc = Bounds(figure);

    RunSheet(ViewCmd::kFillSettings, [](CObjectPropertySheet& sheet) {
        CObjectPatternPage* page = sheet.m_PatternPage;
        const CSize whole = page->m_well->FittedSize();
        EXPECT_GE(page->m_well->GetSize().x, whole.cx);
        EXPECT_GE(page->m_well->GetSize().y, whole.cy);
        EXPECT_EQ(page->m_well->m_nCurSel, 0);
        PressColour(page->m_fillBar, kRedCell);
        EXPECT_EQ(page->m_well->m_nCurSel, 1);
        sheet.PressButton(wxID_OK);
    });
    figure = Figure();
    EXPECT_EQ(figure->m_fill->GetFillType(), 0);
    const std::unique_ptr<Picture> paint = PaintOf(figure);
    const Gdiplus::ARGB red = OverWhite(figure->m_fill->m_Brush.GetFillColor());
    EXPECT_EQ(ColorRefOf(figure->m_fill->m_Brush.GetFillColor()), kRedRef);
    EXPECT_TRUE(ShapeTest::Near(paint->At(kMargin + int(rc.Width / 2), kMargin + int(rc.Height / 2)), red, 4));
}

// The font size box of the text page focused and left without an edit changes nothing: OK sends no
// record, records no step, and two selected figures keep their own texts.
TEST_F(AttributeSheetsGui, LeavingTheTextPagesSizeBoxUneditedChangesNothing) {
    ASSERT_NE(DrawRectangle(), nullptr);
    Drag(450, 160, 600, 300);
    ASSERT_EQ(Layer()->GetMemberCount(), 2);
    const char* const texts[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        Figure(i)->m_text.Edit().SetTextString(texts[i]);
        Figure(i)->m_text.Edit().SetTextFontSize(20 + i);
    }
    Command(ViewCmd::kEditSelectAll);
    ASSERT_EQ(Layer()->m_lstSelection.size(), 1u);  // one selection group of both
    const size_t steps = Steps();

    RunSheet(ViewCmd::kTextSettings, [](CObjectPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetActivePage(), kTextPage);
        wxComboBox* size = sheet.m_TextPage->m_sizeCombo;
        size->SetFocus();
        Settle();
        // The focus goes on to the next control.
        wxFocusEvent leave(wxEVT_KILL_FOCUS, size->GetId());
        leave.SetEventObject(size);
        leave.SetWindow(sheet.m_TextPage->m_horz);
        size->ProcessWindowEvent(leave);
        sheet.m_TextPage->m_horz->SetFocus();
        Settle();
        EXPECT_FALSE(sheet.m_TextPage->IsModified());
        sheet.PressButton(wxID_OK);
    });
    EXPECT_EQ(Steps(), steps);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Figure(i)->m_text->GetTextString(), texts[i]);
        EXPECT_EQ(Figure(i)->m_text->GetTextFontSize(), 20 + i);
    }
}

// The text colour chosen in the text page's "字体颜色" bar paints the figure's text.
TEST_F(AttributeSheetsGui, TextColourOfTheTextPagePaintsTheLetters) {
    CDrawObj* figure = DrawRectangle();
    ASSERT_NE(figure, nullptr);
    figure->m_text.Edit().SetTextString("HHHH");
    figure->m_text.Edit().SetTextFontSize(36);
    const Gdiplus::RectF rc = Bounds(figure);
    const int x1 = kMargin + int(rc.Width) - 4, y1 = kMargin + int(rc.Height) - 4;
    ASSERT_GT(Count(*PaintOf(figure), kMargin + 4, kMargin + 4, x1, y1, ShapeTest::kBlack), 100);

    RunSheet(ViewCmd::kTextSettings, [](CObjectPropertySheet& sheet) {
        PressColour(sheet.m_TextPage->m_textColorBar, kRedCell);
        EXPECT_EQ(sheet.m_TextPage->m_textColorText->GetLabel(), "255,0,0");
        sheet.PressButton(wxID_OK);
    });
    figure = Figure();
    EXPECT_EQ(ColorRefOf(figure->m_text->GetTextColor()), kRedRef);
    const std::unique_ptr<Picture> paint = PaintOf(figure);
    Save(*paint, "text-colour-of-the-text-page.png");
    EXPECT_EQ(Count(*paint, kMargin + 4, kMargin + 4, x1, y1, ShapeTest::kBlack), 0);
    EXPECT_GT(Count(*paint, kMargin + 4, kMargin + 4, x1, y1, ShapeTest::kRed), 100);
}

// The line page's fill chooser: a red from the pattern page's colour dialog ("其它颜色...") paints
// the figure's outline.
TEST_F(AttributeSheetsGui, RedFromTheLinePagesColourDialogPaintsTheOutline) {
    CDrawObj* figure = DrawRectangle();
    ASSERT_NE(figure, nullptr);
    const Gdiplus::RectF rc = Bounds(figure);
    const int h = int(rc.Height);

    RunSheet(ViewCmd::kLineSettings, [](CObjectPropertySheet& sheet) {
        CObjectLinePage* page = sheet.m_LinePage;
        page->m_runChooser = [](CObjectPatternSheet& chooser) {
            chooser.Show();
            Settle();
            CColorBar* bar = chooser.m_PatternPage->m_fillBar;
            bar->m_askOther = [](COLORREF& c) {
                c = kRedRef;
                return true;
            };
            Press(bar, Centre(bar->ButtonRect()));
            chooser.PressButton(wxID_OK);
        };
        Click(page->m_fillButton);
        sheet.PressButton(wxID_OK);
    });
    figure = Figure();
    EXPECT_EQ(figure->m_line->GetUsedType(), 0);
    EXPECT_EQ(ColorRefOf(figure->m_line->m_Brush.GetFillColor()), kRedRef);
    const std::unique_ptr<Picture> paint = PaintOf(figure);
    Save(*paint, "red-outline-from-the-line-page.png");
    // The left edge, away from the corners.
    const Gdiplus::ARGB red = OverWhite(figure->m_line->m_Brush.GetFillColor());
    EXPECT_GE(Count(*paint, kMargin - 2, kMargin + 10, kMargin + 2, kMargin + h - 10, red), h - 20);
    EXPECT_EQ(Count(*paint, kMargin - 2, kMargin + 10, kMargin + 2, kMargin + h - 10, ShapeTest::kBlack), 0);
}

// A shadow chosen in the shadow page's style well shows on the figure (and in the page's preview).
TEST_F(AttributeSheetsGui, ShadowChosenOnTheShadowPageShowsOnTheFigure) {
    CDrawObj* figure = DrawRectangle();
    ASSERT_NE(figure, nullptr);
    const Gdiplus::RectF rc = Bounds(figure);
    const int w = int(rc.Width), h = int(rc.Height);
    // Right of the figure, where a shadow moved by the default offsets (8, 8) lies.
    const auto shadowStrip = [&](const Picture& p, Gdiplus::ARGB colour) {
        return Count(p, kMargin + w + 2, kMargin + 12, kMargin + w + 6, kMargin + h, colour, 8);
    };
    ASSERT_EQ(shadowStrip(*PaintOf(figure), ShapeTest::kWhite), 5 * (h - 11));

    RunSheet(ViewCmd::kLineSettings, [](CObjectPropertySheet& sheet) {
        sheet.SetActivePage(kShadowPage);  // the page's entry in the sheet's list
        Settle();
        CObjectShadowPage* page = sheet.m_ShadowPage;
        PressCell(page->m_well, 1);
        EXPECT_EQ(page->m_ShadowStruct.GetShadowStyle(), 1);
        // The preview, 100 x 100: figure and shadow fitted in with 15 units around; the shadow alone
        // near the bottom-right corner.
        Picture preview(100, 100);
        preview.Paint([&](Gdiplus::Graphics* g) { page->m_shadowPreview->Paint(*g, CRect(0, 0, 100, 100)); });
        EXPECT_NE(preview.At(86, 86), ShapeTest::kWhite);
        sheet.PressButton(wxID_OK);
    });
    figure = Figure();
    EXPECT_EQ(figure->m_shadow->GetShadowStyle(), 1);
    const std::unique_ptr<Picture> paint = PaintOf(figure);
    Save(*paint, "shadow-from-the-shadow-page.png");
    EXPECT_EQ(shadowStrip(*paint, ShapeTest::kWhite), 0);
}

// Escape in an open drop-down of a page closes the drop-down only; the sheet stays open with its
// edits, and a second Escape closes the sheet.
TEST_F(AttributeSheetsGui, EscapeInAnOpenDropDownClosesOnlyTheDropDown) {
    ASSERT_NE(DrawRectangle(), nullptr);
    const size_t steps = Steps();
    const float width = Figure()->m_line->GetLineWidth();
    bool openAfterFirst = false, openAfterSecond = true;
    RunSheet(ViewCmd::kLineSettings, [&](CObjectPropertySheet& sheet) {
        CObjectLinePage* page = sheet.m_LinePage;
        SendAttrMessage(page, WM_ATTR_WIDTHCHOSEN, 4, 0);  // an edit the sheet keeps
        page->m_styleCombo->Popup();
        Settle();
        EXPECT_TRUE(page->m_styleCombo->IsPopupShown());
        Escape(page->m_styleCombo);
        EXPECT_FALSE(page->m_styleCombo->IsPopupShown());
        openAfterFirst = sheet.IsModal();
        if (!openAfterFirst) return;
        Escape(page->m_styleCombo);
        openAfterSecond = sheet.IsModal();
        if (openAfterSecond) sheet.PressButton(wxID_CANCEL);
    });
    EXPECT_TRUE(openAfterFirst);
    EXPECT_FALSE(openAfterSecond);
    EXPECT_EQ(Steps(), steps);  // Escape is Cancel: nothing goes back
    EXPECT_EQ(Figure()->m_line->GetLineWidth(), width);
}

}  // namespace
