#pragma once
// Work on many figures at once on several threads: the checks that figures read back and the
// rebuilding of a large group's members. Only figures of the plain kinds (PlainOnAnyThread) are handed
// to other threads, each to one thread, and nothing else may touch them meanwhile.
#include <cstddef>
#include <functional>
#include <vector>

#include "editor/model/ObjList.h"

class CDrawObj;

namespace FigureThreads {

// Below this many figures the work is over before threads would have started.
constexpr size_t kManyFigures = 4096;

// How many threads work at most (this one included); 1 on a single core.
unsigned Threads();

// Whether the figure is of a kind whose record is read, and whose outline is built, from the figure's
// own data alone (the rectangles, the ellipses, the five-pointed star) and holds no picture: such a
// figure may be worked on by any thread.
bool PlainOnAnyThread(const CDrawObj& figure);
// Whether figures of the kind are of the plain closed shapes (a rectangle, an ellipse, the star and
// their kin): never a group, never a connector.
bool PlainKind(int kind);
// Whether the list is long enough for threads (kManyFigures or more, with more than one thread) and
// every figure in it is of the plain kinds.
bool ManyPlain(const CObjList& figures);

// Calls each(i) for i from 0 to count - 1, on this thread and on others at once, until one answers
// false or throws: then false. 'here' runs on this thread first, meanwhile. Each thread hands the
// pool blocks it drops back to itself (SlabPool::ThreadBlocks).
// The indices are handed out in runs of kRun, each starting at a multiple of kRun and worked by one
// thread, in order.
constexpr size_t kRun = 256;
bool ForEach(size_t count, const std::function<bool(size_t)>& each, const std::function<bool()>& here = {});

// Calls each(i, onThreads) for every figure of the list, until one answers false or throws: then
// false. In a list of kManyFigures or more (with more than one thread), the figures that
// PlainOnAnyThread allows go to several threads at once (onThreads true) while this thread does the
// others; otherwise all are done here, in order.
bool ForEachFigure(const std::vector<CDrawObj*>& figures, const std::function<bool(size_t, bool)>& each);

}  // namespace FigureThreads
