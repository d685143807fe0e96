/*
 * Holds a box and a matrix that can be dragged, turned and read back like those of an ordinary
 * figure. A drag point arrives in world coordinates, is taken back through m_matTransform, and
 * then changes either the box or one of the two rotation points. SetFillMatrix replaces that
 * matrix and MultiplyFillMatrix adds to it, and both leave the box alone.
 */
#include "editor/shapes/closed/DrawFillObj.h"

#include "editor/shapes/ShapePasses.h"
#include "editor/shapes/closed/BoxFigure.h"

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

constexpr float kRotateHandleRise = 2.5f;  // the rotation handle stands this many handle sizes above the box

}  // namespace

CDrawFillObj::CDrawFillObj(CDrawObj* owner) : CDrawObj(owner) {
    m_nObjectKind = kKind;
    m_pCanvas = owner;
    m_strTypeName = "填充调整图元";
}

CDrawFillObj::~CDrawFillObj() = default;

void CDrawFillObj::Serialize(CArchive& ar) { CDrawObj::Serialize(ar); }

CDrawObj* CDrawFillObj::Clone(CDrawObj* owner, int copyGuid) const {
    auto* copy = NewCopy<CDrawFillObj>(owner, copyGuid);
    copy->m_nSmoothingMode = m_nSmoothingMode;
    copy->m_strTypeName = m_strTypeName;
    if (copyGuid) copy->m_guid = m_guid;
    copy->SetPosition(m_rcBound);
    // The saved and reference rectangles are assigned after SetPosition so that the source's
    // values are the ones that remain.
    copy->m_rcSaved = m_rcSaved;
    copy->m_rcReference = m_rcReference;
    // A GDI+ matrix cannot be assigned, so it is reset to the identity and multiplied by the
    // source, which gives an equal matrix.
    copy->m_matTransform.Reset();
    copy->m_matTransform.Multiply(&m_matTransform);
    copy->m_ptRotateCenter = m_ptRotateCenter;
    copy->m_ptRotateHandle = m_ptRotateHandle;
    copy->m_bPlaced = m_bPlaced;
    return copy;
}

void CDrawFillObj::SetBoundRect(const RectF& rc) {
    m_rcBound = m_rcSaved = m_rcReference = rc;
    m_bPlaced = 1;
    m_ptRotateCenter = PointF(rc.X + rc.Width * 0.5f, rc.Y + rc.Height * 0.5f);
    m_ptRotateHandle = PointF(m_ptRotateCenter.X, rc.Y - kRotateHandleRise * m_fHandleSize);
}

int CDrawFillObj::MoveHandleTo(int n, const PointF& pt, int /*mode*/) {
    PointF p = pt;
    if (!InverseTransformPoint(p)) return 0;
    if (n == 9 || n == 10) {
        PointF& target = n == 9 ? m_ptRotateCenter : m_ptRotateHandle;
        // The rotation points are kept relative to the reference rectangle, so the point is mapped
        // there from the current box. The answer is 0 even though a point has been stored.
        target = MapPointBetweenRects(p, m_rcBound, m_rcReference);
        return 0;
    }
    if (n < 1 || n > 10) n = 1;
    float left = m_rcBound.X, top = m_rcBound.Y;
    float right = left + m_rcBound.Width, bottom = top + m_rcBound.Height;
    // The dragged side goes to the point, the opposite side the same way back.
    const auto moveLeft = [&] { const float d = p.X - left; left += d; right -= d; };
    // The offset is taken before either side changes. With sides at 0 and 100, a point at 110
    // gives 10, so the sides become -10 and 110 and the centre stays at 50. A point at 40 carries
    // the sides past each other to 60 and 40, a width of -20.
    const auto moveRight = [&] { const float d = p.X - right; right += d; left -= d; };
    const auto moveTop = [&] { const float d = p.Y - top; top += d; bottom -= d; };
    const auto moveBottom = [&] { const float d = p.Y - bottom; bottom += d; top -= d; };
    switch (n) {
        case 1: moveLeft(); moveTop(); break;
        case 2: moveTop(); break;
        case 3: moveRight(); moveTop(); break;
        case 4: moveRight(); break;
        case 5: moveRight(); moveBottom(); break;
        case 6: moveBottom(); break;
        case 7: moveLeft(); moveBottom(); break;
        // Handles 9 and 10 have returned and stray numbers have become 1, so only handle 8 arrives
        // here.
        default: moveLeft(); break;
    }
    return CDrawObj::MoveTo(RectF(left, top, right - left, bottom - top));
}

void CDrawFillObj::Draw(Gdiplus::Graphics* g) {
    if (!g) return;
    ShapePasses::WorldFrame frame(g, m_nSmoothingMode, m_matTransform);
    const Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1.0f);
    Gdiplus::GraphicsPath box;
    // A drag past the centre leaves a negative size, which has to be normalised before the
    // rectangle is added.
    box.AddRectangle(BoxFigure::Normalized(m_rcBound));
    g->DrawPath(&pen, &box);
}

void CDrawFillObj::SetFillMatrix(const Gdiplus::Matrix& matrix) {
    m_matRotate.Reset();
    float e[6];
    matrix.GetElements(e);
    m_matTransform.SetElements(e[0], e[1], e[2], e[3], e[4], e[5]);
}

void CDrawFillObj::MultiplyFillMatrix(const Gdiplus::Matrix& matrix) {
    // Prepending applies the new matrix in the box's own frame, before the existing one. A shift
    // of 10 under a matrix that doubles sizes moves the box 20 in the world.
    m_matTransform.Multiply(&matrix, Gdiplus::MatrixOrderPrepend);
}
