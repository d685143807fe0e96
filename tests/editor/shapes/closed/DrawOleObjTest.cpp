/*
 * Tests the figure that holds an embedded object's bytes, above all that those bytes survive
 * storing, loading, cloning and a complete drawing file unchanged. Placeholder builds a figure
 * with or without an item, and Find locates byte patterns in the stored record, so the tests can
 * check the layout and corrupt chosen fields. Items share class information within one archive, so
 * figures must be loaded from it in the order they were stored. The drawing test also renders the
 * loaded figure into a bitmap and samples its fill, frame and name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../../model/DrawDocTestUtil.h"
#include "editor/model/Canvas.h"
#include "editor/shapes/closed/DrawOleObj.h"
#include "platform/Archive.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"

namespace {

using Gdiplus::RectF;

// A placed placeholder on 'layer' (not added) with an item of the given bytes (none when empty).
std::unique_ptr<CDrawOleObj> Placeholder(CCanvas& layer, RectF rc, std::vector<uint8_t> item) {
    auto o = std::make_unique<CDrawOleObj>(&layer);
    o->SetBoundRect(rc);
    o->m_bPlaced = 1;
    o->m_sizeItem = CSize(2540, 1270);
    if (!item.empty()) {
        // The figure owns the item and the item points back at the figure. The back pointer stays
        // valid when the unique_ptr is returned, because the figure itself does not move on the
        // heap.
        o->m_pItem = std::make_unique<CDrawCntrItem>(o.get());
        o->m_pItem->m_data = item;
    }
    return o;
}

// Where 'needle' starts in 'hay', or npos.
size_t Find(const std::vector<uint8_t>& hay, const std::vector<uint8_t>& needle) {
    // Gives the first match; an empty needle matches at 0.
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
    return it == hay.end() ? std::string::npos : size_t(it - hay.begin());
}

class DrawOleObjTest : public DocTest {};

TEST_F(DrawOleObjTest, NewFigureStartsFromTheDefaults) {
    CCanvas layer;
    // The canvas fill is changed before the figure is made, so the last check can show that a new
    // figure does not pick it up.
    layer.m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFF123456));
    CDrawOleObj o(&layer);
    EXPECT_EQ(o.m_nObjectKind, 10);
    EXPECT_EQ(o.m_strTypeName, "Shape_OleObj");
    EXPECT_EQ(o.m_pCanvas, &layer);
    EXPECT_EQ(o.m_bPlaced, 1);
    EXPECT_EQ(o.m_pItem, nullptr);
    EXPECT_EQ(o.m_sizeItem, CSize(0, 0));
    EXPECT_NE(o.m_fill->m_Brush.GetFillColor().GetValue(), 0xFF123456u);
}

TEST_F(DrawOleObjTest, RecordKeepsTheItemBytesAndTheClassReferences) {
    CCanvas layer;
    auto first = Placeholder(layer, RectF(10, 20, 100, 50), {1, 2, 3, 4, 5});
    auto second = Placeholder(layer, RectF(0, 0, 30, 30), {9, 8});
    auto none = Placeholder(layer, RectF(0, 0, 30, 30), {});
    // One archive takes all three figures, which is what lets the second item refer to the class
    // record written by the first.
    CArchive store;
    first->Serialize(store);
    second->Serialize(store);
    none->Serialize(store);
    const std::vector<uint8_t> bytes = store.GetBuffer();
    // First item: the class record, then the data; second: a reference to class 1; third: no item.
    const std::vector<uint8_t> firstItem = {0xFF, 0xFF, 0, 0, 13, 0, 'C', 'D', 'r', 'a', 'w', 'C', 'n', 't', 'r', 'I',
                                            't', 'e', 'm', 5, 0, 0, 0, 1, 2, 3, 4, 5};
    // The tag 01 80 is 0x8001 in little-endian order: the high bit marks a class reference and the
    // rest is class number 1. The four-byte length 2 and the data follow, without the class name.
    const std::vector<uint8_t> secondItem = {0x01, 0x80, 2, 0, 0, 0, 9, 8};
    const size_t at = Find(bytes, firstItem);
    ASSERT_NE(at, std::string::npos);
    // The extent is two four-byte numbers directly before the tag, so cx starts 8 bytes back. 2540
    // is 0x09EC, whose low byte is 0xEC.
    EXPECT_EQ(bytes[at - 8], 0xEC);  // extent cx 2540 just before
    EXPECT_NE(Find(bytes, secondItem), std::string::npos);

    CArchive load(bytes);
    CDrawOleObj a(&layer), b(&layer), c(&layer);
    // The second load resolves class 1 from what the first load registered in this archive, so the
    // order has to match the store.
    a.Serialize(load);
    b.Serialize(load);
    c.Serialize(load);
    EXPECT_TRUE(load.IsEnd());
    ASSERT_NE(a.GetItem(), nullptr);
    EXPECT_EQ(a.GetItem()->m_data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // The back pointer must name the figure that did the loading, since the record holds just the
    // class and the data.
    EXPECT_EQ(a.GetItem()->m_pOleObj, &a);
    EXPECT_EQ(b.GetItem()->m_data, (std::vector<uint8_t>{9, 8}));
    EXPECT_EQ(c.GetItem(), nullptr);
    EXPECT_EQ(a.m_sizeItem, CSize(2540, 1270));
    EXPECT_EQ(a.GetBoundRect().X, 10);
    EXPECT_EQ(a.m_rcReference.Width, 100);

    CArchive again;
    a.Serialize(again);
    b.Serialize(again);
    // Storing in the same order numbers the classes the same way, which byte equality depends on.
    c.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);
}

TEST_F(DrawOleObjTest, RefusedItemRecords) {
    CCanvas layer;
    auto o = Placeholder(layer, RectF(0, 0, 10, 10), {7});
    CArchive store;
    o->Serialize(store);
    const std::vector<uint8_t> good = store.GetBuffer();
    // Offsets from the tag: the schema is at 2, the name length at 4, the 13 letters at 6 to 18,
    // the data length at 19 to 22 and the single data byte at 23.
    const size_t tag = Find(good, {0xFF, 0xFF, 0, 0, 13, 0});
    ASSERT_NE(tag, std::string::npos);
    // Each record breaks one field. The first spoils the first letter of the name. The second
    // drops the 17 bytes of schema, length and name and refers to class 5, which was not
    // registered. The third uses tag 2 without the high bit. The fourth claims 65535 data bytes
    // instead of 1, and the last stops after four letters of the name.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another class", [&] { auto b = good; b[tag + 6] = 'X'; return b; }()},
        {"unknown class reference", [&] { auto b = good; b.erase(b.begin() + long(tag) + 2, b.begin() + long(tag) + 19); b[tag] = 0x05; b[tag + 1] = 0x80; return b; }()},
        {"object reference", [&] { auto b = good; b[tag] = 0x02; b[tag + 1] = 0x00; return b; }()},
        {"length beyond the input", [&] { auto b = good; b[tag + 19] = 0xFF; b[tag + 20] = 0xFF; return b; }()},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + long(tag) + 10)},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh archive and figure, so a failed load cannot affect the next one.
        CArchive load(c.bytes);
        CDrawOleObj back(&layer);
        EXPECT_THROW(back.Serialize(load), CArchiveException) << c.name;
    }
}

TEST_F(DrawOleObjTest, DrawingWithAnEmbeddedObjectSavesByteIdentical) {
    auto doc = NewDoc();
    CCanvas* layer = doc->GetCurrentLayer();
    // release() ends the test's ownership as the raw pointer goes to the canvas.
    layer->AddObject(Placeholder(*layer, RectF(-50, -40, 120, 80), {0xD0, 0xCF, 0x11, 0xE0, 0, 1, 2}).release());
    layer->AddObject(MakeRect(layer, 5, 5, 10, 10));
    layer->AddObject(Placeholder(*layer, RectF(100, 100, 40, 40), {0x42}).release());
    // A drawing file as the editor writes it: made, saved and opened once.
    WriteBytes(Path("made.vec"), doc->StoreDrawing());
    auto first = NewDoc();
    std::string message;
    ASSERT_TRUE(first->LoadDrawingFile(Path("made.vec"), message)) << message;
    // This is the baseline for the byte comparison: it is written by a document that was itself
    // loaded from a file.
    const std::vector<uint8_t> bytes = first->StoreDrawing();
    const std::string path = Path("ole.vec");
    WriteBytes(path, bytes);

    auto opened = NewDoc();
    ASSERT_TRUE(opened->LoadDrawingFile(path, message)) << message;
    CCanvas* loaded = opened->GetCurrentLayer();
    ASSERT_EQ(loaded->GetMemberCount(), 3);
    // Loading keeps the order of adding, so the first figure is back at index 0.
    auto* ole = dynamic_cast<CDrawOleObj*>(loaded->GetMemberAt(0));
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetItem()->m_data, (std::vector<uint8_t>{0xD0, 0xCF, 0x11, 0xE0, 0, 1, 2}));
    EXPECT_EQ(opened->StoreDrawing(), bytes);
    // The item data is preceded by its length, 7, as four little-endian bytes.
    EXPECT_NE(Find(bytes, {7, 0, 0, 0, 0xD0, 0xCF, 0x11, 0xE0, 0, 1, 2}), std::string::npos);

    // Its placeholder: the fill, and the frame two units inside the rectangle.
    ole->m_fill.Edit().SetFillType(0);
    ole->m_fill.Edit().m_Brush.SetFillType(1);
    ole->m_fill.Edit().m_Brush.SetFillColor(Gdiplus::Color(0xFFFFFFFF));
    Gdiplus::Bitmap picture(200, 200);
    {
        Gdiplus::Graphics g(&picture);
        g.Clear(Gdiplus::Color(0xFF00FF00));
        // Shifts the figure's left top (-50, -40) to pixel (10, 10), since negative coordinates
        // would fall outside the bitmap. The reads below add the same 60 and 50.
        g.TranslateTransform(60, 50);
        ole->Draw(&g);
    }
    auto at = [&](int x, int y) {
        Gdiplus::Color c;
        picture.GetPixel(x, y, &c);
        return c.GetValue();
    };
    EXPECT_EQ(at(10 + 60, 0 + 50), 0xFFFFFFFFu);  // inside: the fill
    // The left side is at x -50, so the frame line two units inside it is at x -48.
    const uint32_t frame = at(-48 + 60, 10 + 50);
    EXPECT_NE(frame, 0xFFFFFFFFu);
    EXPECT_LT(frame & 0xFF, 0xC0u);  // a dark line
    // The name is written in the top-left corner: some dark pixel there.
    bool dark = false;
    // The searched area lies inside the frame, where the fill is white, so a low blue value there
    // comes from the lettering. Both loops stop at the first hit.
    for (int y = -36; y < -24 && !dark; ++y)
        for (int x = -46; x < 0 && !dark; ++x) dark = (at(x + 60, y + 50) & 0xFF) < 0x80;
    EXPECT_TRUE(dark);
}

TEST_F(DrawOleObjTest, NoVerbsAndSafeWithoutAnItem) {
    CCanvas layer;
    auto o = Placeholder(layer, RectF(10, 20, 30, 40), {});
    o->OnOpen();
    o->OnEditProperties();
    EXPECT_EQ(o->GetBoundRect().X, 10);
    EXPECT_EQ(o->GetBoundRect().Y, 20);
    // A copy made with 1 keeps the guid and the position, but its item extent is (0, 0) although
    // the source has 2540 by 1270.
    std::unique_ptr<CDrawObj> copy(o->Clone(&layer, 1));
    auto* ole = dynamic_cast<CDrawOleObj*>(copy.get());
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetItem(), nullptr);
    EXPECT_EQ(ole->m_guid, o->m_guid);
    EXPECT_EQ(ole->GetBoundRect().X, 10);
    EXPECT_EQ(ole->m_sizeItem, CSize(0, 0));

    auto with = Placeholder(layer, RectF(0, 0, 10, 10), {1, 2});
    // The clone gets an item of its own with equal bytes, and its back pointer names the clone. A
    // shared item would still point at the source figure.
    std::unique_ptr<CDrawObj> copy2(with->Clone(&layer, 0));
    auto* ole2 = static_cast<CDrawOleObj*>(copy2.get());
    ASSERT_NE(ole2->GetItem(), nullptr);
    EXPECT_NE(ole2->GetItem(), with->GetItem());
    EXPECT_EQ(ole2->GetItem()->m_data, with->GetItem()->m_data);
    EXPECT_EQ(ole2->GetItem()->m_pOleObj, ole2);
}

TEST_F(DrawOleObjTest, VerticesAndBounds) {
    CCanvas layer;
    auto o = Placeholder(layer, RectF(0, 0, 40, 20), {});
    EXPECT_EQ(o->GetVertexCount(0), 8);
    EXPECT_EQ(o->GetVertex(1, 0), Gdiplus::PointF(0, 0));
    EXPECT_EQ(o->GetVertex(5, 0), Gdiplus::PointF(40, 20));
    // A number past the eighth vertex falls back to the first one.
    EXPECT_EQ(o->GetVertex(9, 0), Gdiplus::PointF(0, 0));
    EXPECT_EQ(o->m_ptRotateCenter, Gdiplus::PointF(20, 10));
    // MoveTo reports whether anything changed: the same rectangle gives 0, and a shift of one unit
    // gives 1.
    EXPECT_EQ(o->MoveTo(RectF(0, 0, 40, 20)), 0);
    EXPECT_EQ(o->MoveTo(RectF(1, 0, 40, 20)), 1);
}

}  // namespace
