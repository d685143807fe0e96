/*
 * Turns the constant slot descriptions in kSlots into the cursors that GetCursor hands out. Get
 * constructs the table, whose constructor runs LoadSysCursors; that asks SlotImage for each
 * distinct picture, and SlotImage asks the module or Picture for the XPM data. InitResources
 * changes the module and runs the same load again. Slot and SlotImage read only constants and
 * their arguments, so they work without the table.
 */
#include "cursors/PintleData.h"

namespace {

constexpr int kSys = PINTLE_DATA::kSystemSizeAll;

// Slot by slot: picture, hot spot, whether FreeSysCursors lets go of it.
constexpr PINTLE_SLOT kSlots[PINTLE_DATA::kSlotCount] = {
    {4509, 6, 3, true},    {4510, 6, 3, true},    {4513, 6, 3, true},    {4511, 5, 0, true},
    {4515, 5, 0, true},    {kSys, -1, -1, false}, {10067, 9, 9, true},   {10001, 14, 15, true},
    {0, -1, -1, false},    {0, -1, -1, false},    {10023, 10, 10, false}, {10023, 10, 10, true},
    {10024, 16, 16, true}, {10011, 4, 4, true},   {10043, 4, 4, true},   {10013, 4, 4, true},
    {10029, 4, 4, true},   {10008, 8, 22, true},  {10020, 8, 8, true},   {10040, 2, 16, true},
    {10009, 4, 4, true},   {102, 0, 0, true},     {10021, 7, 7, true},   {10022, 7, 7, true},
    {10004, 14, 15, false}, {10003, 14, 16, false}, {10006, 14, 16, false}, {10005, 13, 15, false},
    {7004, 0, 0, true},    {7003, 0, 0, true},    {7002, 0, 0, true},    {7005, 0, 0, true},
    {7001, 0, 0, true},    {7000, 0, 0, true},    {7006, 0, 0, true},    {7007, 0, 0, true},
};

// Has static lifetime because Slot returns a reference to it; its id 0 makes SlotImage answer a
// bad slot number with an invalid image.
constexpr PINTLE_SLOT kNoSlot = {0, -1, -1, false};

}  // namespace

PINTLE_DATA& PINTLE_DATA::Get() {
    static PINTLE_DATA table;
    return table;
}

PINTLE_DATA::PINTLE_DATA() { LoadSysCursors(); }

PINTLE_DATA::~PINTLE_DATA() { FreeSysCursors(); }

void PINTLE_DATA::LoadSysCursors() {
    FreeSysCursors();
    for (int i = 0; i < kSlotCount; ++i) {
        const PINTLE_SLOT& slot = kSlots[i];
        if (slot.resourceId == 0) {
            m_hCursor[i] = wxNullCursor;
        } else if (slot.resourceId == kSystemSizeAll) {
            m_hCursor[i] = wxCursor(wxCURSOR_SIZING);
        } else {
            // Slots showing the same picture share one cursor.
            int earlier = 0;
            while (earlier < i && kSlots[earlier].resourceId != slot.resourceId) ++earlier;
            // The earlier slot was filled in this same pass, so its cursor is current. Slot 11
            // takes slot 10's cursor this way, hot spot included, so slots with one picture must
            // list equal hot spots.
            if (earlier < i) {
                m_hCursor[i] = m_hCursor[earlier];
            } else {
                wxImage image = SlotImage(i, m_hModule);
                wxCursor cursor = image.IsOk() ? wxCursor(image) : wxNullCursor;
                m_hCursor[i] = cursor.IsOk() ? cursor : wxNullCursor;
            }
        }
    }
}

// Slot 10 keeps its cursor when slot 11 is emptied, because wxCursor copies share
// reference-counted data.
void PINTLE_DATA::FreeSysCursors() {
    // A freed slot becomes empty rather than keep a cursor nobody may use any more.
    for (int i = 0; i < kSlotCount; ++i)
        if (kSlots[i].freed) m_hCursor[i] = wxNullCursor;
}

void PINTLE_DATA::InitResources(PintleModule module) {
    // Must come before the load, which reads m_hModule.
    m_hModule = module;
    LoadSysCursors();
}

// The reference is to the slot itself, so it shows the new cursor after a reload.
const wxCursor& PINTLE_DATA::GetCursor(int slot) const {
    wxCHECK_MSG(slot >= 0 && slot < kSlotCount, wxNullCursor, "cursor slot out of range");
    return m_hCursor[slot];
}

const PINTLE_SLOT& PINTLE_DATA::Slot(int slot) {
    wxCHECK_MSG(slot >= 0 && slot < kSlotCount, kNoSlot, "cursor slot out of range");
    return kSlots[slot];
}

wxImage PINTLE_DATA::SlotImage(int slot, PintleModule module) {
    const PINTLE_SLOT& s = Slot(slot);
    // Covers both 0 and kSystemSizeAll (-1), neither of which has a picture.
    if (s.resourceId <= 0) return wxImage();
    // A given module replaces the library's pictures entirely: an id it lacks is not looked up in
    // Picture.
    const char* const* xpm = module ? module(s.resourceId) : Picture(s.resourceId);
    if (!xpm) return wxImage();
    wxImage image(xpm);
    if (!image.IsOk()) return wxImage();
    // wxCursor reads the hot spot from these options when it is built from the image.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, s.hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, s.hotY);
    return image;
}
