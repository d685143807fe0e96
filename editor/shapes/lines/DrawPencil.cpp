/*
 * Keeps a chain of points as a contour and builds a path from it, closed when either m_bClosed or
 * m_bFileClosed is set. Storing merges the two flags into one number and loading sets both from
 * it, so they agree after a reload. CreateLine and CloseFigure rebuild the path as their last
 * steps.
 */
#include "editor/shapes/lines/DrawPencil.h"

#include "editor/model/ObjectKindFactory.h"
#include "platform/Archive.h"

using Gdiplus::PointF;

namespace {

const bool registered = ObjectKindFactory::Register<CDrawPencil>(CDrawPencil::kKind);

}  // namespace

CDrawPencil::CDrawPencil(CDrawObj* owner) : CDrawContourShape(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "线条";
}

CDrawPencil::~CDrawPencil() = default;

void CDrawPencil::Serialize(CArchive& ar) {
    CDrawShape::Serialize(ar);
    SerializeContour(ar);
    if (ar.IsStoring()) {
        // || binds tighter than ?:, so this reads (m_bClosed || m_bFileClosed) ? 1 : 0.
        ar << int32_t(m_bClosed || m_bFileClosed ? 1 : 0);
        return;
    }
    int32_t closed = 0;
    ar >> closed;
    m_bFileClosed = closed;
    m_bClosed = closed;
}

CDrawObj* CDrawPencil::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawPencil>(owner, copyGuid);
    CopyContourTo(*copy, copyGuid);
    // Without this, a figure closed only by m_bFileClosed would rebuild as an open one in the
    // copy.
    copy->m_bFileClosed = m_bFileClosed;
    return copy;
}

int CDrawPencil::HasFill() const {
    if (m_fill->GetFillType() < 0) return 0;
    return m_bOutline || m_bClosed ? 1 : 0;
}

int CDrawPencil::GetVertexCount(int /*mode*/) const { return GetNodeCount(); }

PointF CDrawPencil::GetVertex(int n, int /*mode*/) const { return GetNodeHandle(n); }

CursorSlot CDrawPencil::GetHandleCursor(int n, int mode) const {
    if (mode == 0 || mode == 1) return CDrawContourShape::GetHandleCursor(n, mode);
    if (mode == 2) return CursorSlot::Sys(CursorSlot::System::Cross);
    return CursorSlot{};
}

int CDrawPencil::RecalcPath() { return RebuildContourPath(m_bClosed != 0 || m_bFileClosed != 0); }

int CDrawPencil::CloseFigure() {
    // Set before the rebuild so that the path figure closes at once.
    m_bClosed = 1;
    return CDrawContourShape::CloseFigure();
}

int CDrawPencil::CreateLine(const PointF& p1, const PointF& p2) {
    // Cleared before the rebuild, so that the line gets a fresh layout and not one derived from
    // its earlier frame.
    m_bPlaced = 0;
    const RazevoVari::Line2D line(RazevoVari::Vuvuva2D(p1.X, p1.Y), RazevoVari::Vuvuva2D(p2.X, p2.Y));
    m_contour.Edit().CreateLineTolerance(&line);
    RecalcPath();
    CentreRotation();
    return 0;
}
