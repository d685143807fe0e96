// The cursor table's slots and pictures, read without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cursors/PintleData.h"

namespace {

// Keeps a second copy of the cursor table and holds PINTLE_DATA against it: first the slot fields,
// then the pictures behind the ids, then the images built for the slots. kExpected drives these
// three checks, so a change to a slot must be made here too. A positive id names a picture, 0 an
// empty slot and kSys a system cursor without a picture; the picture checks skip the last two with
// one test for ids not above 0.
constexpr int kSys = PINTLE_DATA::kSystemSizeAll;

struct ExpectedSlot {
    // Both hot spot fields are -1 where the slot has no picture, so resourceId must be checked
    // before they are used as an index.
    int resourceId, hotX, hotY;
    bool freed;
};

// Every slot of the table: picture, hot spot, freed by FreeSysCursors.
const ExpectedSlot kExpected[PINTLE_DATA::kSlotCount] = {
    {4509, 6, 3, true},     {4510, 6, 3, true},     {4513, 6, 3, true},     {4511, 5, 0, true},
    {4515, 5, 0, true},     {kSys, -1, -1, false},  {10067, 9, 9, true},    {10001, 14, 15, true},
    {0, -1, -1, false},     {0, -1, -1, false},     {10023, 10, 10, false}, {10023, 10, 10, true},
    {10024, 16, 16, true},  {10011, 4, 4, true},    {10043, 4, 4, true},    {10013, 4, 4, true},
    {10029, 4, 4, true},    {10008, 8, 22, true},   {10020, 8, 8, true},    {10040, 2, 16, true},
    {10009, 4, 4, true},    {102, 0, 0, true},      {10021, 7, 7, true},    {10022, 7, 7, true},
    {10004, 14, 15, false}, {10003, 14, 16, false}, {10006, 14, 16, false}, {10005, 13, 15, false},
    {7004, 0, 0, true},     {7003, 0, 0, true},     {7002, 0, 0, true},     {7005, 0, 0, true},
    {7001, 0, 0, true},     {7000, 0, 0, true},     {7006, 0, 0, true},     {7007, 0, 0, true},
};

// The 32 rows of a picture, checked to be a 32 x 32 picture in black, white and clear.
std::vector<std::string> Rows(const char* const* xpm) {
    EXPECT_STREQ(xpm[0], "32 32 3 1");
    // Compared as a set, so the three colour lines may come in any order.
    std::set<std::string> colours{xpm[1], xpm[2], xpm[3]};
    EXPECT_EQ(colours, (std::set<std::string>{"  c None", ". c #FFFFFF", "X c #000000"}));
    std::vector<std::string> rows;
    for (int y = 0; y < PINTLE_DATA::kPictureSize; ++y) {
        // The header is string 0 and the colours are strings 1 to 3, so row 0 is xpm[4] and row 31
        // is xpm[35].
        rows.emplace_back(xpm[4 + y]);
        EXPECT_EQ(rows.back().size(), 32u) << "row " << y;
        EXPECT_EQ(rows.back().find_first_not_of(" .X"), std::string::npos) << "row " << y;
    }
    return rows;
}

}  // namespace

TEST(CursorSlots, EverySlotAsListed) {
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        const PINTLE_SLOT& slot = PINTLE_DATA::Slot(i);
        EXPECT_EQ(slot.resourceId, kExpected[i].resourceId) << "slot " << i;
        EXPECT_EQ(slot.hotX, kExpected[i].hotX) << "slot " << i;
        EXPECT_EQ(slot.hotY, kExpected[i].hotY) << "slot " << i;
        EXPECT_EQ(slot.freed, kExpected[i].freed) << "slot " << i;
    }
}

TEST(CursorSlots, EachPictureIsMonochrome32WithHotSpotOnInk) {
    std::set<std::vector<std::string>> seen;
    std::set<int> ids;
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        const ExpectedSlot& e = kExpected[i];
        // Slots 10 and 11 share picture 10023. Without the check on ids, the second of them would
        // be reported below as repeating another picture.
        if (e.resourceId <= 0 || !ids.insert(e.resourceId).second) continue;
        const char* const* xpm = PINTLE_DATA::Picture(e.resourceId);
        ASSERT_NE(xpm, nullptr) << "resource " << e.resourceId;
        std::vector<std::string> rows = Rows(xpm);
        // The hot spot is the point the cursor acts on, so it lies on black ink of the picture.
        EXPECT_EQ(rows[e.hotY][e.hotX], 'X') << "resource " << e.resourceId;
        EXPECT_TRUE(seen.insert(rows).second) << "resource " << e.resourceId << " repeats another picture";
    }
    // The 36 listed slots, less one system slot, two empty ones and one repeated id, leave 32
    // pictures.
    EXPECT_EQ(ids.size(), 32u);
}

// The image a slot's cursor is made from: the picture, with the hot spot of the slot on black ink.
TEST(CursorSlots, SlotImagesCarryTheirHotSpots) {
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        const ExpectedSlot& e = kExpected[i];
        wxImage image = PINTLE_DATA::SlotImage(i);
        if (e.resourceId <= 0) {
            EXPECT_FALSE(image.IsOk()) << "slot " << i;
            continue;
        }
        ASSERT_TRUE(image.IsOk()) << "slot " << i;
        EXPECT_EQ(image.GetSize(), wxSize(32, 32)) << "slot " << i;
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X), e.hotX) << "slot " << i;
        EXPECT_EQ(image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y), e.hotY) << "slot " << i;
        // A clear pixel may also hold the colour 0, so opacity is checked apart from the channel
        // sum, which is 0 only for pure black.
        EXPECT_FALSE(image.IsTransparent(e.hotX, e.hotY)) << "slot " << i;
        EXPECT_EQ(image.GetRed(e.hotX, e.hotY) + image.GetGreen(e.hotX, e.hotY) + image.GetBlue(e.hotX, e.hotY), 0)
            << "slot " << i;
    }
    EXPECT_TRUE(PINTLE_DATA::SlotImage(10).IsOk());
    // Slot 10 has just given a valid image from the default source, so the invalid one here comes
    // from the source answering nullptr.
    EXPECT_FALSE(PINTLE_DATA::SlotImage(10, [](int) -> const char* const* { return nullptr; }).IsOk());
}

TEST(CursorSlots, UnknownResourceHasNoPicture) {
    // Several of these lie right beside used ids (101 before 102, 4512 between 4511 and 4513, 7008
    // after 7007), so a lookup by range or nearest id would fail here.
    for (int id : {0, -1, 101, 4512, 10000, 7008}) EXPECT_EQ(PINTLE_DATA::Picture(id), nullptr) << id;
}
