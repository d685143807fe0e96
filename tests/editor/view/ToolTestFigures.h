#pragma once
// Figures for the tool tests: real rectangles placed on a layer, and a connector stand-in whose
// handles in node mode are its points, from the start (1) to the end (the last one).
#include <gtest/gtest.h>

#include <vector>

#include "editor/model/Canvas.h"
#include "editor/model/LinkEnds.h"
#include "editor/shapes/closed/DrawRect.h"
#include "tests/editor/model/ModelTestShapes.h"

// A rectangle (x, y, w, h) appended to the layer with one undo step.
inline CDrawRect* AddFigure(CCanvas& layer, float x, float y, float w, float h) {
    auto* r = new CDrawRect(&layer);
    r->CreateRect(Gdiplus::RectF(x, y, w, h));
    r->RecalcBounds();
    layer.AddObjects({r}, "x");
    return r;
}

// The exact stored form of one figure.
inline std::vector<uint8_t> Bytes(CDrawObj* obj) { return Stored(*obj); }

// A connector: kind 23, its ends named by GUID, its points moved by handle drags in node mode.
class LinkStub : public TestRect, public ILinkEnds {
public:
    LinkStub(CDrawObj* owner, std::vector<Gdiplus::PointF> points) : TestRect(owner), m_points(std::move(points)) {
        m_nObjectKind = 23;
    }
    int GetHandleCount(int mode) const override {
        return mode == 2 ? static_cast<int>(m_points.size()) : TestRect::GetHandleCount(mode);
    }
    Gdiplus::PointF GetHandle(int n, int mode) const override {
        if (mode == 2 && n >= 1 && n <= static_cast<int>(m_points.size()))
            return m_points[n - 1];
        return TestRect::GetHandle(n, mode);
    }
    int MoveHandleTo(int n, const Gdiplus::PointF& pt, int mode) override {
        if (mode == 2 && n >= 1 && n <= static_cast<int>(m_points.size())) {
            m_points[n - 1] = pt;
            return 1;
        }
        ADD_FAILURE() << "handle " << n << " in mode " << mode << " does not exist";
        return 0;
    }
    CDrawObj* Clone(CDrawObj* owner, int copyGuid) const override {
        auto* copy = new LinkStub(owner, m_points);
        CopyCommonTo(*copy, copyGuid);
        copy->m_start = m_start;
        copy->m_end = m_end;
        return copy;
    }
    GUID GetStartFigure() const override { return m_start; }
    GUID GetEndFigure() const override { return m_end; }
    void SetStartFigure(const GUID& g) override { m_start = g; }
    void SetEndFigure(const GUID& g) override { m_end = g; }

    std::vector<Gdiplus::PointF> m_points;
    GUID m_start{}, m_end{};
};

// A rectangle that counts how often it was opened or asked for its properties.
class OpenCounter : public TestRect {
public:
    using TestRect::TestRect;
    void OnOpen() override { ++opened; }
    void OnEditProperties() override { ++edited; }
    int opened = 0;
    int edited = 0;
};
