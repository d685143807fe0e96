#pragma once
// Pieces shared by the edge sources (Line2D.cpp, Arc2D.cpp); not part of the library's interface.
#include "geometry/Edge2D.h"

namespace RazevoVari::detail {

// The red pen an edge is drawn with in its marked modes.
inline const CPen kRedPen{CPen::solid, 1, MakeColorRef(255, 0, 0)};

// Keeps the points that 'keep' accepts, compacted from r1; returns how many.
template <class Keep>
int KeepPoints(int n, Vuvuva2D& r1, Vuvuva2D& r2, Keep keep) {
    if (n <= 0) return 0;
    bool k1 = keep(r1);
    bool k2 = n >= 2 && keep(r2);
    if (k1 && k2) return 2;
    if (k1) return 1;
    if (k2) {
        r1 = r2;
        return 1;
    }
    return 0;
}

}  // namespace RazevoVari::detail
