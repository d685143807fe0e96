#pragma once
// Polyline simplification: Douglas-Peucker, with the farthest point of each stretch found through
// convex hulls of the path instead of a scan of all its points.
//
// The simplifier keeps pointers into the caller's array of (x, y) pairs and never copies it. The
// tolerance is a SQUARED distance: a stretch is replaced by its chord when every point of it lies
// within sqrt(tolerance) of the chord (default 0.5, about 0.707 page units). Every run keeps its state
// in its own object; two simplifiers never share anything.
#include <vector>

namespace ArithmeticCore {

// The convex hulls of a path's stretches: the path is cut into blocks of a few points, and every node
// of a balanced tree over the blocks holds the convex hull of its points, so the point of any
// stretch farthest from a line is found in logarithmic steps, whether or not the path crosses itself.
class CPathHull {
public:
    CPathHull() = default;
    virtual ~CPathHull() = default;
    CPathHull(const CPathHull&) = delete;
    CPathHull& operator=(const CPathHull&) = delete;

    // Builds the hulls of the path of n points.
    void SetPath(int n, const double (*points)[2]);
    // The first point in [first, last] of greatest |l0*x + l1*y + l2|, its value in *value; -1 for
    // an empty range.
    int FindExtreme(int first, int last, const double l[3], double* value) const;

private:
    struct Node {
        int lo = 0, hi = 0;      // the points [lo, hi)
        int left = -1, right = -1;  // children; -1 for a block that is scanned
        int lower = 0, upper = 0, end = 0;  // lower chain [lower, upper), upper chain [upper, end) in m_chain
    };
    int Build(int lo, int hi);
    double Value(int index, const double l[3]) const;
    // Greatest |value| of the node's points, from its hull.
    double NodeMax(const Node& node, const double l[3]) const;
    // The greatest signed value (times 'sign') along one chain of m_chain.
    double ChainMax(int begin, int end, const double l[3], double sign) const;
    void Query(int node, int first, int last, const double l[3], int& best, double& bestValue) const;
    // The first point of the node whose value is 'value' (or else the node's greatest).
    int FirstWith(int node, const double l[3], double& value) const;

    const double (*m_points)[2] = nullptr;
    int m_n = 0;
    std::vector<Node> m_nodes;
    std::vector<int> m_chain;
    int m_root = -1;
};

class CDPHull {
public:
    CDPHull() = default;
    virtual ~CDPHull() = default;
    CDPHull(const CDPHull&) = delete;
    CDPHull& operator=(const CDPHull&) = delete;

    // The squared tolerance; callers may set it directly before Approximate.
    double m_dTolerance = 0.5;

    // t when positive, else 0.
    void SetTol(double t) { m_dTolerance = t > 0 ? t : 0; }
    double GetTol() const { return m_dTolerance; }

    // The polyline to simplify: n (x, y) pairs owned by the caller. Clears the previous result.
    void SetCurve(int n, double (*points)[2]);
    // Simplifies; afterwards the result holds the kept points in input order, first and last included.
    void Approximate();
    int GetDPNPoints() const { return int(m_result.size()); }
    int GetNPoints() const { return m_n; }
    // Copies the kept points, in order, over the front of the caller's array.
    void InjectDPInOriginal();
    // The kept points as x, y, x, y, ...
    std::vector<double> GetNewDPCurve() const;
    // Writes the result to the standard output.
    void PrintResult() const;
    // Indices of the kept points in the input.
    const std::vector<int>& GetResultIndices() const { return m_result; }

private:
    int m_n = 0;
    double (*m_points)[2] = nullptr;
    std::vector<int> m_result;
    CPathHull m_hull;
};

}  // namespace ArithmeticCore
