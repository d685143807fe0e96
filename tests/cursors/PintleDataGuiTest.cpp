// The loaded cursor table (needs a display).
#include <gtest/gtest.h>

#include "cursors/PintleData.h"

namespace {

// A picture source that knows only the rotation picture.
const char* const* OnlyRotation(int resourceId) {
    // Answering nullptr for other ids stands for a picture that is missing.
    return resourceId == 10023 ? PINTLE_DATA::Picture(10023) : nullptr;
}

// Only id 0 may leave a slot empty. The system slot has no picture but a different id, so its
// cursor must load as well.
void ExpectFullyLoaded(const PINTLE_DATA& table) {
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        const PINTLE_SLOT& slot = PINTLE_DATA::Slot(i);
        const wxCursor& cursor = table.GetCursor(i);
        if (slot.resourceId == 0) {
            EXPECT_FALSE(cursor.IsOk()) << "slot " << i;
            continue;
        }
        EXPECT_TRUE(cursor.IsOk()) << "slot " << i;
    }
}

}  // namespace

TEST(PintleData, OneTableLoadedOnFirstUse) {
    PINTLE_DATA& table = PINTLE_DATA::Get();
    EXPECT_EQ(&table, &PINTLE_DATA::Get());
    ExpectFullyLoaded(table);
    // IsSameAs compares the shared data and not the pixels, so slots 10 and 11 must hold one and
    // the same cursor.
    EXPECT_TRUE(table.GetCursor(10).IsSameAs(table.GetCursor(11)));
    EXPECT_FALSE(table.GetCursor(12).IsSameAs(table.GetCursor(11)));
}

TEST(PintleData, FreeEmptiesOnlyFreedSlotsAndReloadRestoresAll) {
    PINTLE_DATA& table = PINTLE_DATA::Get();
    table.FreeSysCursors();
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        const PINTLE_SLOT& slot = PINTLE_DATA::Slot(i);
        // Slot 10 must stay valid although slot 11, which shares its cursor, is emptied.
        EXPECT_EQ(table.GetCursor(i).IsOk(), slot.resourceId != 0 && !slot.freed) << "slot " << i;
    }
    // The table is shared by the whole process, so it is filled again for the tests that follow.
    table.InitResources(nullptr);
    ExpectFullyLoaded(table);
}

TEST(PintleData, PicturesMissingFromTheModuleLeaveSlotsEmpty) {
    PINTLE_DATA& table = PINTLE_DATA::Get();
    table.InitResources(&OnlyRotation);
    for (int i = 0; i < PINTLE_DATA::kSlotCount; ++i) {
        // Slot 5 is the system cursor and needs no picture; 10 and 11 use 10023. The rest must
        // lose the cursors they held before.
        bool loaded = i == 5 || i == 10 || i == 11;
        EXPECT_EQ(table.GetCursor(i).IsOk(), loaded) << "slot " << i;
    }
    table.InitResources(nullptr);
    ExpectFullyLoaded(table);
}
