/*
 * Exercises a grid of ints kept in one row-major vector, where cell (x, y) sits at index y * width
 * + x. Cells are written singly, by rectangle or by horizontal run. Comparing the whole vector
 * afterwards also reveals stray writes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "geometry/Vuvuva.h"

using namespace RazevoVari;

namespace {

std::vector<int> Cells(std::initializer_list<int> v) { return v; }

TEST(BitVuvuva2D, SizeAndRebuild) {
    BitVuvuva2D g(3, 2);
    EXPECT_EQ(g.GetBitArray(), Cells({0, 0, 0, 0, 0, 0}));
    g.SetValue(2, 1, 7);
    EXPECT_EQ(g.GetBitArray()[5], 7);
    EXPECT_EQ(g.GetValue(2, 1), 7);
    EXPECT_EQ(g.GetValue(3, 0), 0);
    // New dimensions leave the six old cells alone until ReBuild makes 16 zeroed ones, which also
    // drops the 7.
    g.SetWidth(4);
    g.SetHeight(4);
    EXPECT_EQ(g.GetBitArray().size(), 6u);
    g.ReBuild();
    EXPECT_EQ(g.GetBitArray(), std::vector<int>(16, 0));
}

TEST(BitVuvuva2D, RectangleSetsItsCells) {
    BitVuvuva2D g(3, 2);
    // Right and bottom are exclusive: columns 1 and 2 of rows 0 and 1.
    g.SetValue(CRect(1, 0, 3, 2), 1);
    EXPECT_EQ(g.GetBitArray(), Cells({0, 1, 1, 0, 1, 1}));
    g.SetValue(Scanline(0, 1, 2), 4);
    EXPECT_EQ(g.GetBitArray(), Cells({0, 1, 1, 4, 4, 1}));
}

TEST(BitVuvuva2D, InvertTogglesToZeroOrOne) {
    BitVuvuva2D g(2, 2);
    g.SetValue(0, 0, 5);
    // Any value but 0 becomes 0, and the next toggle gives 1, so the 5 does not return.
    g.Invert(0, 0);
    EXPECT_EQ(g.GetValue(0, 0), 0);
    g.Invert(0, 0);
    EXPECT_EQ(g.GetValue(0, 0), 1);
    g.InvertUnchecked(CRect(0, 0, 2, 1));
    EXPECT_EQ(g.GetBitArray(), Cells({0, 1, 0, 0}));
}

TEST(BitVuvuva2D, EmptyMeansNoWidthOrNoHeight) {
    BitVuvuva2D a(0, 5), b(1, 1);
    EXPECT_EQ(a.IsEmpty(), 1);
    EXPECT_EQ(b.IsEmpty(), 0);
    EXPECT_EQ(BitVuvuva2D().IsEmpty(), 1);
}

TEST(BitVuvuva2D, UncheckedWriteAtWidthReachesNextRow) {
    BitVuvuva2D g(3, 2);
    g.SetValue(3, 0, 9);
    EXPECT_EQ(g.GetValue(0, 1), 9);
    EXPECT_EQ(g.GetUnchecked(3, 0), 9);
}

TEST(BitVuvuva2D, OutsideTheCellsIsAnErrorThatChangesNothing) {
    BitVuvuva2D g(3, 2);
    EXPECT_THROW(g.SetValue(0, 2, 1), std::out_of_range);
    EXPECT_THROW(g.SetValue(-1, 0, 1), std::out_of_range);
    EXPECT_THROW(g.GetUnchecked(3, 1), std::out_of_range);
    // The rectangle starts on the valid cell (1, 1), so the final comparison catches writes made
    // before the range check.
    EXPECT_THROW(g.SetValue(CRect(1, 1, 4, 3), 1), std::out_of_range);
    EXPECT_THROW(g.InvertUnchecked(Scanline(2, 1, 5)), std::out_of_range);
    // The index is 2^30 * 3 + 2^30 = 2^32, which 32-bit arithmetic would wrap to 0, the first
    // cell.
    EXPECT_THROW(g.SetValue(1 << 30, 1 << 30, 1), std::out_of_range);
    EXPECT_EQ(g.GetBitArray(), std::vector<int>(6, 0));
    g.SetWidth(10);
    EXPECT_THROW(g.Clear(1), std::out_of_range);  // not rebuilt yet
    EXPECT_EQ(g.GetBitArray(), std::vector<int>(6, 0));
}

TEST(BitVuvuva2D, InvertOfARunTouchesOnlyCellsOfTheGrid) {
    BitVuvuva2D g(3, 2);
    // The run covers x from -2 to 7 and is cut to columns 0 to 2.
    g.Invert(Scanline(-2, 0, 10));
    EXPECT_EQ(g.GetBitArray(), Cells({1, 1, 1, 0, 0, 0}));
    g.Invert(Scanline(1, 5, 2));
    g.Invert(CPoint(7, -1));
    EXPECT_EQ(g.GetBitArray(), Cells({1, 1, 1, 0, 0, 0}));
}

TEST(Scanline, FieldsAndEquality) {
    Scanline s(1, 2, 3), t;
    EXPECT_EQ(t.GetLength(), 0);
    t = s;
    EXPECT_EQ(t == s, 1);
    t.SetLength(4);
    EXPECT_EQ(t.IsEquals(s), 0);
    EXPECT_EQ(s.GetX() + s.GetY(), 3);
}

}  // namespace
