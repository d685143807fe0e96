// The character grid in a frame: hover, click and double click reach the parent once each, and
// the cells are painted with their highlights and characters.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include "ControlsGuiUtil.h"
#include "controls/CharListEx.h"

using namespace ControlsGui;

TEST(CharGridWindow, MouseReachesTheParentAndCellsPaint) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "character grid", wxDefaultPosition, wxSize(520, 420));
    auto* panel = new wxPanel(frame);
    auto* grid = new CCharListEx;
    ASSERT_TRUE(grid->Create(panel, 1055, wxPoint(5, 5), wxSize(460, 360)));
    for (int i = 0; i < 226; ++i) grid->InsertItem(i, std::to_string(i));
    struct Sent {
        wxEventType type;
        int cell;
        long message;
    };
    std::vector<Sent> sent;
    for (const auto& type : {WM_CHARLISTEX_CLICKED, WM_CHARLISTEX_HOVER, WM_CHARLISTEX_DBLCLICKED})
        panel->Bind(type, [&](wxCommandEvent& e) { sent.push_back({e.GetEventType(), e.GetInt(), e.GetExtraLong()}); });
    frame->Show();
    wxYield();

    const CharGridLogic& logic = grid->Logic();
    const wxPoint cell33 = logic.CellRect(33).GetPosition() + wxSize(10, 10);
    const wxPoint cell34 = logic.CellRect(34).GetPosition() + wxSize(10, 10);
    // Moving within one cell reports it once.
    Mouse(grid, wxEVT_MOTION, cell33);
    Mouse(grid, wxEVT_MOTION, cell33 + wxSize(5, 5));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, WM_CHARLISTEX_HOVER);
    EXPECT_EQ(sent[0].cell, 33);
    EXPECT_EQ(sent[0].message, CHARLISTEX_MSG_HOVER);

    // A click selects the cell; a click outside every cell sends nothing but frees the mouse.
    Mouse(grid, wxEVT_LEFT_DOWN, cell33);
    Mouse(grid, wxEVT_LEFT_UP, cell33);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].type, WM_CHARLISTEX_CLICKED);
    EXPECT_EQ(sent[1].cell, 33);
    EXPECT_EQ(grid->GetHatchItem(), 33);
    Mouse(grid, wxEVT_LEFT_DOWN, wxPoint(1, 1));
    EXPECT_TRUE(grid->HasCapture());
    Mouse(grid, wxEVT_LEFT_UP, wxPoint(1, 1));
    EXPECT_FALSE(grid->HasCapture());
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(grid->GetHatchItem(), 33);

    // The same face keeps the selection; hover moves to 34 and a double click selects it.
    grid->SetFontName(L"Webdings");
    EXPECT_EQ(grid->GetHatchItem(), 33);
    Mouse(grid, wxEVT_MOTION, cell34);
    Mouse(grid, wxEVT_LEFT_DCLICK, cell34);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].type, WM_CHARLISTEX_HOVER);
    EXPECT_EQ(sent[3].type, WM_CHARLISTEX_DBLCLICKED);
    EXPECT_EQ(sent[3].cell, 34);
    EXPECT_EQ(sent[3].message, CHARLISTEX_MSG_DBLCLICKED);
    Mouse(grid, wxEVT_LEFT_UP, cell34);  // the release of a double click is no click
    EXPECT_EQ(sent.size(), 4u);

    // Painting: the selected cell in red, the hover cell (not selected) in cyan, both at alpha 200
    // over white; characters in black.
    Mouse(grid, wxEVT_MOTION, cell33);
    const wxSize client = grid->GetClientSize();
    Gdiplus::Bitmap picture(client.x, client.y);
    {
        Gdiplus::Graphics g(&picture);
        grid->Paint(g);
    }
    auto at = [&](wxPoint p) {
        Gdiplus::Color c;
        picture.GetPixel(p.x, p.y, &c);
        return c.GetValue() | 0xFF000000;
    };
    const wxRect selected = logic.CellRect(34), hover = logic.CellRect(33);
    EXPECT_EQ(at(selected.GetPosition() + wxSize(2, 2)), 0xFFFF3737u);
    EXPECT_EQ(at(hover.GetPosition() + wxSize(2, 2)), 0xFF37FFFFu);
    EXPECT_EQ(at(selected.GetPosition()), 0xFF000000u);  // the outline
    int ink = 0;
    const wxRect letter = logic.CellRect('A' - 32);
    for (int y = letter.y; y < letter.GetBottom(); ++y)
        for (int x = letter.x + 1; x < letter.GetRight(); ++x) ink += (at({x, y}) & 0xFF) < 0x60;
    EXPECT_GT(ink, 20) << "the symbol for code 65";

    // The hover highlight is not drawn on the selected cell.
    Mouse(grid, wxEVT_MOTION, cell34);
    {
        Gdiplus::Graphics g(&picture);
        grid->Paint(g);
    }
    EXPECT_EQ(at(selected.GetPosition() + wxSize(2, 2)), 0xFFFF3737u);
    EXPECT_EQ(at(hover.GetPosition() + wxSize(2, 2)), 0xFFFFFFFFu);

    // Another face drops the selection.
    grid->SetFontName(L"DejaVu Sans");
    EXPECT_EQ(grid->GetHatchItem(), -1);
    SavePicture(wxBitmap(ToImage(picture)), "character-grid.png");
    frame->Destroy();
}

namespace {

// A grid that leaves three cells to the list control's own drawing: cell kOwn in a font and colours of
// its own, cell kPlain after it as the control draws it, and cell kSub through its one sub-item in the
// sub-item's font and colours.
class HookedGrid : public CCharListEx {
public:
    static constexpr int kOwn = 40, kPlain = 41, kSub = 60;
    static constexpr Gdiplus::ARGB kOwnText = 0xFFFF0000, kOwnBack = 0xFFFFFF00, kSubText = 0xFF0000FF, kSubBack = 0xFF00FF00;
    const PlainText::FontSpec big{"WenQuanYi Micro Hei", 20, PlainText::StyleBold};
    const PlainText::FontSpec* fontAfterItem = nullptr;
    const PlainText::FontSpec* fontAfterSubItem = nullptr;

    bool IsItemDraw(int item, unsigned, uintptr_t) override { return item != kOwn && item != kPlain && item != kSub; }
    const PlainText::FontSpec* FontForItem(int item, unsigned, uintptr_t) override { return item == kOwn ? &big : nullptr; }
    std::optional<Gdiplus::Color> TextColorForItem(int item, unsigned, uintptr_t) override {
        return item == kOwn ? std::optional(Gdiplus::Color(kOwnText)) : std::nullopt;
    }
    std::optional<Gdiplus::Color> BkColorForItem(int item, unsigned, uintptr_t) override {
        return item == kOwn ? std::optional(Gdiplus::Color(kOwnBack)) : std::nullopt;
    }
    bool IsNotifyItemPostPaint(int item, unsigned, uintptr_t) override { return item == kSub; }
    bool IsItemPostDraw(int item, unsigned, uintptr_t) override { return item == kOwn; }
    bool OnItemPostDraw(DrawContext& dc, int, unsigned, uintptr_t) override {
        fontAfterItem = dc.font;
        return false;
    }
    bool IsNotifySubItemDraw(int item, unsigned, uintptr_t) override { return item == kSub; }
    const PlainText::FontSpec* FontForSubItem(int item, int, unsigned, uintptr_t) override { return item == kSub ? &big : nullptr; }
    std::optional<Gdiplus::Color> TextColorForSubItem(int item, int, unsigned, uintptr_t) override {
        return item == kSub ? std::optional(Gdiplus::Color(kSubText)) : std::nullopt;
    }
    std::optional<Gdiplus::Color> BkColorForSubItem(int item, int, unsigned, uintptr_t) override {
        return item == kSub ? std::optional(Gdiplus::Color(kSubBack)) : std::nullopt;
    }
    bool IsSubItemPostDraw(int, int, unsigned, uintptr_t) override { return true; }
    bool OnSubItemPostDraw(DrawContext& dc, int, int, unsigned, uintptr_t) override {
        fontAfterSubItem = dc.font;
        return false;
    }
};

// The rows of a cell that hold pixels of 'color' (exact, opaque): first and last, -1 for none.
std::pair<int, int> InkRows(const Gdiplus::Bitmap& picture, const wxRect& cell, Gdiplus::ARGB color) {
    int first = -1, last = -1;
    for (int y = cell.y; y < cell.GetBottom(); ++y)
        for (int x = cell.x; x < cell.GetRight(); ++x) {
            Gdiplus::Color c;
            picture.GetPixel(x, y, &c);
            if (c.GetValue() == color) {
                if (first < 0) first = y;
                last = y;
            }
        }
    return {first, last};
}

}  // namespace

TEST(CharGridWindow, HooksGiveOneCellItsFontAndColoursAndTheNextGetsTheOldFontBack) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "character grid hooks", wxDefaultPosition, wxSize(520, 520));
    auto* grid = new HookedGrid;
    ASSERT_TRUE(grid->Create(frame, 1055, wxPoint(0, 0), wxSize(480, 480)));
    for (int i = 0; i < 226; ++i) grid->InsertItem(i, std::to_string(i));
    frame->Show();
    wxYield();
    const wxSize client = grid->GetClientSize();
    Gdiplus::Bitmap picture(client.x, client.y);
    {
        Gdiplus::Graphics g(&picture);
        grid->Paint(g);
    }
    SavePicture(wxBitmap(ToImage(picture)), "character-grid-hooks.png");
    const CharGridLogic& logic = grid->Logic();
    auto at = [&](wxPoint p) {
        Gdiplus::Color c;
        picture.GetPixel(p.x, p.y, &c);
        return c.GetValue();
    };

    // Cell 40: its label "40" in red on yellow, in the large font; no cell frame of the grid's own.
    const wxRect own = logic.CellRect(HookedGrid::kOwn), plain = logic.CellRect(HookedGrid::kPlain),
                 sub = logic.CellRect(HookedGrid::kSub);
    EXPECT_EQ(at(own.GetPosition() + wxSize(1, 1)), HookedGrid::kOwnBack);
    EXPECT_EQ(at(own.GetBottomRight() - wxSize(1, 1)), HookedGrid::kOwnBack);
    const auto [ownTop, ownBottom] = InkRows(picture, own, HookedGrid::kOwnText);
    ASSERT_GE(ownTop, 0) << "no red label";
    // Cell 41, drawn next, in black in the control's font again: a much smaller label.
    EXPECT_EQ(at(plain.GetPosition() + wxSize(1, 1)), 0xFFFFFFFFu);
    const auto [plainTop, plainBottom] = InkRows(picture, plain, 0xFF000000);
    ASSERT_GE(plainTop, 0) << "no black label";
    EXPECT_GE(ownBottom - ownTop, 14);
    EXPECT_LT(plainBottom - plainTop, (ownBottom - ownTop) * 2 / 3);
    EXPECT_EQ(InkRows(picture, plain, HookedGrid::kOwnText).first, -1);
    // Cell 60 through its sub-item: blue on green, large.
    EXPECT_EQ(at(sub.GetPosition() + wxSize(1, 1)), HookedGrid::kSubBack);
    const auto [subTop, subBottom] = InkRows(picture, sub, HookedGrid::kSubText);
    ASSERT_GE(subTop, 0) << "no blue label";
    EXPECT_GE(subBottom - subTop, 14);
    // The other cells are the grid's own: framed, no label.
    EXPECT_EQ(at(logic.CellRect(39).GetPosition()), 0xFF000000u);
    // The saved fonts were selected back at the post-paint stages.
    EXPECT_EQ(grid->fontAfterItem, &CCharListEx::DefaultItemFont());
    EXPECT_EQ(grid->fontAfterSubItem, &CCharListEx::DefaultItemFont());
    frame->Destroy();
}

// Each stage handed to the dispatcher: the flags it answers and what it leaves in the notification.
TEST(CharGridWindow, DispatcherAnswersEachStage) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "character grid stages");
    auto* grid = new HookedGrid;
    ASSERT_TRUE(grid->Create(frame, 1055));
    for (int i = 0; i < 226; ++i) grid->InsertItem(i, std::to_string(i));
    Gdiplus::Bitmap picture(50, 50);
    Gdiplus::Graphics g(&picture);
    CCharListEx::DrawContext dc{g, &CCharListEx::DefaultItemFont()};
    using G = CCharListEx;
    struct Step {
        int stage, item;
        int flags;
        const PlainText::FontSpec* font;  // selected after the stage
        std::optional<Gdiplus::ARGB> text, back;
    };
    const PlainText::FontSpec* normal = &CCharListEx::DefaultItemFont();
    const PlainText::FontSpec* big = &grid->big;
    const Step steps[] = {
        {G::kPrePaint, -1, G::kNotifyItemDraw, normal, {}, {}},
        {G::kItemPrePaint, 5, G::kSkipDefault, normal, {}, {}},  // the grid draws its cell itself
        {G::kItemPrePaint, HookedGrid::kOwn, G::kNotifyPostPaint, big, HookedGrid::kOwnText, HookedGrid::kOwnBack},
        {G::kItemPostPaint, HookedGrid::kOwn, G::kDoDefault, normal, {}, {}},
        {G::kItemPrePaint, HookedGrid::kSub, G::kNotifyPostPaint | G::kNotifySubItemDraw, normal, {}, {}},
        {G::kSubItemPrePaint, HookedGrid::kSub, G::kNotifyPostPaint, big, HookedGrid::kSubText, HookedGrid::kSubBack},
        {G::kSubItemPostPaint, HookedGrid::kSub, G::kDoDefault, normal, {}, {}},
        {G::kItemPostPaint, HookedGrid::kSub, G::kDoDefault, normal, {}, {}},
        {G::kPostPaint, -1, G::kDoDefault, normal, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "stage " << std::hex << step.stage << " item " << std::dec << step.item);
        CCharListEx::CustomDraw cd;
        cd.stage = step.stage;
        cd.dc = &dc;
        cd.item = step.item;
        EXPECT_EQ(grid->OnNMCustomdraw(cd), step.flags);
        EXPECT_EQ(dc.font, step.font);
        EXPECT_EQ(cd.textColor.has_value(), step.text.has_value());
        if (cd.textColor && step.text) EXPECT_EQ(cd.textColor->GetValue(), *step.text);
        EXPECT_EQ(cd.backColor.has_value(), step.back.has_value());
        if (cd.backColor && step.back) EXPECT_EQ(cd.backColor->GetValue(), *step.back);
    }
    // A new paint forgets a font that was never selected back.
    CCharListEx::CustomDraw item;
    item.stage = G::kItemPrePaint;
    item.dc = &dc;
    item.item = HookedGrid::kOwn;
    grid->OnNMCustomdraw(item);
    CCharListEx::DrawContext fresh{g, normal};
    CCharListEx::CustomDraw control;
    control.dc = &fresh;
    grid->OnNMCustomdraw(control);
    item.dc = &fresh;
    item.stage = G::kItemPostPaint;
    grid->OnNMCustomdraw(item);
    EXPECT_EQ(fresh.font, normal);
    frame->Destroy();
}
