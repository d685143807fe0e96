#pragma once
// The process-wide table of the editor's cursors. Shapes, tools, rulers and lists never make cursors
// themselves: they read a slot of PINTLE_DATA::Get(). Slots are numbered 0 to 35.
//
// The pictures are 32 x 32 black-and-white images (XPM, "X" black, "." white, " " clear) compiled
// into this library under their resource ids. Slot 5 is the platform's size-all cursor, slots 8 and
// 9 stay empty, slots 10 and 11 share one cursor. An empty slot holds a null cursor (!IsOk()).
//
// Real cursors need a running GUI, so the table is built on the first Get(); what each slot holds
// (Slot) and the pictures (Picture) can be read without a display.
#include <wx/cursor.h>
#include <wx/image.h>

// Where the table takes its pictures from: resource id -> XPM picture, null for an unknown id.
using PintleModule = const char* const* (*)(int resourceId);

// What one slot of the table holds.
struct PINTLE_SLOT {
    int resourceId;  // picture loaded into the slot; 0: nothing (the slot stays empty);
                     // PINTLE_DATA::kSystemSizeAll: the platform's size-all cursor
    int hotX;        // hot spot in the 32 x 32 picture; -1 when the slot has no picture
    int hotY;
    bool freed;      // whether FreeSysCursors lets go of it
};

struct PINTLE_DATA {
    static constexpr int kSlotCount = 36;
    static constexpr int kSystemSizeAll = -1;
    static constexpr int kPictureSize = 32;

    // The one table; the first call builds it and loads every slot (needs a running GUI).
    static PINTLE_DATA& Get();

    virtual ~PINTLE_DATA();
    PINTLE_DATA(const PINTLE_DATA&) = delete;
    PINTLE_DATA& operator=(const PINTLE_DATA&) = delete;

    // Frees, then loads every slot in slot order from the table's module (slot 5 from the
    // platform); a picture that cannot be loaded leaves its slot empty.
    void LoadSysCursors();
    // Empties every slot whose description says it is freed; the other slots keep their cursor.
    void FreeSysCursors();
    // Takes the pictures from 'module' from now on (the library's own pictures when null) and reloads.
    void InitResources(PintleModule module);

    // The cursor of a slot; a null cursor for an empty slot (and, as a programming error, for a
    // number outside 0 to 35).
    const wxCursor& GetCursor(int slot) const;

    // What slot 'slot' (0 to 35) holds, known without a display.
    static const PINTLE_SLOT& Slot(int slot);
    // The library's own picture with that resource id, or null.
    static const char* const* Picture(int resourceId);
    // The picture of a slot, taken from 'module' (the library's own pictures when null), as an image
    // that carries the slot's hot spot (wxIMAGE_OPTION_CUR_HOTSPOT_X and _Y); an invalid image when
    // the slot has no picture or the module lacks it. Needs no display.
    static wxImage SlotImage(int slot, PintleModule module = nullptr);

private:
    PINTLE_DATA();

    wxCursor m_hCursor[kSlotCount];
    PintleModule m_hModule = nullptr;  // null: the library's own pictures
};
