#pragma once
// A list of figures. A layer holds a node per figure, so the nodes come from the slab pool.
#include <list>

#include "platform/SlabPool.h"

class CDrawObj;

using CObjList = std::list<CDrawObj*, SlabAllocator<CDrawObj*>>;
