// The drawable object's construction, cloning, common record, geometry, handles and attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "attributes/records/GuidText.h"
#include "editor/model/DrawObj.h"
#include "editor/model/GeometryLimits.h"
#include "geometry/Edge2D.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// A concrete drawable class as the shapes build theirs: owner constructor, own kind and name,
// Clone through the common copy.
class TestShape : public CDrawObj {
public:
    // The kind and name are set after the base constructor, which gives an owned object kind 10
    // and an empty name. Clone and the record tests rely on this, because the name a copy or a
    // loaded object ends up with comes from here.
    explicit TestShape(CDrawObj* owner) : CDrawObj(owner) {
        m_nObjectKind = 4;
        m_strTypeName = "Shape_Test";
    }
    // The result is a raw pointer that the caller must delete, and the tests wrap it in a
    // unique_ptr. A copyGuid of 0 gives the copy an identity of its own, while 1 makes it share
    // the source's.
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override {
        // Construction comes first so that the new owner's settings are in place, then the common
        // copy overwrites the part it covers. What it doesn't cover, such as the tension,
        // therefore stays the new owner's.
        auto* copy = new TestShape(owner);
        CopyCommonTo(*copy, copyGuid);
        return copy;
    }
    // Only counts the calls, so a test can tell whether a property change rebuilt the path at once
    // (one call) or left it alone (none).
    int RecalcPath() override {
        ++recalcs;
        return 0;
    }
    int recalcs = 0;
};

// A shape with two connection points, for the vertex hit test.
class VertexShape : public CDrawObj {
public:
    int GetVertexCount(int) const override { return 2; }
    // Vertex numbers start at 1, so the second vertex, number 2, takes the other branch and lies
    // at (50, 10).
    PointF GetVertex(int n, int) const override { return n == 1 ? PointF(10, 10) : PointF(50, 10); }
};

// Serialize works in both directions, hence the non-const reference. An archive built without
// bytes stores, and one built from a byte vector loads.
std::vector<uint8_t> Store(CDrawObj& o) {
    CArchive ar;
    o.Serialize(ar);
    return ar.GetBuffer();
}

// The record is taken by value because Serialize is not const. It runs on the copy, so a record
// reached through a read-only member can be passed in and stays as it was.
template <class T> std::vector<uint8_t> StoreRecord(T record) {
    CArchive ar;
    record.Serialize(ar);
    return ar.GetBuffer();
}

// The offsets used here follow a 37-byte prefix and so are not aligned, which is why the value is
// copied out instead of read through a cast pointer. There is no range check: the caller must make
// sure that four bytes exist at the offset.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
float FloatAt(const std::vector<uint8_t>& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Gives the six elements in GDI+ order: the two of the x axis, the two of the y axis, then the
// translation. Comparing two such vectors with EXPECT_EQ is exact, so it suits copied matrices and
// simple factors, not results of trigonometry.
std::vector<float> Elements(const Gdiplus::Matrix& m) {
    float e[6];
    m.GetElements(e);
    return std::vector<float>(e, e + 6);
}

void ExpectNear(PointF actual, PointF expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

// A tolerance of 0 demands identical values. The load test passes it for rectangles that must come
// back from the bytes unchanged.
void ExpectRect(const RectF& r, float x, float y, float w, float h, float tol = 1e-3f) {
    EXPECT_NEAR(r.X, x, tol);
    EXPECT_NEAR(r.Y, y, tol);
    EXPECT_NEAR(r.Width, w, tol);
    EXPECT_NEAR(r.Height, h, tol);
}

// A placed object whose bounds and reference frame are the rectangle.
std::unique_ptr<CDrawObj> Placed(RectF rc) {
    auto o = std::make_unique<CDrawObj>();
    o->SetBoundRect(rc);
    // The rotation centre is set by hand to the middle of the rectangle, since the rotation tests
    // turn about it. For (0, 0, 100, 50) it is (50, 25).
    o->m_ptRotateCenter = PointF(rc.X + rc.Width / 2, rc.Y + rc.Height / 2);
    // The flag selects how a drag is read: a placed object moves the one handle named, while an
    // unplaced one takes any drag as the laying out of its bounds.
    o->m_bPlaced = 1;
    return o;
}

}  // namespace

// --- construction ---------------------------------------------------------------------------------

TEST(DrawObjConstruct, DefaultsAndOwnerCopySet) {
    // Without an owner the object gets kind 0 and its own default colours. It plays the part of
    // the layer that supplies settings to the figures made for it.
    CDrawObj layer;
    EXPECT_EQ(layer.m_nObjectKind, 0);
    EXPECT_EQ(layer.m_clrFrameInner.GetValue(), 0xC8FFFFFFu);
    EXPECT_EQ(layer.m_clrFrame.GetValue(), 0xC8FF00FFu);
    EXPECT_EQ(layer.m_nLockFlags, 0x800);
    EXPECT_EQ(layer.m_pCanvas, nullptr);

    // The layer's current style, edited.
    layer.m_fill.Edit().SetFillType(0);
    // Edit() gives write access to a record, and the arrow operator reads it. Each value set here
    // differs from its default, so a setting that was not taken over would show up in the new
    // object.
    layer.m_fill.Edit().m_Brush.SetFillColor(Color(0x80112233));
    layer.m_line.Edit().SetLineWidth(5);
    layer.m_shadow.Edit().SetShadowStyle(2);
    layer.m_text.Edit().SetFontName("黑体");
    layer.m_clrFrame = Color(0x11223344);
    layer.m_nFrameStyle = 7;
    layer.m_nLockFlags = 0x803;
    layer.m_bSelected = 1;
    layer.m_fTension = 0.25f;
    layer.m_fPickDistance = 9;
    layer.m_fHandleSize = 4;
    layer.m_bPrintable = 0;
    layer.m_bShowMarks = 1;
    layer.m_n3DDepth = 12;
    layer.m_bPlaced = 1;
    layer.m_strTypeName = "Canvas";

    CDrawObj o(&layer);
    EXPECT_EQ(o.m_pCanvas, &layer);
    // These four are the object's own and not the owner's: the kind, the inner frame colour, the
    // identity and the name. The layer's translucent white inner colour and its name "Canvas" must
    // not come through.
    EXPECT_EQ(o.m_nObjectKind, 10);
    EXPECT_EQ(o.m_clrFrameInner.GetValue(), 0xFF000000u);
    EXPECT_NE(o.m_guid, layer.m_guid);
    EXPECT_TRUE(o.m_strTypeName.empty());
    EXPECT_EQ(o.m_fill->GetFillType(), 0);
    EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetValue(), 0x80112233u);
    EXPECT_EQ(o.m_line->GetLineWidth(), 5);
    EXPECT_EQ(o.m_shadow->GetShadowStyle(), 2);
    EXPECT_EQ(o.m_text->GetFontName(), "黑体");
    EXPECT_EQ(o.m_clrFrame.GetValue(), 0x11223344u);
    EXPECT_EQ(o.m_nFrameStyle, 7);
    EXPECT_EQ(o.m_nLockFlags, 0x803);
    EXPECT_EQ(o.m_bSelected, 1);
    EXPECT_EQ(o.m_fTension, 0.25f);
    EXPECT_EQ(o.m_fPickDistance, 9);
    EXPECT_EQ(o.m_fHandleSize, 4);
    EXPECT_EQ(o.m_bPrintable, 0);
    EXPECT_EQ(o.m_bShowMarks, 1);
    EXPECT_EQ(o.m_n3DDepth, 12);
    EXPECT_EQ(o.m_bPlaced, 1);
    // Geometry is never taken from the owner.
    layer.SetBoundRect(RectF(1, 2, 3, 4));
    CDrawObj p(&layer);
    ExpectRect(p.m_rcBound, 0, 0, 0, 0);
}

// The scale factor is held apart with the few settings that few figures have: a figure made for an
// owner takes the owner's, and a figure that never sets one other than 1 holds none of that room.
TEST(DrawObjConstruct, TheOwnersScaleFactorIsTakenAndTheDefaultHoldsNoExtraRoom) {
    CDrawObj plain;
    CDrawObj a(&plain);
    EXPECT_EQ(a.GetScaleFactor(), 1.0f);
    // The sign is dropped before the comparison, so -1 counts as the present factor 1. The call
    // then returns 0 and allocates nothing, which the null m_extras confirms.
    EXPECT_EQ(a.SetScaleFactor(-1), 0);  // the factor it has: nothing changes
    EXPECT_EQ(a.m_extras, nullptr);

    CDrawObj scaled;
    EXPECT_EQ(scaled.SetScaleFactor(-2.5f), 1);
    CDrawObj b(&scaled);
    // The owner was given -2.5 and holds 2.5. The figure has a value of its own from then on:
    // setting it back to 1 reports a change and leaves the owner at 2.5.
    EXPECT_EQ(b.GetScaleFactor(), 2.5f);
    EXPECT_EQ(b.SetScaleFactor(1), 1);
    EXPECT_EQ(b.GetScaleFactor(), 1.0f);
    EXPECT_EQ(scaled.GetScaleFactor(), 2.5f);
}

TEST(DrawObjClone, GuidFlagAndLockUnion) {
    CDrawObj layer;
    layer.m_nLockFlags = 0x801;
    TestShape src(&layer);
    src.SetBoundRect(RectF(10, 20, 30, 40));
    src.m_bPlaced = 1;
    src.m_nLockFlags = 0x104;
    src.m_fTension = 0.1f;
    src.m_clrFrame = Color(0x01020304);
    src.m_nFrameStyle = 3;
    src.Rotate(0.5);
    src.m_line.Edit().SetLineStyle(9);

    CDrawObj other;
    other.m_nLockFlags = 0x801;
    // Owner and source are given different tensions, 0.9 and 0.1, so the clone's value tells which
    // of the two it came from.
    other.m_fTension = 0.9f;
    std::unique_ptr<CDrawObj> fresh(src.Clone(&other, 0));
    std::unique_ptr<CDrawObj> same(src.Clone(&other, 1));
    ASSERT_TRUE(fresh && same);
    EXPECT_NE(fresh->m_guid, src.m_guid);
    EXPECT_EQ(same->m_guid, src.m_guid);
    EXPECT_EQ(fresh->m_pCanvas, &other);
    // The bits are joined with OR: 0x801 | 0x104 = 0x905. A clone can therefore gain locks from
    // its new owner but never loses one that the source had.
    EXPECT_EQ(fresh->m_nLockFlags, 0x905);  // the new owner's bits and the source's
    EXPECT_EQ(fresh->m_strTypeName, "Shape_Test");
    EXPECT_EQ(fresh->m_nObjectKind, 4);
    ExpectRect(fresh->m_rcBound, 10, 20, 30, 40);
    EXPECT_EQ(Elements(fresh->m_matTransform), Elements(src.m_matTransform));
    EXPECT_EQ(Elements(fresh->m_matRotate), Elements(src.m_matRotate));
    EXPECT_EQ(fresh->m_clrFrame.GetValue(), 0x01020304u);
    EXPECT_EQ(fresh->m_nFrameStyle, 3);
    EXPECT_EQ(fresh->m_line->GetLineStyle(), 9);
    EXPECT_EQ(fresh->m_fTension, 0.9f);  // not part of the common copy: the new owner's
    CDrawObj base;
    // The base class has no copy of its own to make and returns null, so code that clones through
    // a CDrawObj pointer must check the result.
    EXPECT_EQ(base.Clone(&other, 1), nullptr);
}

// --- common record --------------------------------------------------------------------------------

TEST(DrawObjRecord, LayoutIs152BytesAfterGuidThenRecords) {
    CDrawObj o;
    // Nearly every field gets a different number, so that two swapped fields, or one written at
    // the wrong offset, cannot pass unnoticed.
    o.m_bPlaced = 1;
    o.m_rcBound = RectF(1, 2, 3, 4);
    o.m_rcSaved = RectF(5, 6, 7, 8);
    o.m_rcReference = RectF(9, 10, 11, 12);
    o.m_ptRotateCenter = PointF(13, 14);
    o.m_fHandleSize = 2.5f;
    o.m_matTransform.SetElements(1, 2, 3, 4, 5, 6);
    o.m_bFillAdjusted = 1;
    o.m_rcLayout = RectF(15, 16, 17, 18);
    o.m_matRotate.SetElements(0, 1, -1, 0, 7, 8);
    o.m_bPrintable = 0;
    o.m_bVisible = 1;
    o.m_clrFrame = Color(0x11223344);
    o.m_clrFrameInner = Color(0xA1B2C3D4);
    const auto b = Store(o);

    // The identity is stored as text behind a length byte: 1 + 36 = 37 bytes, which is where the
    // fixed part begins.
    ASSERT_EQ(b[0], 36);
    const std::string text(b.begin() + 1, b.begin() + 37);
    // The text is parsed back and compared as a GUID, so the check does not depend on how the
    // letters of the text are written.
    EXPECT_EQ(MakeStringToUuid(text), o.m_guid);
    const size_t p = 37;
    EXPECT_EQ(IntAt(b, p + 0), 1);
    // These are 21 floats in a row: three rectangles (12), the rotation centre (2), the handle
    // size (1) and the world matrix (6). They fill offsets 4 to 87, so the next integer stands at
    // 4 + 21 * 4 = 88.
    const float rects[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2.5f, 1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < std::size(rects); ++i) EXPECT_EQ(FloatAt(b, p + 4 + 4 * i), rects[i]) << i;
    EXPECT_EQ(IntAt(b, p + 88), 1);
    // Ten more floats, the layout rectangle and the rotation matrix, run from 92 to 131 and put
    // the printable flag at 132.
    const float layout[] = {15, 16, 17, 18, 0, 1, -1, 0, 7, 8};
    for (size_t i = 0; i < std::size(layout); ++i) EXPECT_EQ(FloatAt(b, p + 92 + 4 * i), layout[i]) << i;
    EXPECT_EQ(IntAt(b, p + 132), 0);
    EXPECT_EQ(IntAt(b, p + 136), 1);
    // Colours are written byte by byte as alpha, red, green, blue, with the frame colour before
    // the inner one. A 32-bit integer stored on a little-endian machine would have the bytes the
    // other way round.
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + p + 140, b.begin() + p + 148),
              (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xA1, 0xB2, 0xC3, 0xD4}));
    EXPECT_EQ(IntAt(b, p + 148), 1);

    std::vector<uint8_t> records;
    // The order of the records is part of the format: fill, shadow, text, line. Changing it in
    // Serialize would make stored drawings unreadable.
    for (const auto& r : {StoreRecord(*o.m_fill), StoreRecord(*o.m_shadow), StoreRecord(*o.m_text), StoreRecord(*o.m_line)})
        records.insert(records.end(), r.begin(), r.end());
    // The size is asserted first, because the comparison that follows reads records.size() bytes
    // from the buffer and would run past the end of a shorter one.
    ASSERT_EQ(b.size(), p + 152 + records.size());
    EXPECT_TRUE(std::equal(records.begin(), records.end(), b.begin() + p + 152));
}

TEST(DrawObjRecord, LoadGivesStoredFieldsAndOwnerSettings) {
    CDrawObj src;
    src.m_bPlaced = 1;
    src.SetBoundRect(RectF(10, 20, 30, 40));
    src.m_bPlaced = 1;
    src.m_rcSaved = RectF(1, 1, 2, 2);
    src.m_ptRotateCenter = PointF(25, 40);
    src.m_fHandleSize = 6;
    // Turning the source gives both its world matrix and its rotation matrix values other than
    // identity, so the later comparisons can tell a loaded matrix from a default one.
    src.Rotate(0.3);
    src.m_bFillAdjusted = 1;
    src.m_rcLayout = RectF(3, 4, 5, 6);
    src.m_bPrintable = 0;
    src.m_bVisible = 0;
    src.m_clrFrame = Color(0x7F010203);
    src.m_clrFrameInner = Color(0x3F040506);
    // Lock flags, frame style and name are given values that must not reach the loaded object, as
    // the record has no place for them. The fill type and the text set after them do travel in
    // their records.
    src.m_nLockFlags = 0x13;
    src.m_nFrameStyle = 5;
    src.m_strTypeName = "my own name";
    src.m_fill.Edit().SetFillType(2);
    src.m_text.Edit().SetTextString("文字 text");
    const auto bytes = Store(src);

    CDrawObj loader;  // the group the loader creates the object in
    // The loader's own flags and frame style differ from the source's. They are taken when the
    // object is constructed, before a byte is read, and loading must leave them standing.
    loader.m_nLockFlags = 0x800;
    loader.m_nFrameStyle = 2;
    TestShape o(&loader);
    CArchive in(bytes);
    o.Serialize(in);
    // Loading must use up exactly the bytes that storing wrote. In a drawing the next item follows
    // directly, so one byte too many or too few would shift everything after it.
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(o.m_guid, src.m_guid);
    EXPECT_EQ(o.m_bPlaced, 1);
    ExpectRect(o.m_rcBound, 10, 20, 30, 40, 0);
    ExpectRect(o.m_rcSaved, 1, 1, 2, 2, 0);
    ExpectRect(o.m_rcReference, 10, 20, 30, 40, 0);
    EXPECT_EQ(o.m_ptRotateCenter, PointF(25, 40));
    EXPECT_EQ(o.m_fHandleSize, 6);
    EXPECT_EQ(Elements(o.m_matTransform), Elements(src.m_matTransform));
    EXPECT_EQ(Elements(o.m_matRotate), Elements(src.m_matRotate));
    EXPECT_EQ(o.m_bFillAdjusted, 1);
    ExpectRect(o.m_rcLayout, 3, 4, 5, 6, 0);
    EXPECT_EQ(o.m_bPrintable, 0);
    EXPECT_EQ(o.m_bVisible, 0);
    EXPECT_EQ(o.m_clrFrame.GetValue(), 0x7F010203u);
    EXPECT_EQ(o.m_clrFrameInner.GetValue(), 0x3F040506u);
    EXPECT_EQ(o.m_fill->GetFillType(), 2);
    EXPECT_EQ(o.m_text->GetTextString(), "文字 text");
    // Not in the record: from the owner and the class.
    EXPECT_EQ(o.m_nLockFlags, 0x800);
    EXPECT_EQ(o.m_nFrameStyle, 2);
    EXPECT_EQ(o.m_strTypeName, "Shape_Test");
}

TEST(DrawObjRecord, TruncatedRecordThrows) {
    CDrawObj src;
    auto bytes = Store(src);
    // The cut falls 100 bytes into the fixed part, after two of the four layout floats (92 to
    // 107). The archive has to report the missing bytes by throwing; otherwise the object would go
    // on with half a rectangle.
    bytes.resize(37 + 100);
    CDrawObj o;
    CArchive in(bytes);
    EXPECT_THROW(o.Serialize(in), CArchiveException);
}

TEST(DrawObjRecord, LineColourSurvivesStoreAndLoad) {
    CDrawObj layer;
    struct Case {
        // The input has red in the lowest byte (0x00BBGGRR), whereas the expected value is ARGB.
        // So 0x123456 means red 0x56, green 0x34, blue 0x12, and with alpha 0 becomes 0x00563412.
        uint32_t colorRef;
        int alpha;  // -1: no alpha change
        uint32_t expected;
    } cases[] = {
        {0x0000FF, -1, 0xFFFF0000},  // pure red, the default alpha kept
        {0x00FF00, 0x40, 0x4000FF00},
        {0x123456, 0x00, 0x00563412},
    };
    for (const Case& c : cases) {
        CDrawObj src(&layer);
        src.SetLineColor(c.colorRef);
        // The alpha is set after the colour. The colour setter keeps the alpha it finds, so the
        // first case, which skips this step, still ends with 0xFF.
        if (c.alpha >= 0) src.SetLineAlpha(uint8_t(c.alpha));
        EXPECT_EQ(src.m_line->GetLineColor().GetValue(), c.expected);
        const auto bytes = Store(src);

        CDrawObj o(&layer);  // the layer's line colour is the default black
        CArchive in(bytes);
        o.Serialize(in);
        EXPECT_EQ(o.m_line->GetLineColor().GetValue(), c.expected);
        // Drawn by the line's brush as that solid colour.
        EXPECT_EQ(o.m_line->GetUsedType(), 0);
        // Both conditions count for a plain line: used type 0 lets the brush paint it, and brush
        // type 1 makes that paint one solid colour. Only then does the brush's colour stand for
        // the line's.
        EXPECT_EQ(o.m_line->m_Brush.GetFillType(), 1);
        EXPECT_EQ(o.m_line->m_Brush.GetFillColor().GetValue(), c.expected);
    }
}

TEST(DrawObjRecord, LoadedLineWithOtherPaintKeepsOwnerColour) {
    CDrawObj src;
    src.m_line.Edit().SetUsedType(0);
    src.m_line.Edit().m_Brush.SetFillType(54);  // a gradient: the colour is not the brush's
    // Green is a decoy: it is in the stored brush, but with fill type 54 it must not be taken as
    // the line colour.
    src.m_line.Edit().m_Brush.SetFillColor(Color(0xFF00FF00));
    const auto bytes = Store(src);
    CDrawObj layer;
    layer.m_line.Edit().SetLineColor(Color(0xFF123456));
    CDrawObj o(&layer);
    CArchive in(bytes);
    o.Serialize(in);
    // Since the loaded brush is not solid, the colour the object took from its owner at
    // construction stays in place.
    EXPECT_EQ(o.m_line->GetLineColor().GetValue(), 0xFF123456u);
}

// --- handles --------------------------------------------------------------------------------------

TEST(DrawObjHandles, PositionsUnrotatedAndMapped) {
    auto o = Placed(RectF(0, 0, 100, 50));
    // Handles are numbered from 1, clockwise from the top-left corner: odd numbers up to 7 are
    // corners, even ones up to 8 are edge middles. Number 9 is the rotation centre and 10 the
    // rotate handle, 20 above the top edge.
    const PointF expected[] = {{0, 0},   {50, 0},  {100, 0}, {100, 25}, {100, 50},
                               {50, 50}, {0, 50},  {0, 25},  {50, 25},  {50, -20}};
    EXPECT_EQ(o->GetHandleCount(0), 10);
    for (int n = 1; n <= 10; ++n) ExpectNear(o->GetHandle(n, 0), expected[n - 1]);
    // Numbers outside 1 to 10 give the origin and no error. A caller can't tell that from a real
    // handle at (0, 0), so it must check the number itself.
    EXPECT_EQ(o->GetHandle(0, 0), PointF(0, 0));
    EXPECT_EQ(o->GetHandle(11, 0), PointF(0, 0));
    ExpectNear(o->GetRotateHandlePos(), PointF(50, -20));

    // Bounds grown to twice the reference frame: handles keep their relative places.
    o->m_rcBound = RectF(10, 10, 200, 100);
    // The point is found in the reference frame and carried over to the bounds: (100, 25) of 100 x
    // 50 becomes (10 + 200, 10 + 50) = (210, 60).
    ExpectNear(o->GetHandle(4, 0), PointF(210, 60));
    ExpectNear(o->GetHandle(9, 0), PointF(110, 60));
    // The rotate handle keeps its distance of 20 instead of growing with the bounds: the new top
    // is at 10, so it stands at -10, where plain scaling would give -30.
    ExpectNear(o->GetHandle(10, 0), PointF(110, -10));
    // Under a world translation.
    o->m_matTransform.Translate(5, 7);
    ExpectNear(o->GetHandle(1, 0), PointF(15, 17));
    // The square is centred on the mapped handle and reaches the handle size, 3, to each side: (15
    // - 3, 17 - 3) with a side of 6.
    ExpectRect(o->GetHandleRect(1, 0), 12, 14, 6, 6);
}

TEST(DrawObjHandles, RotatedHandlesFollowTheWorldMatrix) {
    auto o = Placed(RectF(0, 0, 100, 50));
    o->Rotate(3.141592653589793 / 2);
    // A quarter turn clockwise about (50, 25): the top-left corner goes to (75, -25).
    ExpectNear(o->GetHandle(1, 0), PointF(75, -25));
    ExpectNear(o->GetHandle(9, 0), PointF(50, 25));
    // Seen from the centre the rotate handle is at (0, -45). With y pointing down, a quarter turn
    // makes that (45, 0), which is (95, 25) in world coordinates.
    ExpectNear(o->GetHandle(10, 0), PointF(95, 25));
    EXPECT_NEAR(o->GetPointAngle(), 90, 1e-3);
    // With a nonzero second argument HitTest looks for handles and returns the number of the one
    // hit; with 0 it tests the body and returns 1 or 0.
    EXPECT_EQ(o->HitTest(PointF(75, -25), 1), 1);
    EXPECT_EQ(o->HitTest(PointF(95, 24), 1), 10);
}

TEST(DrawObjHandles, CreatingDragLaysOutBounds) {
    // Ctrl makes no difference to the bounds while a figure is being created. It only changes how
    // far the rotate handle stands off.
    for (unsigned keys : {0u, kKeyControl}) {
        CDrawObj o;
        o.SetBoundRect(RectF(100, 100, 1, 1));
        EXPECT_EQ(o.MoveHandleToWithKeys(7, PointF(60, 80), 0, keys), 1);  // handle number ignored
        // The start point stays the origin and the size becomes the signed difference: 60 - 100 =
        // -40 and 80 - 100 = -20. The rectangle is not normalised here, so code that reads the
        // bounds must cope with negative sizes.
        ExpectRect(o.m_rcBound, 100, 100, -40, -20);
        // All four rectangles move together during creation. The reference frame in particular
        // must equal the bounds at the end, since later handle positions are scaled from one to
        // the other.
        ExpectRect(o.m_rcReference, 100, 100, -40, -20);
        ExpectRect(o.m_rcSaved, 100, 100, -40, -20);
        ExpectRect(o.m_rcLayout, 100, 100, -40, -20);
        EXPECT_EQ(o.m_ptRotateCenter, PointF(80, 90));
        // The offset is taken from the start point's y, 100, not from the upper edge at 80: 100 -
        // 6 = 94, or 100 - 7.5 = 92.5 with Ctrl.
        EXPECT_EQ(o.m_ptRotateHandle, PointF(80, 100 - (keys ? 2.5f : 2.0f) * 3));
        // The negative rectangle is normalised for the body test.
        EXPECT_EQ(o.HitTest(PointF(70, 95), 0), 1);
        EXPECT_EQ(o.HitTest(PointF(110, 95), 0), 0);
    }
}

TEST(DrawObjHandles, PlacedDragsOneSidedAndSymmetric) {
    struct Case {
        int n;
        RectF plain;  // after the drag to (110, 70) without Ctrl
        // Ctrl mirrors the dragged side about the centre (50, 25). For handle 4 the right edge
        // goes to 110, so the left one goes to 2 * 50 - 110 = -10 and the width is 120. Without
        // Ctrl the opposite side stays put. Numbers with no handle behind them act like handle 1.
        RectF ctrl;   // with Ctrl
    } cases[] = {
        {1, {110, 70, -10, -20}, {110, 70, -120, -90}},
        {2, {0, 70, 100, -20}, {0, 70, 100, -90}},
        {3, {0, 70, 110, -20}, {-10, 70, 120, -90}},
        {4, {0, 0, 110, 50}, {-10, 0, 120, 50}},
        {5, {0, 0, 110, 70}, {-10, -20, 120, 90}},
        {6, {0, 0, 100, 70}, {0, -20, 100, 90}},
        {7, {110, 0, -10, 70}, {110, -20, -120, 90}},
        {8, {110, 0, -10, 50}, {110, 0, -120, 50}},
        {0, {110, 70, -10, -20}, {110, 70, -120, -90}},
        {11, {110, 70, -10, -20}, {110, 70, -120, -90}},
    };
    for (const Case& c : cases) {
        auto a = Placed(RectF(0, 0, 100, 50));
        EXPECT_EQ(a->MoveHandleTo(c.n, PointF(110, 70), 0), 1) << c.n;
        ExpectRect(a->m_rcBound, c.plain.X, c.plain.Y, c.plain.Width, c.plain.Height);
        // Only the bounds change when a placed object is dragged. The ratio of bounds to reference
        // frame is the scaling applied to handles, so moving both would lose the resize.
        ExpectRect(a->m_rcReference, 0, 0, 100, 50);  // the reference frame stays
        auto b = Placed(RectF(0, 0, 100, 50));
        EXPECT_EQ(b->MoveHandleToWithKeys(c.n, PointF(110, 70), 0, kKeyControl), 1) << c.n;
        ExpectRect(b->m_rcBound, c.ctrl.X, c.ctrl.Y, c.ctrl.Width, c.ctrl.Height);
        auto d = Placed(RectF(0, 0, 100, 50));
        EXPECT_EQ(d->MoveHandleToWithKeys(c.n, PointF(110, 70), 0, kKeyShift), 1);
        // Shift has no effect on the bounds at this level: the result equals the plain drag.
        EXPECT_TRUE(d->m_rcBound.Equals(a->m_rcBound));
    }
    // A drag that lands on the current bounds changes nothing.
    auto o = Placed(RectF(0, 0, 100, 50));
    // The return value tells whether the bounds changed, so a drag back onto the present corner
    // reports 0.
    EXPECT_EQ(o->MoveHandleTo(5, PointF(100, 50), 0), 0);
}

TEST(DrawObjHandles, PlacedDragMapsThroughTheWorldMatrix) {
    auto o = Placed(RectF(0, 0, 100, 50));
    o->m_matTransform.Scale(2, 2);
    // Appending puts the translation after the scaling, so a point maps to 2p + 10. Prepending
    // would double the shift to 20.
    o->m_matTransform.Translate(10, 10, Gdiplus::MatrixOrderAppend);
    EXPECT_EQ(o->MoveHandleTo(5, PointF(250, 110), 0), 1);
    // The target goes through the inverse matrix first: (250 - 10) / 2 = 120 and (110 - 10) / 2 =
    // 50. Bounds are kept in the object's own coordinates, not in world ones.
    ExpectRect(o->m_rcBound, 0, 0, 120, 50);
}

TEST(DrawObjHandles, RotationCentreAndHandleDrags) {
    for (unsigned keys : {0u, kKeyControl}) {
        auto o = Placed(RectF(0, 0, 100, 50));
        o->m_rcBound = RectF(0, 0, 200, 100);  // bounds twice the reference frame
        // The centre is stored in reference coordinates, so the target is scaled back from bounds
        // of twice the size: (40, 20) becomes (20, 10). The result 0 means only that the bounds
        // are unchanged, although the centre did move.
        EXPECT_EQ(o->MoveHandleToWithKeys(9, PointF(40, 20), 0, keys), 0);
        EXPECT_EQ(o->m_ptRotateCenter, PointF(20, 10));
        // Moving the centre carries the rotate handle's x along with it, so the handle stays in
        // line with the centre.
        EXPECT_EQ(o->m_ptRotateHandle.X, 20);
        EXPECT_EQ(o->MoveHandleToWithKeys(10, PointF(60, -30), 0, keys), 0);
        EXPECT_EQ(o->m_ptRotateHandle, PointF(30, -15));
        ExpectRect(o->m_rcBound, 0, 0, 200, 100);
    }
}

TEST(DrawObjHandles, CursorsBySector) {
    using S = CursorSlot::System;
    // Cursors change every 45 degrees, with the limits halfway between: 22.5 already belongs to
    // the next sector and 337.5 wraps to the first. A two-headed arrow looks the same after half a
    // turn, so 247.5 gives the same row as 90.
    struct Case {
        double degrees;
        S h1, h2, h4;
    } cases[] = {
        {0, S::SizeNWSE, S::SizeNS, S::SizeWE},      {22.4, S::SizeNWSE, S::SizeNS, S::SizeWE},
        {22.5, S::SizeNS, S::SizeNESW, S::SizeNWSE}, {90, S::SizeNESW, S::SizeWE, S::SizeNS},
        {247.5, S::SizeNESW, S::SizeWE, S::SizeNS},  {337.4, S::SizeWE, S::SizeNWSE, S::SizeNESW},
        {337.5, S::SizeNWSE, S::SizeNS, S::SizeWE},
    };
    for (const Case& c : cases) {
        auto o = Placed(RectF(0, 0, 100, 50));
        // SetRotation takes degrees and an absolute angle, whereas Rotate takes radians and adds
        // to the present one.
        o->SetRotation(c.degrees);
        EXPECT_EQ(o->GetHandleCursor(1, 0), CursorSlot::Sys(c.h1)) << c.degrees;
        // Opposite handles share a cursor, so handle 5 is checked against the same value as handle
        // 1.
        EXPECT_EQ(o->GetHandleCursor(5, 0), CursorSlot::Sys(c.h1)) << c.degrees;
        EXPECT_EQ(o->GetHandleCursor(2, 0), CursorSlot::Sys(c.h2)) << c.degrees;
        EXPECT_EQ(o->GetHandleCursor(8, 0), CursorSlot::Sys(c.h4)) << c.degrees;
    }
    auto o = Placed(RectF(0, 0, 100, 50));
    // The centre and the rotate handle use the program's own cursor table. Numbers with no handle
    // behind them fall back to the system cross.
    EXPECT_EQ(o->GetHandleCursor(9, 0), CursorSlot::Table(12));
    EXPECT_EQ(o->GetHandleCursor(10, 0), CursorSlot::Table(11));
    EXPECT_EQ(o->GetHandleCursor(0, 0), CursorSlot::Sys(S::Cross));
    EXPECT_EQ(o->GetHandleCursor(11, 0), CursorSlot::Sys(S::Cross));
}

// --- transforms -----------------------------------------------------------------------------------

TEST(DrawObjTransform, RotateRotateAtSetRotationAndLock) {
    const double quarter = 3.141592653589793 / 2;
    auto o = Placed(RectF(0, 0, 100, 50));
    o->Rotate(quarter);
    EXPECT_NEAR(o->m_dAngle, quarter, 1e-12);
    EXPECT_NEAR(o->GetPointAngle(), 90, 1e-3);
    ExpectNear(o->GetRotateCenter(), PointF(50, 25));
    // The rotation matrix turned with the world matrix.
    PointF v(1, 0);
    // TransformVectors leaves out the translation, so only the turning part is checked: (1, 0)
    // goes to (0, 1), clockwise with y pointing down.
    o->m_matRotate.TransformVectors(&v);
    ExpectNear(v, PointF(0, 1));

    // The object stands at 90 degrees here, and the call must turn it back to 30, not on to 120.
    // The angle field stays in radians.
    o->SetRotation(30);
    EXPECT_NEAR(o->GetPointAngle(), 30, 1e-3);
    EXPECT_NEAR(o->m_dAngle, 30 * 0.017453292519943295, 1e-9);
    o->SetRotation(30);  // the same angle again: world and fill frame stay
    EXPECT_NEAR(o->GetPointAngle(), 30, 1e-3);
    PointF w(1, 0);
    o->m_matRotate.TransformVectors(&w);
    // The fill frame must have turned by the same difference as the world matrix, and the repeated
    // call must not have added another 30 degrees to it.
    ExpectNear(w, PointF(std::cos(30 * 0.017453292519943295), std::sin(30 * 0.017453292519943295)));

    // RotateAt turns the world matrix only, about the given point.
    auto a = Placed(RectF(0, 0, 100, 50));
    a->RotateAt(quarter, 0, 0);
    // About the origin a quarter turn sends (x, y) to (-y, x), so the corner (100, 50) lands on
    // (-50, 100).
    ExpectNear(a->GetHandle(5, 0), PointF(-50, 100));
    EXPECT_EQ(a->m_dAngle, 0);
    EXPECT_TRUE(a->m_matRotate.IsIdentity());

    // Lock bit 0x100: Rotate and SetRotation do nothing, RotateAt still turns.
    auto l = Placed(RectF(0, 0, 100, 50));
    l->AddLockFlags(LOCK_ROTATE);
    l->Rotate(quarter);
    l->SetRotation(45);
    EXPECT_TRUE(l->m_matTransform.IsIdentity());
    EXPECT_TRUE(l->m_matRotate.IsIdentity());
    EXPECT_EQ(l->m_dAngle, 0);
    // The lock is checked by Rotate and SetRotation, not here. A caller of RotateAt that wants to
    // respect the lock has to test the flag itself.
    l->RotateAt(quarter, 50, 25);
    EXPECT_NEAR(l->GetPointAngle(), 90, 1e-3);
}

TEST(DrawObjTransform, ScaleShadowTransformAndSkew) {
    auto o = Placed(RectF(0, 0, 100, 50));
    o->Scale(2.0, 3.0);
    o->Scale(0.5f, 1.0f);
    // The factors multiply up: 2 * 0.5 = 1 and 3 * 1 = 3. All of them are exact in binary, so the
    // elements can be compared without a tolerance.
    EXPECT_EQ(Elements(o->m_matTransform), (std::vector<float>{1, 0, 0, 3, 0, 0}));

    // The rotation matrix is turned first so that its reset can be seen: setting the shadow
    // transform also puts it back to identity.
    o->m_matRotate.Rotate(10);
    o->SetShadowTransform(Gdiplus::Matrix(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(o->m_matRotate.IsIdentity());
    EXPECT_EQ(Elements(o->m_matShadow), (std::vector<float>{1, 2, 3, 4, 5, 6}));

    // Shear preview about the origin (0, 0): press at (100, 0), drag to (100, 30), horizontal handle.
    auto s = Placed(RectF(0, 0, 100, 50));
    // The arguments are anchor, press, target, handle bits and keys. The pressed point has to land
    // on the target: x is stretched by 150 / 100 = 1.5 and y rises by 0.3 for each unit of x.
    s->SetShadowSkew(PointF(0, 0), PointF(100, 0), PointF(150, 30), 4, 0);
    PointF p(100, 0);
    s->m_matShadow.TransformPoints(&p);
    ExpectNear(p, PointF(150, 30));
    s->SetShadowSkew(PointF(0, 0), PointF(100, 0), PointF(150, 30), 4, kKeyShift);  // no scale
    PointF q(100, 0);
    s->m_matShadow.TransformPoints(&q);
    // Without the stretch x stays 100 and only the slope towards the target is kept: 30 / 150 =
    // 0.2, which lifts the point by 20. The preview is worked out afresh and not added to the one
    // before.
    ExpectNear(q, PointF(100, 20));
    // Vertical handle (bit 2): shear across y.
    s->SetShadowSkew(PointF(0, 0), PointF(0, 50), PointF(20, 100), 2, 0);
    PointF r(0, 50);
    s->m_matShadow.TransformPoints(&r);
    ExpectNear(r, PointF(20, 100));
}

// The dragged edge never reaches the opposite one: a target on the anchor's line, or less than a unit
// from it, is taken one unit from it (on its own side, on the press's side when it lies on the line),
// so the figure can be undone afterwards; squashed to one unit already, it stays so. Without the scale
// (Shift) the dragged edge keeps its distance and nothing is moved off the line: a target on it shears
// nothing. A shear the figure could not be undone with is not taken (the preview before stays), and
// a figure squashed flat is not sheared.
TEST(DrawObjTransform, ShearPreviewStopsOneUnitShortOfTheOppositeEdge) {
    using Gdiplus::Matrix;
    const struct {
        const char* name;
        RectF bounds;
        Matrix world;
        PointF o, a, b;  // anchor, press, target (world)
        unsigned mode;
        // For a target on the anchor's line at y 60 with the press above it, the landing point is
        // (50, 59). In the last Shift case the slope 30 / 30 is applied over the full height of
        // 60, which moves x from 50 to 110.
        PointF pressLands;  // where the pressed point goes
        unsigned keys;
    } cases[] = {
        {"top edge onto the bottom one", {0, 0, 100, 60}, Matrix(), {50, 60}, {50, 0}, {50, 60}, 2, {50, 59}, 0},
        {"onto it, to the side", {0, 0, 100, 60}, Matrix(), {50, 60}, {50, 0}, {80, 60}, 2, {80, 59}, 0},
        {"bottom edge a fraction past the top one", {0, 0, 100, 60}, Matrix(), {50, 0}, {50, 60}, {50, -0.25f}, 2,
         {50, -1}, 0},
        {"right edge onto the left one", {0, 0, 100, 60}, Matrix(), {0, 30}, {100, 30}, {0, 30}, 4, {1, 30}, 0},
        {"turned a quarter: its top edge onto its bottom one", {0, 0, 100, 60}, Matrix(0, 1, -1, 0, 60, 0),
         {0, 50}, {60, 50}, {0, 50}, 2, {1, 50}, 0},
        {"one unit thin already, onto the bottom edge again", {0, 0, 100, 60}, Matrix(1, 0, 0, 1 / 60.0f, 0, 59),
         {50, 60}, {50, 59}, {50, 60}, 2, {50, 59}, 0},
        {"Shift: onto the bottom edge, to the side", {0, 0, 100, 60}, Matrix(), {50, 60}, {50, 0}, {80, 60}, 2,
         {50, 0}, kKeyShift},
        {"Shift: half way down, to the side", {0, 0, 100, 60}, Matrix(), {50, 60}, {50, 0}, {80, 30}, 2, {110, 0},
         kKeyShift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Placed(c.bounds);
        s->m_matTransform = c.world;
        s->SetShadowSkew(c.o, c.a, c.b, c.mode, c.keys);
        Matrix folded = s->m_matTransform;
        // Prepending applies the preview in the object's own coordinates before the world matrix.
        // The test folds the two in this order to see where the finished shear would put the
        // figure.
        folded.Multiply(&s->m_matShadow, Gdiplus::MatrixOrderPrepend);
        EXPECT_TRUE(GeometryLimits::Invertible(folded));
        PointF p = c.a;
        // The press is given in world coordinates and must go back to the object's own before the
        // folded matrix is applied. The call changes the point in place and returns false if the
        // matrix has no usable inverse, hence the assertion.
        ASSERT_TRUE(s->InverseTransformPoint(p));
        folded.TransformPoints(&p);
        ExpectNear(p, c.pressLands);
    }

    // A frame a billion units tall squashed to one unit: the figure could not be undone within the
    // limits, and the preview taken before stays.
    auto tall = Placed(RectF(0, 0, 10, 1e9f));
    // This first shear moves the top by 20 units sideways and leaves the height alone, so it is
    // accepted and gives a preview to keep.
    tall->SetShadowSkew(PointF(5, 1e9f), PointF(5, 0), PointF(25, 0), 2, 0);
    const std::vector<float> before = Elements(tall->m_matShadow);
    // The preview must differ from identity, otherwise the comparison after the refused shear
    // would not prove that the earlier one was kept.
    EXPECT_FALSE(tall->m_matShadow.IsIdentity());
    tall->SetShadowSkew(PointF(5, 1e9f), PointF(5, 0), PointF(25, 1e9f), 2, 0);
    EXPECT_EQ(Elements(tall->m_matShadow), before);

    // Squashed flat, nothing is sheared.
    auto flat = Placed(RectF(0, 0, 100, 60));
    // With a y scale of 0 every point falls on y = 60, so there is no distance between the edges
    // to shear over and the matrix has no inverse.
    flat->m_matTransform = Matrix(1, 0, 0, 0, 0, 60);
    flat->SetShadowSkew(PointF(50, 60), PointF(50, 60), PointF(80, 20), 2, 0);
    EXPECT_TRUE(flat->m_matShadow.IsIdentity());
}

// --- bounds, moves, hit tests ----------------------------------------------------------------------

TEST(DrawObjBounds, WorldShadowAndDrawBounds) {
    auto o = Placed(RectF(100, 100, -50, -20));  // normalised: (50, 80, 50, 20)
    ExpectRect(o->GetWorldBounds(), 50, 80, 50, 20);
    o->m_line.Edit().SetLineWidth(4);
    // Both arrow sizes are set to 0 so that the growth comes from the line alone: 5.5 to the left
    // and right, 4.5 above and below for width 4.
    o->m_line.Edit().SetLineStartArrowSize(0);
    o->m_line.Edit().SetLineEndArrowSize(0);
    ExpectRect(o->GetDrawBounds(), 50 - 5.5f, 80 - 4.5f, 50 + 11, 20 + 9);

    // The shadow rectangle counts only while the shadow has a style.
    o->m_rcShadow = RectF(40, 80, 10, 40);
    ExpectRect(o->GetShadowBounds(), 50, 80, 50, 20);
    o->m_shadow.Edit().SetShadowStyle(1);
    // The result is the union of body and shadow: x from 40 to 100 and y from 80 to 120, so (40,
    // 80, 60, 40).
    ExpectRect(o->GetShadowBounds(), 40, 80, 60, 40);

    // An arrow cap reaches as far as it is drawn: width 4, size 2, style 28 (29 pen widths long).
    auto a = Placed(RectF(0, 0, 100, 0));
    a->m_line.Edit().SetLineWidth(4);
    a->SetEndArrow(28, 2);
    a->SetStartArrow(0, 0);
    const RectF d = a->GetDrawBounds();
    // The reach is 4 * 2 * 29 = 232 and is allowed for on all sides, also across the line. The
    // checks are one-sided because the bounds may include a further margin; what they may not do
    // is cut the cap off.
    EXPECT_LE(d.X, -4 * 2 * 29);
    EXPECT_GE(d.GetRight(), 100 + 4 * 2 * 29);
    EXPECT_LE(d.Y, -4 * 2 * 29);
    EXPECT_GE(d.GetBottom(), 4 * 2 * 29);
}

TEST(DrawObjBounds, MoveToMoveByOffset) {
    auto o = Placed(RectF(0, 0, 100, 50));
    EXPECT_EQ(o->MoveTo(RectF(0, 0, 100, 50)), 0);
    EXPECT_EQ(o->MoveTo(RectF(10, 10, 80, 40)), 1);
    // As long as the fill frame has not been adjusted, it simply takes the new bounds.
    ExpectRect(o->m_rcLayout, 10, 10, 80, 40);

    // An adjusted fill frame keeps its size and follows the centre.
    o->m_bFillAdjusted = 1;
    o->m_rcLayout = RectF(0, 0, 20, 20);
    EXPECT_EQ(o->MoveTo(RectF(10, 10, 120, 60)), 1);
    // The centre goes from (50, 30) to (70, 40), so the frame moves by (20, 10) and stays 20 x 20.
    ExpectRect(o->m_rcLayout, 20, 10, 20, 20);

    auto m = Placed(RectF(0, 0, 100, 50));
    m->m_matTransform.Scale(2, 2);
    m->MoveBy(10, 20);
    // MoveBy takes a world distance. Under a scale of 2 the bounds move by half of it, (5, 10),
    // whereas the layout rectangle moves by the full (10, 20).
    ExpectRect(m->m_rcBound, 5, 10, 100, 50);
    ExpectRect(m->m_rcLayout, 10, 20, 100, 50);
    // Offset adds its values to both rectangles as they are, without going through the matrix.
    m->Offset(1, 1);
    ExpectRect(m->m_rcBound, 6, 11, 100, 50);
    ExpectRect(m->m_rcLayout, 11, 21, 100, 50);

    const auto pts = Placed(RectF(0, 0, 10, 10))->GetOutlinePoints();
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts[2], PointF(10, 10));
}

TEST(DrawObjHitTest, BodyLoosePickVertexBand) {
    auto o = Placed(RectF(0, 0, 100, 50));
    EXPECT_EQ(o->HitTest(PointF(-2.9f, 10), 0), 1);  // within the handle size
    EXPECT_EQ(o->HitTest(PointF(-3.1f, 10), 0), 0);
    EXPECT_EQ(o->HitTest(PointF(102, 52), 5), 5);
    EXPECT_EQ(o->HitTest(PointF(50, 25), 5), 9);
    // The loose test has a margin of 10 and the limit itself is outside: -9.9 hits, but a point
    // exactly 10 beyond the right edge does not.
    EXPECT_EQ(o->HitTestLoose(PointF(-9.9f, -9.9f), 0), 1);
    EXPECT_EQ(o->HitTestLoose(PointF(110, 25), 0), 0);
    EXPECT_EQ(o->HitTestPick(PointF(-3.9f, 0), 0), 1);  // 6 x 0.5 + 1
    EXPECT_EQ(o->HitTestPick(PointF(-4.1f, 0), 0), 0);
    // With a second argument of 1 the pick test reports a hit wherever the point is, so callers
    // that want the distance checked must pass 0.
    EXPECT_EQ(o->HitTestPick(PointF(1000, 1000), 1), 1);
    EXPECT_EQ(o->HitTestOutline(PointF(0, 0), 0), 0);

    PointF p(12, 12);
    // An object without vertices answers -1 and leaves the point alone. Zero would not do as a
    // mark for "none" if callers look for a vertex number.
    EXPECT_EQ(o->HitTestVertex(p), -1);
    EXPECT_EQ(p, PointF(12, 12));
    VertexShape v;
    PointF q(55, 17);
    // On a hit the point is snapped to the vertex and its number is returned. The reach is a
    // square, not a circle: (5, 7) away hits although that is about 8.6 units, while (8, 0)
    // misses.
    EXPECT_EQ(v.HitTestVertex(q), 2);
    EXPECT_EQ(q, PointF(50, 10));
    PointF r(58, 10);
    EXPECT_EQ(v.HitTestVertex(r), -1);

    // The reversed rectangle is normalised first, to (-10, -10, 120, 70). A selection frame may be
    // drawn in any direction, so its width and height can be negative.
    EXPECT_EQ(o->IntersectsRect(RectF(110, 60, -120, -70)), 1);  // encloses, given reversed
    EXPECT_EQ(o->IntersectsRect(RectF(90, 40, 50, 50)), 1);
    EXPECT_EQ(o->IntersectsRect(RectF(100, 0, 50, 50)), 0);  // touches an edge only
    EXPECT_EQ(o->IntersectsRect(RectF(200, 0, 50, 50)), 0);
}

TEST(DrawObjHitTest, NearSegmentAndCrossing) {
    CDrawObj o;
    struct Case {
        PointF a, b, p;
        // The reach is not simply half the width: width 1 still accepts 0.9 and refuses 1.1, so
        // thin lines can be hit. Width 6 accepts 2.9 from the line but not a point 4 beyond its
        // end.
        int width;
        int near;
    } cases[] = {
        {{0, 0}, {100, 0}, {50, 0.9f}, 1, 1},
        {{0, 0}, {100, 0}, {50, 1.1f}, 1, 0},
        {{0, 0}, {100, 0}, {50, 2.9f}, 6, 1},
        {{0, 0}, {100, 0}, {104, 0}, 6, 0},    // beyond the end
        {{0, 0}, {0, 100}, {0.5f, 50}, 1, 1},  // vertical: both coordinates count
        {{0, 0}, {0, 100}, {0.5f, 150}, 1, 0},
        {{0, 0}, {100, 100}, {50, 51}, 2, 1},
        {{0, 0}, {100, 100}, {150, 150}, 2, 0},  // on the line, past the segment
    };
    for (const Case& c : cases)
        EXPECT_EQ(o.IsNearSegment(c.a, c.b, c.p, c.width), c.near) << c.p.X << "," << c.p.Y;

    auto x = o.SegmentsIntersect(PointF(0, 0), PointF(10, 10), PointF(0, 10), PointF(10, 0));
    ASSERT_TRUE(x);
    ExpectNear(*x, PointF(5, 5));
    // The lines would meet at (5, 5), but the first segment ends at (4, 4), so there is no
    // crossing.
    EXPECT_FALSE(o.SegmentsIntersect(PointF(0, 0), PointF(4, 4), PointF(0, 10), PointF(10, 0)));
    EXPECT_FALSE(o.SegmentsIntersect(PointF(0, 0), PointF(10, 0), PointF(0, 1), PointF(10, 1)));
    // Overlapping segments share a whole stretch and not one point, so nothing is returned.
    // Segments on one line that meet only at an end do give that end.
    EXPECT_FALSE(o.SegmentsIntersect(PointF(0, 0), PointF(10, 0), PointF(5, 0), PointF(15, 0)));
    auto end = o.SegmentsIntersect(PointF(0, 0), PointF(10, 0), PointF(10, 0), PointF(20, 0));
    ASSERT_TRUE(end);
    EXPECT_EQ(*end, PointF(10, 0));
}

// --- attributes -----------------------------------------------------------------------------------

TEST(DrawObjAttributes, ColourSettersKeepAlphaAndAlphasTruncate) {
    CDrawObj o;
    o.m_fill.Edit().m_Brush.SetFillColor(Color(128, 1, 2, 3));
    o.SetFillColor(0x0000FF);  // pure red
    EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetValue(), 0x80FF0000u);
    o.m_fill.Edit().m_Brush.SetFillColor(Color(128, 255, 128, 0));
    // Reading turns the order round again and drops the alpha: red 0xFF goes to the lowest byte
    // and green 0x80 to the middle one, giving 0x0080FF.
    EXPECT_EQ(o.GetFillColorRef(), 0x0080FFu);

    struct Case {
        float in;
        // The float is cut to a whole number and only its low byte is kept: 300 - 256 = 44, 256
        // gives 0 and -1 gives 255. There is no clamping, so a caller that wants limits must apply
        // them beforehand.
        uint8_t alpha;
    } alphas[] = {{127.9f, 127}, {300, 44}, {256, 0}, {255, 255}, {-1, 255}, {0.5f, 0}};
    for (const Case& c : alphas) {
        o.SetFillAlpha(c.in);
        EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetA(), c.alpha) << c.in;
        EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetValue() & 0xFFFFFF, 0xFF8000u);
        o.SetShadowPatternAlpha(c.in);
        EXPECT_EQ(o.m_shadow->m_Brush.GetPatternColor().GetA(), c.alpha);
    }
    o.m_text.Edit().SetTextBlockColor(Color(0x20000000));
    o.SetTextBlockColor(0x332211);
    EXPECT_EQ(o.m_text->GetTextBlockColor().GetValue(), 0x20112233u);
    o.SetTextAlpha(0x40);
    EXPECT_EQ(o.m_text->GetTextColor().GetValue(), 0x40000000u);
    o.SetColorAlpha(0x10);
    // SetColorAlpha acts on the frame colour: the default magenta stays and only its top byte
    // changes from 0xC8 to 0x10.
    EXPECT_EQ(o.m_clrFrame.GetValue(), 0x10FF00FFu);
}

TEST(DrawObjAttributes, RecordSettersAndSmallState) {
    CDrawObj o;
    EXPECT_EQ(o.HasFill(), 0);
    // There are two types here: that of the brush and that of the fill, which says what paints the
    // figure. HasFill looks at the second, so choosing a brush kind does not fill the figure.
    o.SetFillType(1);  // the brush kind only: still unfilled
    EXPECT_EQ(o.HasFill(), 0);
    BrushStruct b;
    b.SetFillType(3);
    o.SetBrush(b);
    // Each setter also makes its own part the active one: 0 for the brush, 2 for the custom fill,
    // 1 for the texture, the last even when the bitmap is null.
    EXPECT_EQ(o.m_fill->GetFillType(), 0);
    EXPECT_EQ(o.HasFill(), 1);
    o.SetCustom(CustomStruct());
    EXPECT_EQ(o.m_fill->GetFillType(), 2);
    o.SetTextureBitmap(nullptr);
    EXPECT_EQ(o.m_fill->GetFillType(), 1);
    EXPECT_EQ(o.SetScaleFactor(-2), 1);
    EXPECT_EQ(o.GetScaleFactor(), 2);
    EXPECT_EQ(o.SetScaleFactor(2), 0);
    o.AddLockFlags(0);
    EXPECT_EQ(o.m_nLockFlags, 0x800);
    o.AddLockFlags(0x5);
    // Flags are only added, never replaced: 0x800 | 0x5 = 0x805. Adding 0 is therefore no way to
    // clear them.
    EXPECT_EQ(o.m_nLockFlags, 0x805);
    EXPECT_EQ(o.FindByGuid(o.m_guid), &o);
    EXPECT_EQ(o.FindByGuid(GUID{}), nullptr);
    LOGFONTA f;
    // The name fills the whole array of 32 characters without a closing zero. The stored copy has
    // to cut it to 31 and end it, or strlen would run on past the array.
    std::memset(f.lfFaceName, 'x', sizeof f.lfFaceName);
    o.SetLogFont(f);
    EXPECT_EQ(std::strlen(o.m_logFont->lfFaceName), 31u);
}

// --- named properties -------------------------------------------------------------------------------

TEST(DrawObjProperties, GetTable) {
    TestShape o(nullptr);
    // Lock names return the masked bit and not 0 or 1: width gives 1, height 2 and the last flag
    // 0x800. Callers should test for nonzero.
    o.m_nLockFlags = 0x803;
    o.m_fill.Edit().m_Brush.SetFillColor(Color(200, 0, 0, 255));
    o.m_fill.Edit().m_Texture.SetTextureStyle(4);
    o.m_shadow.Edit().SetXOffsert(3.5f);
    o.m_text.Edit().SetTextString("你好");
    struct Case {
        const char* name;
        PropertyValue expected;
    } cases[] = {
        {"图形名称", std::string("Shape_Test")},
        {"宽度", 1},
        {"高度", 2},
        {"纵横比", 0},
        {"旋转", 0},
        {"分解", 0x800},
        {"打印", 1},
        {"显示", 1},
        {"填充透明度", 200.0f},
        {"填充颜色", 0xFF0000},
        {"阴影填充颜色", 0x000000},
        {"图案颜色", 0xFFFFFF},
        {"拾取距离", 6.0f},
        {"曲线拉紧", 0.6f},
        {"文字", std::string("你好")},
        {"图片填充模式", 4},
        {"阴影偏移X", 3.5f},
        {"阴影偏移Y", 8.0f},
        {"轮廓", 0},
    };
    for (const Case& c : cases) {
        PropertyValue v;
        EXPECT_EQ(o.GetPropertyValue(c.name, v), 1) << c.name;
        EXPECT_EQ(v, c.expected) << c.name;
    }
    // The value 77 shows that a failed get leaves the caller's variable alone. The file name
    // property can be set but not read, so it fails just like an unknown name.
    PropertyValue untouched = 77;
    EXPECT_EQ(o.GetPropertyValue("文件", untouched), 0);
    EXPECT_EQ(o.GetPropertyValue("no such name", untouched), 0);
    EXPECT_EQ(untouched, PropertyValue(77));
}

TEST(DrawObjProperties, SetTable) {
    TestShape o(nullptr);
    o.m_nLockFlags = 0x900;
    EXPECT_EQ(o.SetPropertyValue("旋转", 0), 1);
    EXPECT_EQ(o.m_nLockFlags, 0x800);
    // Any nonzero number switches the lock on: 5 sets the single bit 0x400 and does not write its
    // own bits into the flags.
    EXPECT_EQ(o.SetPropertyValue("删除", 5), 1);
    EXPECT_EQ(o.m_nLockFlags, 0xC00);

    o.m_fill.Edit().m_Brush.SetFillColor(Color(200, 0, 0, 255));
    EXPECT_EQ(o.SetPropertyValue("填充颜色", 0x0000FF), 1);
    EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetValue(), 0xC8FF0000u);
    EXPECT_EQ(o.SetPropertyValue("填充透明度", 127.9f), 1);
    EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetA(), 127);
    EXPECT_EQ(o.SetPropertyValue("填充透明度", 300.0f), 1);
    EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetA(), 44);

    EXPECT_EQ(o.SetPropertyValue("曲线拉紧", 0.3f), 1);
    EXPECT_EQ(o.m_fTension, 0.3f);
    EXPECT_EQ(o.recalcs, 1);  // the path is rebuilt at once
    // Numbers may also come as text, as from an input field, and are converted. The x offset must
    // still have its default of 8 afterwards.
    EXPECT_EQ(o.SetPropertyValue("阴影偏移Y", std::string("12.5")), 1);
    EXPECT_EQ(o.m_shadow->GetYOffsert(), 12.5f);
    EXPECT_EQ(o.m_shadow->GetXOffsert(), 8.0f);
    EXPECT_EQ(o.SetPropertyValue("图片填充模式", std::string("拉伸")), 1);
    PropertyValue v;
    o.GetPropertyValue("图片填充模式", v);
    EXPECT_EQ(v, PropertyValue(5));
    EXPECT_EQ(o.SetPropertyValue("图形名称", std::string("我的图形")), 1);
    EXPECT_EQ(o.GetName(), "我的图形");
    EXPECT_EQ(o.SetPropertyValue("文字", std::string("abc")), 1);
    EXPECT_EQ(o.GetText(), "abc");
    EXPECT_EQ(o.SetPropertyValue("打印", 0), 1);
    EXPECT_EQ(o.m_bPrintable, 0);
    EXPECT_EQ(o.SetPropertyValue("轮廓", 1), 1);
    EXPECT_EQ(o.m_bOutline, 1);

    // A missing picture file: handled, the fill unchanged.
    const int fillType = o.m_fill->GetFillType();
    // The return value says that the name is known, not that the picture was loaded, so a caller
    // can't detect a bad path from it.
    EXPECT_EQ(o.SetPropertyValue("文件", std::string("/nonexistent/picture.png")), 1);
    EXPECT_EQ(o.m_fill->GetFillType(), fillType);
    EXPECT_EQ(o.SetPropertyValue("no such name", 1), 0);
}

// Every name of the table: a set is read back by the get, and lands in its own field only.
TEST(DrawObjProperties, EveryNameReachesItsOwnField) {
    using Probe = uint32_t (*)(const CDrawObj&);
    struct Case {
        const char* name;
        // What is read back can differ from what was set: a lock set with 7 reads as its bit 0x2,
        // an alpha of 77.5 as 77, and a placement name as its number.
        PropertyValue set, got;
        // The probe reads the field directly, so a get and a set that are wrong in the same way
        // can't hide each other. For the shadow's x offset it reads y instead, which must keep its
        // default of 8.
        Probe field;
        uint32_t expected;
    };
    const auto lockBits = [](const CDrawObj& o) { return uint32_t(o.m_nLockFlags); };
    const Case cases[] = {
        {"宽度", 1, 0x1, lockBits, 0x801},
        {"高度", 7, 0x2, lockBits, 0x802},
        {"纵横比", 1, 0x4, lockBits, 0x804},
        {"放缩", 1, 0x8, lockBits, 0x808},
        {"X方向", 1, 0x10, lockBits, 0x810},
        {"Y方向", 1, 0x20, lockBits, 0x820},
        {"旋转", 1, 0x100, lockBits, 0x900},
        {"删除", 1, 0x400, lockBits, 0xC00},
        {"分解", 0, 0, lockBits, 0},
        {"显示", 0, 0, [](const CDrawObj& o) { return uint32_t(o.m_bVisible); }, 0},
        {"阴影填充透明度", 77.5f, 77.0f,
         [](const CDrawObj& o) { return o.m_shadow->m_Brush.GetFillColor().GetValue(); }, 0x4D010203},
        {"图案颜色", 0x332211, 0x332211,
         [](const CDrawObj& o) { return o.m_fill->m_Brush.GetPatternColor().GetValue(); }, 0x40112233},
        {"阴影填充颜色", 0x665544, 0x665544,
         [](const CDrawObj& o) { return o.m_shadow->m_Brush.GetFillColor().GetValue(); }, 0x10445566},
        {"阴影图案颜色", 0x998877, 0x998877,
         [](const CDrawObj& o) { return o.m_shadow->m_Brush.GetPatternColor().GetValue(); }, 0x20778899},
        {"阴影偏移X", 2.5f, 2.5f, [](const CDrawObj& o) { return uint32_t(o.m_shadow->GetYOffsert()); }, 8},
        {"拾取距离", 3.0f, 3.0f, [](const CDrawObj& o) { return uint32_t(o.m_fPickDistance); }, 3},
        {"图片填充模式", std::string("水平且竖直翻转"), 3,
         [](const CDrawObj& o) { return uint32_t(o.m_fill->m_Texture.GetTextureStyle()); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestShape o(nullptr);
        // Four different alpha values mark the four colours. A setter that wrote to the wrong
        // brush, or lost the alpha, is visible in the number itself.
        o.m_fill.Edit().m_Brush.SetFillColor(Color(0x30AABBCC));
        o.m_fill.Edit().m_Brush.SetPatternColor(Color(0x40000000));
        o.m_shadow.Edit().m_Brush.SetFillColor(Color(0x10010203));
        o.m_shadow.Edit().m_Brush.SetPatternColor(Color(0x20000000));
        EXPECT_EQ(o.SetPropertyValue(c.name, c.set), 1);
        PropertyValue v;
        EXPECT_EQ(o.GetPropertyValue(c.name, v), 1);
        EXPECT_EQ(v, c.got);
        EXPECT_EQ(c.field(o), c.expected);
        // The fields of the other colour names are untouched.
        const std::string name = c.name;
        // No name in the table aims at the fill colour, so this check has no exception, unlike the
        // three below it.
        EXPECT_EQ(o.m_fill->m_Brush.GetFillColor().GetValue(), 0x30AABBCCu);
        if (name != "图案颜色") {
            EXPECT_EQ(o.m_fill->m_Brush.GetPatternColor().GetValue(), 0x40000000u);
        }
        if (name != "阴影填充颜色" && name != "阴影填充透明度") {
            EXPECT_EQ(o.m_shadow->m_Brush.GetFillColor().GetValue(), 0x10010203u);
        }
        if (name != "阴影图案颜色") {
            EXPECT_EQ(o.m_shadow->m_Brush.GetPatternColor().GetValue(), 0x20000000u);
        }
        EXPECT_EQ(o.recalcs, 0);
    }
    // Clearing a lock bit leaves the others.
    TestShape o(nullptr);
    o.m_nLockFlags = 0x83F;
    for (const char* name : {"宽度", "Y方向"}) EXPECT_EQ(o.SetPropertyValue(name, 0), 1);
    // Width clears 0x01 and the y direction 0x20: 0x83F - 0x21 = 0x81E.
    EXPECT_EQ(o.m_nLockFlags, 0x81E);
}

TEST(DrawObjProperties, RefusedValuesKeepTheOldOne) {
    TestShape o(nullptr);
    struct Case {
        const char* name;
        PropertyValue value;
    } cases[] = {
        {"拾取距离", -1.0f},                   // negative size
        {"曲线拉紧", -0.5f},                   // negative tension
        {"拾取距离", std::string("abc")},      // not a number
        {"宽度", std::string("yes")},          // not a whole number
        {"填充颜色", 1.5f},                    // a float is no colour
        {"填充透明度", std::string("")},       // empty text
        {"图片填充模式", std::string("平铺")},  // not one of the six placements
        {"阴影偏移X", std::string("1e99")},     // out of float range
    };
    // All old values are read before the first attempt. The object is shared by the cases, so a
    // refused set that disturbed another listed property would show up there too.
    PropertyValue before[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) o.GetPropertyValue(cases[i].name, before[i]);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A refused value gives the same 0 as an unknown name, so the caller can't tell the two
        // apart by the result.
        EXPECT_EQ(o.SetPropertyValue(cases[i].name, cases[i].value), 0) << cases[i].name;
        PropertyValue after;
        o.GetPropertyValue(cases[i].name, after);
        EXPECT_EQ(after, before[i]) << cases[i].name;
    }
    EXPECT_EQ(o.recalcs, 0);
}

TEST(DrawObjProperties, PictureFileBecomesTheTexture) {
    // A 3 x 2 picture written as PNG.
    Gdiplus::Bitmap picture(3, 2);
    picture.SetPixel(0, 0, Color(0xFFFF0000));
    // GDI+ gives the size of the whole block in bytes: the encoder entries plus the strings they
    // point to. That's why the buffer is measured in bytes and not as count entries.
    Gdiplus::UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    std::vector<uint8_t> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    // This points into the buffer, which must stay alive and unchanged until Save has used it.
    const CLSID* png = nullptr;
    for (Gdiplus::UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") png = &codecs[i].Clsid;
    ASSERT_NE(png, nullptr);
    const std::string path = DataPaths::MakeTempFile("drawobj", ".png");
    ASSERT_EQ(picture.Save(path.c_str(), png), Gdiplus::Ok);

    CDrawObj o;
    EXPECT_EQ(o.SetPropertyValue("文件", path), 1);
    // The file is removed before the texture is looked at, so the pixels checked below must be
    // held in memory and not read from the path again.
    std::remove(path.c_str());
    EXPECT_EQ(o.m_fill->GetFillType(), 1);
    // GetBitmap hands over a bitmap that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<Gdiplus::Bitmap> held(o.m_fill->m_Texture.GetBitmap());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetWidth(), 3u);
    Color c;
    held->GetPixel(0, 0, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
}

// --- plain helpers -----------------------------------------------------------------------------------

TEST(DrawObjHelpers, RectanglesPointsAndAngles) {
    RectF r(10, 10, -4, -6);
    NormalizeRectF(r);
    ExpectRect(r, 6, 4, 4, 6, 0);
    // The source has no height, so y can't be scaled and goes to the target's top edge, 100,
    // without a division by zero. In x the middle maps to 100 + 20 / 2 = 110.
    EXPECT_EQ(MapPointBetweenRects(PointF(5, 5), RectF(0, 0, 10, 0), RectF(100, 100, 20, 20)), PointF(110, 100));
    // Left and top are rounded down, right and bottom up: 1.5 to 3.5 becomes 1 to 4, and -0.5 to
    // 0.5 becomes -1 to 1. Rounding the width by itself would give 2 and lose a column.
    ExpectRect(RoundRectOutward(RectF(1.5f, -0.5f, 2, 1)), 1, -1, 3, 2, 0);
    int left = 0, top = 0, right = 10, bottom = 10;
    // The four edges are changed in place, and only where the point lies outside: left goes to -5
    // and bottom to 20, the other two stay.
    RectUnionPoint(left, top, right, bottom, -5, 20);
    EXPECT_EQ(left, -5);
    EXPECT_EQ(bottom, 20);
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5);
    EXPECT_TRUE(PointSideOfLine(PointF(0, 0), PointF(10, 0), PointF(5, -1)));
    EXPECT_FALSE(PointSideOfLine(PointF(0, 0), PointF(10, 0), PointF(5, 1)));
    const RazevoVari::Line2D line(RazevoVari::Vuvuva2D(0, 0), RazevoVari::Vuvuva2D(10, 0));
    // The overload that takes a line object must agree with the one that takes two points about
    // which side is which.
    EXPECT_TRUE(PointSideOfLine(line, PointF(5, -1)));
    EXPECT_FALSE(PointSideOfLine(line, PointF(5, 1)));
    EXPECT_NEAR(CalcTurnAngle(PointF(0, 0), PointF(1, 0), PointF(0, 1)), 1.5707963, 1e-6);
    // The angle is measured at the first point, from the second to the third. Here it passes
    // through the direction 0 and must come out as 2 * atan(0.1) = 0.1993, not as nearly a full
    // turn.
    EXPECT_NEAR(CalcTurnAngle(PointF(0, 0), PointF(1, -0.1f), PointF(1, 0.1f)), 0.1993, 1e-3);
    struct Dir {
        double x1, y1, x2, y2;
        // Positive codes, 1 to 4, are for slanting moves, one for each quadrant. Moves along an
        // axis have negative codes.
        int code;
    } dirs[] = {{0, 0, 1, 1, 1}, {0, 1, 1, 0, 4}, {0, 1, 1, 1, -1}, {1, 0, 0, 1, 2}, {1, 1, 0, 0, 3},
                {1, 1, 0, 1, -3}, {1, 0, 0, 0, -6}, {0, 0, 0, 1, -2}, {0, 0, 1, 0, -4}, {0, 1, 0, 0, -4}};
    for (const Dir& d : dirs) EXPECT_EQ(GetDirectionCode(d.x1, d.y1, d.x2, d.y2), d.code);

    BezierSeg s{0, 0, 0, 10, 10, 10, 10, 0};
    BezierSeg l, rr;
    s.Split(l, rr, 0.5);
    EXPECT_DOUBLE_EQ(l.x3, 5);
    // The height at the middle of the curve is (0 + 3 * 10 + 3 * 10 + 0) / 8 = 7.5. Both halves
    // meet there, so the right one starts at x 5.
    EXPECT_DOUBLE_EQ(l.y3, 7.5);
    EXPECT_DOUBLE_EQ(rr.x0, 5);
    EXPECT_DOUBLE_EQ(rr.x3, 10);
    // Split has to work out all its points before it writes the first result. Otherwise the left
    // half would overwrite the coordinates that the right half is still to be computed from.
    s.Split(s, rr, 0.5);  // the output may be the segment itself
    EXPECT_DOUBLE_EQ(s.x3, 5);
    EXPECT_DOUBLE_EQ(rr.x1, 7.5);
    EXPECT_EQ(rr.MaxY(), 7.5);
    EXPECT_EQ(rr.MinX(), 5);
}

TEST(DrawObjRotateAngle, SweptAboutTheCentre) {
    auto o = Placed(RectF(0, 0, 100, 50));
    // The angle is signed: from the right of the centre to below it is a clockwise quarter turn
    // and positive, and the way back is negative. A drag can therefore be followed in both
    // directions.
    EXPECT_NEAR(o->GetRotateAngle(PointF(100, 25), PointF(50, 75)), 1.5707963, 1e-6);
    EXPECT_NEAR(o->GetRotateAngle(PointF(50, 75), PointF(100, 25)), -1.5707963, 1e-6);
}
