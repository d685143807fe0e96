/*
 * Thins a polyline by keeping its two ends and splitting each stretch at its farthest point for as
 * long as that point lies beyond the tolerance. A hull tree is built once per run over the whole
 * path and answers the farthest-point question for long stretches, while short ones are scanned
 * directly. A curve has to be set before the run, and the run only records indices into the
 * caller's array, so that array must stay alive and unchanged until the result has been read.
 */
#include "geometry/DPHull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ArithmeticCore {

namespace {

constexpr int kBlock = 8;  // stretches of up to this many points are scanned

// The chord value of a point: its distance from the line l times the chord's length.
inline double ChordValue(const double l[3], const double* p) { return std::fabs(l[0] * p[0] + l[1] * p[1] + l[2]); }

}  // namespace

// ---- CPathHull

void CPathHull::SetPath(int n, const double (*points)[2]) {
    m_points = points;
    // A null array counts as zero points, which leaves the root at -1, and FindExtreme then
    // answers -1 without touching the array.
    m_n = points ? std::max(n, 0) : 0;
    m_nodes.clear();
    m_chain.clear();
    m_root = m_n > 0 ? Build(0, m_n) : -1;
}

// The node takes its index before its children are built, so the root is always node 0. With 20
// points, [0, 20) splits into two tens, and each ten into two leaf blocks of five.
int CPathHull::Build(int lo, int hi) {
    int id = int(m_nodes.size());
    m_nodes.push_back(Node{lo, hi});
    if (hi - lo <= kBlock) return id;
    int mid = lo + (hi - lo) / 2;
    int left = Build(lo, mid);
    int right = Build(mid, hi);

    // The hull of the node is the hull of its children's hull vertices (a block gives all its points).
    std::vector<int> pts;
    // An inner child's two chains share their end vertices, so pts can hold the same index twice.
    // The <= 0 tests below drop such repeats along with collinear points.
    for (int child : {left, right}) {
        const Node& c = m_nodes[size_t(child)];
        if (c.left < 0)
            for (int i = c.lo; i < c.hi; ++i) pts.push_back(i);
        else
            pts.insert(pts.end(), m_chain.begin() + c.lower, m_chain.begin() + c.end);
    }
    const double (*P)[2] = m_points;
    std::sort(pts.begin(), pts.end(), [P](int a, int b) {
        return P[a][0] < P[b][0] || (P[a][0] == P[b][0] && P[a][1] < P[b][1]);
    });
    // Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1.
    auto cross = [P](int o, int a, int b) {
        return (P[a][0] - P[o][0]) * (P[b][1] - P[o][1]) - (P[a][1] - P[o][1]) * (P[b][0] - P[o][0]);
    };
    std::vector<int> lower, upper;
    for (int p : pts) {
        while (lower.size() >= 2 && cross(lower[lower.size() - 2], lower.back(), p) <= 0) lower.pop_back();
        lower.push_back(p);
    }
    // Walking the sorted points backwards lets the same left-turn test build the upper chain,
    // which therefore runs from right to left.
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) {
        while (upper.size() >= 2 && cross(upper[upper.size() - 2], upper.back(), *it) <= 0) upper.pop_back();
        upper.push_back(*it);
    }
    // The reference is taken only now because the recursive calls grow m_nodes and may move its
    // elements.
    Node& node = m_nodes[size_t(id)];
    node.left = left;
    node.right = right;
    node.lower = int(m_chain.size());
    m_chain.insert(m_chain.end(), lower.begin(), lower.end());
    node.upper = int(m_chain.size());
    m_chain.insert(m_chain.end(), upper.begin(), upper.end());
    node.end = int(m_chain.size());
    return id;
}

double CPathHull::Value(int index, const double l[3]) const { return ChordValue(l, m_points[index]); }

double CPathHull::ChainMax(int begin, int end, const double l[3], double sign) const {
    // Minus infinity lets an empty chain lose every comparison in the caller's maximum.
    if (begin >= end) return -HUGE_VAL;
    auto v = [&](int k) {
        const double* p = m_points[m_chain[size_t(k)]];
        return sign * (l[0] * p[0] + l[1] * p[1] + l[2]);
    };
    // Along a convex chain the value rises then falls, or falls then rises: the first fall marks the
    // top of a rise, and the chain's ends cover the other shape.
    int lo = begin, hi = end - 1;
    // Since mid stays below hi, mid + 1 is a valid index. For values 1, 3, 5, 4 the search moves
    // lo to 2, then hi to 2, and stops on the 5.
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (v(mid + 1) < v(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    double best = std::max({v(lo), v(begin), v(end - 1)});
    // The neighbours are tried as well, in case rounding or a tie stopped the search one step
    // beside the top.
    if (lo > begin) best = std::max(best, v(lo - 1));
    if (lo + 1 < end) best = std::max(best, v(lo + 1));
    return best;
}

double CPathHull::NodeMax(const Node& node, const double l[3]) const {
    if (node.left < 0) {
        double best = 0;
        for (int i = node.lo; i < node.hi; ++i) best = std::max(best, Value(i, l));
        return best;
    }
    // The greatest absolute value is the greater of the maxima for both signs, as the farthest
    // point may lie on either side of the line.
    return std::max({ChainMax(node.lower, node.upper, l, 1), ChainMax(node.upper, node.end, l, 1),
                     ChainMax(node.lower, node.upper, l, -1), ChainMax(node.upper, node.end, l, -1)});
}

// Descends towards the block that holds the value, trying the left child first so that the lowest
// index wins a tie. The value is also an output: it changes when no exact match is found.
int CPathHull::FirstWith(int id, const double l[3], double& value) const {
    const Node& node = m_nodes[size_t(id)];
    if (node.left < 0) {
        int first = -1;
        double best = -1;
        for (int i = node.lo; i < node.hi; ++i) {
            double v = Value(i, l);
            if (v == value) return i;
            if (v > best) {
                best = v;
                first = i;
            }
        }
        value = best;
        return first;
    }
    double lm = NodeMax(m_nodes[size_t(node.left)], l);
    if (lm == value) return FirstWith(node.left, l, value);
    double rm = NodeMax(m_nodes[size_t(node.right)], l);
    if (rm == value) return FirstWith(node.right, l, value);
    // Rounding put the node's maximum out of line with its children's: take the greater child.
    value = std::max(lm, rm);
    return FirstWith(lm >= rm ? node.left : node.right, l, value);
}

// Nodes are visited in index order and only a strictly greater value replaces the best, so the
// earliest of equal points is kept. A node wholly inside the range is judged by its hull, and its
// point is looked up only if it would win.
void CPathHull::Query(int id, int first, int last, const double l[3], int& best, double& bestValue) const {
    const Node& node = m_nodes[size_t(id)];
    if (node.hi - 1 < first || node.lo > last) return;
    if (node.left < 0) {
        for (int i = std::max(node.lo, first); i <= std::min(node.hi - 1, last); ++i) {
            double v = Value(i, l);
            if (v > bestValue) {
                bestValue = v;
                best = i;
            }
        }
        return;
    }
    if (first <= node.lo && node.hi - 1 <= last) {
        double m = NodeMax(node, l);
        if (m > bestValue) {
            int i = FirstWith(id, l, m);
            // Tested again because FirstWith may have lowered m.
            if (m > bestValue) {
                bestValue = m;
                best = i;
            }
        }
        return;
    }
    Query(node.left, first, last, l, best, bestValue);
    Query(node.right, first, last, l, best, bestValue);
}

int CPathHull::FindExtreme(int first, int last, const double l[3], double* value) const {
    first = std::max(first, 0);
    last = std::min(last, m_n - 1);
    int best = -1;
    // Starts below any absolute value, so a point lying exactly on the line is still found.
    double bestValue = -1;
    if (m_root >= 0 && first <= last) Query(m_root, first, last, l, best, bestValue);
    if (value) *value = best >= 0 ? bestValue : 0;
    return best;
}

// ---- CDPHull

void CDPHull::SetCurve(int n, double (*points)[2]) {
    m_points = points;
    m_n = points ? std::max(n, 0) : 0;
    m_result.clear();
    m_result.reserve(size_t(m_n));
}

void CDPHull::Approximate() {
    m_result.clear();
    if (m_n <= 0) return;
    if (m_n == 1) {
        m_result.push_back(0);
        return;
    }
    const double (*P)[2] = m_points;
    m_hull.SetPath(m_n, P);
    std::vector<char> keep(size_t(m_n), 0);
    keep[0] = keep[size_t(m_n - 1)] = 1;

    // Stretches still to look at; the kept points are gathered by index, so the order of the work
    // does not matter and no recursion runs deep on long strokes.
    std::vector<std::pair<int, int>> work{{0, m_n - 1}};
    while (!work.empty()) {
        auto [i, j] = work.back();
        work.pop_back();
        if (j - i < 2) continue;
        const double* a = P[i];
        const double* b = P[j];
        // The line through a and b, scaled by the chord's length. For a = (0,0) and b = (4,0) it
        // is (0, 4, 0), and the point (2,1) gets 4, its distance 1 times the length 4.
        const double l[3] = {a[1] - b[1], b[0] - a[0], a[0] * b[1] - a[1] * b[0]};
        const double len2 = (b[0] - a[0]) * (b[0] - a[0]) + (a[1] - b[1]) * (a[1] - b[1]);
        int k = -1;
        double v = -1;
        bool split;
        if (len2 == 0) {
            // A stretch that returns to its start has no chord: its points are measured from the start.
            for (int m = i + 1; m < j; ++m) {
                double dx = P[m][0] - a[0], dy = P[m][1] - a[1];
                double d2 = dx * dx + dy * dy;
                if (d2 > v) {
                    v = d2;
                    k = m;
                }
            }
            split = v > m_dTolerance;
        } else {
            // At most six inner points remain here, few enough to scan without the tree.
            if (j - i < kBlock) {
                for (int m = i + 1; m < j; ++m) {
                    double d = ChordValue(l, P[m]);
                    if (d > v) {
                        v = d;
                        k = m;
                    }
                }
            } else {
                k = m_hull.FindExtreme(i + 1, j - 1, l, &v);
            }
            // Comparing squares avoids a root and a division. With a chord of length 4 and
            // tolerance 0.5 the limit is 8: a point at distance 1 gives 16 and splits, one at 0.5
            // gives 4 and does not.
            split = !(v * v <= m_dTolerance * len2);
        }
        // A split point strictly between the ends makes both parts shorter, which guarantees that
        // the loop ends.
        if (!split || k <= i || k >= j) continue;
        keep[size_t(k)] = 1;
        work.push_back({k, j});
        work.push_back({i, k});
    }
    for (int m = 0; m < m_n; ++m)
        if (keep[size_t(m)]) m_result.push_back(m);
}

// The array's tail beyond the kept points stays as it was, and m_result still holds positions in
// the original input. GetNewDPCurve and PrintResult read through those positions, so call them
// before this.
void CDPHull::InjectDPInOriginal() {
    // Kept indices only grow, so each point is read before its place is written.
    for (size_t i = 0; i < m_result.size(); ++i) {
        int from = m_result[i];
        m_points[i][0] = m_points[from][0];
        m_points[i][1] = m_points[from][1];
    }
}

std::vector<double> CDPHull::GetNewDPCurve() const {
    std::vector<double> out;
    out.reserve(m_result.size() * 2);
    for (int i : m_result) {
        out.push_back(m_points[i][0]);
        out.push_back(m_points[i][1]);
    }
    return out;
}

void CDPHull::PrintResult() const {
    std::printf("DP Curve : %d points\n", GetDPNPoints());
    for (size_t i = 0; i < m_result.size(); ++i)
        std::printf("%d: %.4f %.4f \n", int(i), m_points[m_result[i]][0], m_points[m_result[i]][1]);
}

}  // namespace ArithmeticCore
