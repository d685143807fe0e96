#include "editor/model/SpatialIndex.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {
using Point = bg::model::point<float, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Entry = std::pair<Box, int>;  // box and place

Box ToBox(const RectF& r) { return Box(Point(r.X, r.Y), Point(r.X + r.Width, r.Y + r.Height)); }
}  // namespace

struct CSpatialIndex::Tree {
    bgi::rtree<Entry, bgi::rstar<16>> tree;
    std::unordered_map<const CDrawObj*, int> places;
};

CSpatialIndex::CSpatialIndex() : m_tree(std::make_unique<Tree>()) {}
CSpatialIndex::~CSpatialIndex() = default;

RectF CSpatialIndex::BoxOf(const CDrawObj& figure) {
    RectF box = figure.GetDrawBounds();
    // The mode-0 hit box in the figure's own frame, carried into the world.
    RectF own = figure.m_rcBound;
    NormalizeRectF(own);
    const float grow = std::max(std::fabs(figure.m_fHandleSize), std::fabs(figure.m_fPickDistance)) + 1.0f;
    own.Inflate(grow, grow);
    PointF corners[4] = {{own.X, own.Y}, {own.X + own.Width, own.Y}, {own.X, own.Y + own.Height},
                         {own.X + own.Width, own.Y + own.Height}};
    figure.m_matTransform.TransformPoints(corners, 4);
    for (const PointF& c : corners) {
        const float x0 = std::min(box.X, c.X), y0 = std::min(box.Y, c.Y);
        const float x1 = std::max(box.X + box.Width, c.X), y1 = std::max(box.Y + box.Height, c.Y);
        box = RectF(x0, y0, x1 - x0, y1 - y0);
    }
    box.Inflate(1.0f, 1.0f);  // rounding in the figures' own tests
    return box;
}

void CSpatialIndex::Rebuild(const CObjList& figures) {
    m_figures.assign(figures.begin(), figures.end());
    std::vector<Entry> entries;
    entries.reserve(m_figures.size());
    m_tree->places.clear();
    m_tree->places.reserve(m_figures.size());
    for (size_t i = 0; i < m_figures.size(); ++i) {
        const RectF r = BoxOf(*m_figures[i]);
        if (std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height))
            entries.emplace_back(ToBox(r), int(i));
        else  // a figure without sensible bounds is found everywhere
            entries.emplace_back(Box(Point(-3e38f, -3e38f), Point(3e38f, 3e38f)), int(i));
        m_tree->places.emplace(m_figures[i], int(i));
    }
    m_tree->tree = bgi::rtree<Entry, bgi::rstar<16>>(entries.begin(), entries.end());  // packed
}

int CSpatialIndex::PlaceOf(const CDrawObj* figure) const {
    auto it = m_tree->places.find(figure);
    return it == m_tree->places.end() ? -1 : it->second;
}

void CSpatialIndex::Query(const RectF& box, std::vector<int>& places) const {
    places.clear();
    m_tree->tree.query(bgi::intersects(ToBox(box)),
                       boost::make_function_output_iterator([&](const Entry& e) { places.push_back(e.second); }));
    std::sort(places.begin(), places.end());
}
