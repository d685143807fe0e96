/*
 * Loads, stores, copies and draws a figure that carries a block of bytes it does not interpret.
 * Serialize reads or writes the common record, then the item through ReadItem or WriteItem, then
 * the placed flag and the rectangles. The item functions share the archive's object map, whose
 * running count numbers classes and items alike, so both must advance it at the same points. Each
 * figure owns its item, and the item points back to its figure. Drawing works from the normalised
 * bounds and uses no cached path.
 */
#include "editor/shapes/closed/DrawOleObj.h"

#include <cmath>
#include <cstring>

#include "editor/model/GeometryLimits.h"
#include "editor/model/ObjectKindFactory.h"
#include "editor/shapes/ShapePasses.h"
#include "platform/Archive.h"
#include "platform/PlainText.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawOleObj>(CDrawOleObj::kKind);

// One of these words opens a stored item that is not null. A class number is joined to the high
// bit of a 16-bit word while it fits, and otherwise follows kBigObjectTag as 32 bits with its own
// high bit set.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// The placeholder's frame lies this far inside the rectangle; its name this far inside the frame.
constexpr float kFrameInset = 2.0f;
constexpr float kNameInset = 4.0f;
constexpr float kNamePoints = 9.0f;

void ExchangeRect(CArchive& ar, RectF& r) {
    if (ar.IsStoring()) {
        ar << r.X << r.Y << r.Width << r.Height;
        return;
    }
    // The values are read into a local and reach the member only after the range check.
    RectF v;
    ar >> v.X >> v.Y >> v.Width >> v.Height;
    GeometryLimits::Require(GeometryLimits::InRange(v), "embedded object: a rectangle");
    r = v;
}

// The normalised bounds.
RectF NormalBounds(const CDrawOleObj& o) {
    RectF r = o.m_rcBound;
    NormalizeRectF(r);
    return r;
}

void WriteItem(CArchive& ar, const CDrawCntrItem* item) {
    if (!item) {
        ar << uint16_t(0);
        return;
    }
    CArchive::ObjectMap& map = ar.GetObjectMap();
    const std::string name = CDrawCntrItem::kClassName;
    auto known = map.classIndex.find(name);
    if (known == map.classIndex.end()) {
        ar << kNewClassTag << CDrawCntrItem::kSchema << uint16_t(name.size());
        ar.Write(name.data(), name.size());
        // The class takes a number of its own before the item does. In an empty map the class
        // becomes 1 and the first item 2, and the second item is then written with the tag 0x8001
        // and counted as 3.
        map.classIndex[name] = ++map.count;
    } else if (known->second < kBigObjectTag) {
        // The short form stops below 0x7FFF, because 0x8000 | 0x7FFF would be 0xFFFF, the mark of
        // a new class.
        ar << uint16_t(kClassTag | known->second);
    } else {
        ar << kBigObjectTag << uint32_t(kBigClassTag | known->second);
    }
    ++map.count;  // the item itself
    ar << uint32_t(item->m_data.size());
    if (!item->m_data.empty()) ar.Write(item->m_data.data(), item->m_data.size());
}

// Accepts a class number only if it was recorded earlier in this archive under the embedded item's
// name. Unknown numbers and other classes end the load with an exception.
void CheckClass(const CArchive::ObjectMap& map, uint32_t index) {
    auto it = map.classAt.find(index);
    if (it == map.classAt.end() || it->second != CDrawCntrItem::kClassName)
        throw CArchiveException(CArchiveException::badFormat, "embedded object: not an embedded item");
}

std::unique_ptr<CDrawCntrItem> ReadItem(CArchive& ar) {
    uint16_t tag = 0;
    ar >> tag;
    if (tag == 0) return nullptr;
    CArchive::ObjectMap& map = ar.GetObjectMap();
    // This value also has the class bit set, so it must be tested before the kClassTag branch,
    // which would take it for a reference to class 0x7FFF.
    if (tag == kNewClassTag) {
        uint16_t schema = 0, length = 0;
        ar >> schema >> length;
        // The length comes from the archive, so it is checked before a buffer of that size is
        // made.
        ar.CheckCount(length, 1);
        std::string name(length, '\0');
        ar.Read(name.data(), length);
        if (name != CDrawCntrItem::kClassName || schema != CDrawCntrItem::kSchema)
            throw CArchiveException(CArchiveException::badFormat, "embedded object: not an embedded item");
        // The class is numbered at the same point as in WriteItem. If the counts drifted apart,
        // later references would name the wrong entry.
        map.classAt[++map.count] = name;
    } else if (tag & kClassTag) {
        CheckClass(map, tag & ~kClassTag);
    } else if (tag == kBigObjectTag) {
        uint32_t big = 0;
        ar >> big;
        // A reference to an object read before would share one item between two figures.
        if (!(big & kBigClassTag))
            throw CArchiveException(CArchiveException::badFormat, "embedded object: shared item");
        CheckClass(map, big & ~kBigClassTag);
    } else {
        // What is left are nonzero words below 0x7FFF, which refer to an object by its number.
        throw CArchiveException(CArchiveException::badFormat, "embedded object: shared item");
    }
    // The item takes its number after the class, even when it holds no bytes.
    ++map.count;
    uint32_t size = 0;
    ar >> size;
    ar.CheckCount(size, 1);
    auto item = std::make_unique<CDrawCntrItem>();
    item->m_data.resize(size);
    if (size) ar.Read(item->m_data.data(), size);
    return item;
}

}  // namespace

CDrawOleObj::CDrawOleObj(CDrawObj* owner) : CDrawObj() {
    m_pCanvas = owner;
    m_nObjectKind = kKind;
    m_strTypeName = "Shape_OleObj";
    m_bPlaced = 1;
}

CDrawOleObj::~CDrawOleObj() {
    if (m_pItem) m_pItem->m_pOleObj = nullptr;
}

void CDrawOleObj::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_sizeItem.cx) << int32_t(m_sizeItem.cy);
        WriteItem(ar, m_pItem.get());
        ar << int32_t(m_bPlaced);
    } else {
        int32_t cx = 0, cy = 0, placed = 0;
        ar >> cx >> cy;
        m_sizeItem = CSize(cx, cy);
        m_pItem = ReadItem(ar);
        // ReadItem knows nothing of the figure, so the back pointer is set here. It must match the
        // owner, since the destructor clears it through the item.
        if (m_pItem) m_pItem->m_pOleObj = this;
        ar >> placed;
        m_bPlaced = placed;
    }
    // These come last, so they replace the rectangles read with the common record. Their order is
    // part of the stored layout.
    ExchangeRect(ar, m_rcBound);
    ExchangeSavedBounds(ar);
    ExchangeRect(ar, m_rcReference);
}

CDrawObj* CDrawOleObj::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawOleObj>(owner, copyGuid);
    CopyCommonTo(*copy, copyGuid);
    copy->m_bPlaced = 1;
    if (m_pItem) {
        // The item is built with the copy as its figure and receives its own bytes, so changing or
        // deleting one figure leaves the other's item intact.
        copy->m_pItem = std::make_unique<CDrawCntrItem>(copy);
        copy->m_pItem->m_data = m_pItem->m_data;
    }
    return copy;
}

void CDrawOleObj::SetBoundRect(const RectF& rc) {
    CDrawObj::SetBoundRect(rc);
    m_rcBound = m_rcSaved = m_rcReference = rc;
    m_ptRotateCenter = PointF(m_rcReference.X + 0.5f * m_rcReference.Width, m_rcReference.Y + 0.5f * m_rcReference.Height);
}

PointF CDrawOleObj::GetVertex(int n, int) const {
    PointF p;
    if (!BoxHandlePoint(m_rcReference, n, p)) return PointF(0, 0);
    // The handle is found on the reference rectangle, carried over to the current bounds and only
    // then put through the world matrix. A number that is no box handle has already returned (0,
    // 0).
    p = MapPointBetweenRects(p, m_rcReference, m_rcBound);
    TransformPoint(p);
    return p;
}

int CDrawOleObj::MoveTo(const RectF& rc) {
    if (rc.Equals(m_rcBound)) return 0;
    // Only the bounds change. The reference rectangle stays as it was, and GetVertex bridges the
    // difference by mapping between the two.
    m_rcBound = rc;
    return 1;
}

void CDrawOleObj::Draw(Gdiplus::Graphics* g) {
    if (!g) return;
    const RectF r = NormalBounds(*this);
    Gdiplus::GraphicsPath path;
    path.AddRectangle(r);
    {
        ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
        FillPath(g, &path, m_fill);
        DrawOutline(g, &path, m_line);
        DrawText(g, &path, m_text);
        // The placeholder of the object: a thin frame with the figure's name in it.
        if (r.Width > 2 * kFrameInset && r.Height > 2 * kFrameInset) {
            // A GDI+ pen of width 0 draws one pixel wide whatever the transform, so the frame
            // stays thin when the figure is scaled.
            Gdiplus::Pen pen(Gdiplus::Color(kFrameColor), 0);
            g->DrawRectangle(&pen, r.X + kFrameInset, r.Y + kFrameInset, r.Width - 2 * kFrameInset,
                             r.Height - 2 * kFrameInset);
        }
        // The inset counts from the bounds, not from the frame, so the name starts 2 units inside
        // the frame. Bounds of 100 x 50 leave 92 x 42 for it, and a side of 8 or less leaves no
        // room, so the name is omitted.
        const RectF nameRect(r.X + kNameInset, r.Y + kNameInset, r.Width - 2 * kNameInset, r.Height - 2 * kNameInset);
        if (nameRect.Width > 0 && nameRect.Height > 0) {
            // Winding fill keeps overlapping parts of the letters solid, where alternate fill
            // would leave holes.
            Gdiplus::GraphicsPath name(Gdiplus::FillModeWinding);
            PlainText::LayoutFormat format;
            format.lineLimit = true;
            PlainText::AddStringToPath(name, GetPlaceholderName(), PlainText::FontSpec{"", kNamePoints, 0}, nameRect, format);
            Gdiplus::SolidBrush brush{Gdiplus::Color(kNameColor)};
            g->FillPath(&brush, &name);
        }
    }
    DrawHandleMarks(g);
}

void CDrawOleObj::DrawOutlineOnly(Gdiplus::Graphics* g) {
    if (!g) return;
    Gdiplus::GraphicsPath path;
    path.AddRectangle(NormalBounds(*this));
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    // The shadow matrix is prepended, so it acts on the rectangle before the world matrix does.
    g->MultiplyTransform(&m_matShadow);
    DrawPathPen(g, &path);
}
