/*
 * Tests a point against a figure's body or its handles. The body is tested in the object frame, so
 * a rotated figure needs no case of its own, while handles are compared in the world frame. Where
 * handles overlap, the lowest number wins.
 */
#include "editor/shapes/BoxHitTests.h"

#include <cmath>

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace BoxHitTests {

namespace {

bool Holds(float left, float top, float width, float height, const PointF& p) {
    return p.X >= left && p.X < left + width && p.Y >= top && p.Y < top + height;
}

}  // namespace

int HitTest(const CDrawObj& obj, const PointF& pt, int mode) {
    if (mode == 0) {
        PointF p = pt;
        if (!obj.InverseTransformPoint(p)) return 0;
        RectF r = obj.m_rcBound;
        NormalizeRectF(r);
        // A handle size of 3.5 grows a body 10 wide to 16.
        const float grow = std::trunc(obj.m_fHandleSize);
        return Holds(r.X - grow, r.Y - grow, r.Width + 2 * grow, r.Height + 2 * grow, p) ? 1 : 0;
    }
    const float s = obj.m_fHandleSize;
    const int count = obj.GetHandleCount(mode);
    for (int n = 1; n <= count; ++n) {
        const PointF h = obj.GetHandle(n, mode);
        if (Holds(h.X - s, h.Y - s, 2 * s, 2 * s, pt)) return n;
    }
    return 0;
}

int HitTestVertex(const CDrawObj& obj, PointF& pt) {
    const float s = obj.m_fHandleSize;
    const int count = obj.GetHandleCount(2);
    for (int n = 1; n <= count; ++n) {
        const PointF h = obj.GetHandle(n, 2);
        // With handle size 4 the box runs from 7 before the handle up to, not including, 7 past
        // it.
        if (Holds(h.X - s - 3, h.Y - s - 3, 2 * s + 6, 2 * s + 6, pt)) {
            pt = h;
            return n;
        }
    }
    return -1;
}

}  // namespace BoxHitTests
