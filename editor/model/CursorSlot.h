#pragma once
// CursorSlot: which cursor an object shows over one of its handles, without loading it. Either one
// of the window system's stock cursors or a slot (0 to 35) of the shared cursor table; the window
// that shows the cursor turns the slot into a cursor at that time.
#include <cstdint>

struct CursorSlot {
    enum class System : uint8_t {
        None,      // not a system cursor: 'slot' names the table entry
        SizeNWSE,  // diagonal, north-west to south-east
        SizeNS,    // vertical
        SizeNESW,  // diagonal, north-east to south-west
        SizeWE,    // horizontal
        SizeAll,
        Cross,
        Arrow,
    };
    System system = System::Arrow;
    int8_t slot = -1;  // two bytes in all: the shapes that are drawn point by point keep one each

    static constexpr CursorSlot Sys(System s) { return CursorSlot{s, -1}; }
    static constexpr CursorSlot Table(int n) { return CursorSlot{System::None, static_cast<int8_t>(n)}; }
    constexpr bool IsTable() const { return system == System::None; }
    friend constexpr bool operator==(const CursorSlot&, const CursorSlot&) = default;
};
