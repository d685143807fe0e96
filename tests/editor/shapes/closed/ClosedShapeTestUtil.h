#pragma once
// The box figures laid out as the rectangle tool lays them out: a 1 x 1 box at the press point, then
// handle 1 dragged to the far corner while the figure is not placed yet.
#include <gtest/gtest.h>

#include <memory>

#include "editor/model/Canvas.h"

namespace ClosedShapeTest {

inline void DragOut(CDrawObj& o, Gdiplus::RectF rc) {
    o.SetBoundRect(Gdiplus::RectF(rc.X, rc.Y, 1, 1));
    EXPECT_EQ(o.MoveHandleTo(1, Gdiplus::PointF(rc.X + rc.Width, rc.Y + rc.Height), 1), 1);
}

// Dragged out on 'layer' (not added to it), then placed and rebuilt as the layer does.
template <class T> std::unique_ptr<T> Dragged(CCanvas& layer, Gdiplus::RectF rc) {
    auto o = std::make_unique<T>(&layer);
    DragOut(*o, rc);
    o->m_bPlaced = 1;
    o->RecalcPath();
    return o;
}

}  // namespace ClosedShapeTest
