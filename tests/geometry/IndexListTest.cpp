/*
 * The tests drive IndexList through its public calls and compare what it holds with literal
 * sequences, with a second list or with std::list. Forward and Backward turn the links in both
 * directions into vectors, so an insertion that mends only one direction shows up. The positions
 * that insertions return are kept and used again later, because they must outlive growth, copying
 * and the removal of other elements. The capacity is checked along with the contents, since it
 * shows when freed slots are reused and when the array grows. The last two tests look at the users
 * of the list: an edge that stores a position, and a contour that owns lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <list>
#include <random>
#include <vector>

#include "geometry/IndexList.h"
#include "geometry/Vuvuva.h"
#include "platform/Archive.h"

using namespace RazevoVari;

namespace {

// The elements from the head to the tail, and from the tail back to the head.
template <class T> std::vector<T> Forward(const IndexList<T>& list) {
    // The size condition lets at most one element more than the count through. A chain that loops
    // by mistake therefore gives a vector that is too long and fails the comparison, where a test
    // of the position alone would never end.
    std::vector<T> out;
    for (POSITION pos = list.GetHeadPosition(); pos && out.size() <= size_t(list.GetCount());)
        out.push_back(list.GetNext(pos));
    return out;
}
template <class T> std::vector<T> Backward(const IndexList<T>& list) {
    std::vector<T> out;
    for (POSITION pos = list.GetTailPosition(); pos && out.size() <= size_t(list.GetCount());)
        out.push_back(list.GetPrev(pos));
    return out;
}

std::vector<int> Reversed(std::vector<int> v) { return {v.rbegin(), v.rend()}; }

}  // namespace

// Element i is at pos[i] wherever it lies in the list, so each position can be checked against its
// own index after every change of the array.
TEST(IndexList, PositionsStayValidAcrossGrowthAndRemovalOfOthers) {
    IndexList<int> list;
    std::vector<POSITION> pos;
    for (int i = 0; i < 5; ++i) pos.push_back(list.AddTail(i));
    POSITION front = list.AddHead(-1);
    EXPECT_EQ(list.GetCapacity(), 8);  // 1, 2, 4, 8: the array doubled three times
    // Each new element goes before one added five earlier: 5 before 0, 6 before 1, and so on to 39
    // before 34. The 35 insertions bring the 6 elements to 41, which takes the doubling from 8
    // through 16 and 32 to 64.
    for (int i = 5; i < 40; ++i) pos.push_back(list.InsertBefore(pos[size_t(i - 5)], i));
    EXPECT_EQ(list.GetCapacity(), 64);
    // The removals take the 20 even indices and leave the 20 odd ones and the front element, hence
    // the count of 21 below.
    for (size_t i = 0; i < pos.size(); i += 2) list.RemoveAt(pos[i]);
    for (size_t i = 1; i < pos.size(); i += 2) EXPECT_EQ(list.GetAt(pos[i]), int(i)) << i;
    EXPECT_EQ(list.GetAt(front), -1);
    EXPECT_EQ(list.GetHeadPosition(), front);
    list.SetAt(pos[1], 100);
    list.Reserve(200);  // the array moves once more
    EXPECT_EQ(list.GetCapacity(), 200);
    EXPECT_EQ(list.GetAt(pos[1]), 100);
    EXPECT_EQ(list.GetAt(pos[39]), 39);
    EXPECT_EQ(list.GetCount(), 21);
}

TEST(IndexList, WalksEndInNullAtEitherEndWhereverTheHeadAndTailLie) {
    IndexList<int> list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.FindIndex(0), nullptr);
    POSITION two = list.AddTail(2);
    POSITION one = list.AddHead(1);  // the head now lies in a later slot than the tail
    POSITION three = list.InsertAfter(two, 3);
    list.InsertBefore(one, 0);
    list.InsertAfter(nullptr, 4);   // null: at the tail
    list.InsertBefore(nullptr, -1);  // null: at the head
    EXPECT_EQ(Forward(list), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 2, 1, 0, -1}));
    POSITION pos = list.GetTailPosition();
    // GetNext returns the element at the position and then moves the position on, so at the tail
    // it still delivers 4 and leaves null. GetPrev does the same at the head.
    EXPECT_EQ(list.GetNext(pos), 4);
    EXPECT_EQ(pos, nullptr);
    pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetPrev(pos), -1);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(list.GetHead(), -1);
    EXPECT_EQ(list.GetTail(), 4);
    // With -1, 0, 1, 2, 3, 4 in the list, index 3 is the element 2. Valid indices run from 0 to 5,
    // so both 6 and -1 give null.
    EXPECT_EQ(list.FindIndex(3), two);
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find(3), three);
    EXPECT_EQ(list.Find(3, three), nullptr);  // searches after the position only
    EXPECT_EQ(list.Find(4, three), list.GetTailPosition());
    EXPECT_EQ(list.RemoveHead(), -1);
    EXPECT_EQ(list.RemoveTail(), 4);
    list.RemoveAt(one);
    list.RemoveAt(nullptr);  // nothing
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 0}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    // RemoveAll gives up the array as well as the elements, unlike removing them one by one, which
    // keeps the capacity. The list must still accept an element afterwards.
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(7);
    EXPECT_EQ(Forward(list), (std::vector<int>{7}));
    EXPECT_EQ(Backward(list), (std::vector<int>{7}));
}

TEST(IndexList, FreedSlotsAreTakenAgainBeforeTheArrayGrows) {
    IndexList<int> list;
    list.Reserve(4);
    std::vector<POSITION> pos;
    for (int i = 0; i < 4; ++i) pos.push_back(list.AddTail(i));
    list.RemoveAt(pos[1]);
    list.RemoveAt(pos[3]);
    // The last freed first.
    EXPECT_EQ(list.AddHead(10), pos[3]);
    EXPECT_EQ(list.InsertAfter(pos[0], 11), pos[1]);
    EXPECT_EQ(list.GetCapacity(), 4);
    EXPECT_EQ(Forward(list), (std::vector<int>{10, 0, 11, 2}));
    // Both freed slots are in use again, so this fifth element finds the four slots full and
    // doubles the array.
    list.AddTail(12);
    EXPECT_EQ(list.GetCapacity(), 8);
    // Emptied one by one, the list takes its slots again without growing.
    while (!list.IsEmpty()) list.RemoveTail();
    for (int i = 0; i < 8; ++i) list.AddTail(i);
    EXPECT_EQ(list.GetCapacity(), 8);
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A reservation makes exactly the room asked for; none below what is there.
    list.Reserve(3);
    EXPECT_EQ(list.GetCapacity(), 8);
    // Seven elements and one freed slot remain when the array grows to 11. The four insertions
    // below fit only if that freed slot is still available after the move along with the three new
    // ones; losing it would force another growth.
    list.RemoveAt(list.FindIndex(2));
    list.Reserve(11);
    EXPECT_EQ(list.GetCapacity(), 11);
    for (int i = 0; i < 4; ++i) list.AddHead(-i);
    EXPECT_EQ(list.GetCapacity(), 11);
}

TEST(IndexList, ACopyHoldsTheSameElementsAtTheSamePositionsAndGoesItsOwnWay) {
    IndexList<Vuvuva2D> list;
    std::vector<POSITION> pos;
    for (int i = 0; i < 6; ++i) pos.push_back(list.AddTail(Vuvuva2D(i, -i)));
    list.RemoveAt(pos[2]);
    list.AddHead(Vuvuva2D(9, 9));  // in the freed slot

    IndexList<Vuvuva2D> copy(list);
    EXPECT_EQ(copy.GetCapacity(), 8);
    EXPECT_EQ(Forward(copy), Forward(list));
    EXPECT_EQ(Backward(copy), Backward(list));
    EXPECT_EQ(copy.GetHeadPosition(), list.GetHeadPosition());
    // The position pos[2] is left out because its slot now holds the new head.
    for (POSITION p : {pos[0], pos[1], pos[3], pos[4], pos[5]}) EXPECT_EQ(copy.GetAt(p), list.GetAt(p));

    // Equal positions from both lists show that the copy took over the order of the free slots as
    // well as the elements.
    EXPECT_EQ(copy.InsertAfter(pos[4], Vuvuva2D(8, 8)), list.InsertAfter(pos[4], Vuvuva2D(8, 8)));  // a free slot
    EXPECT_EQ(copy.GetCapacity(), 8);
    // From here on only the copy changes. The checks on the original below would fail if the two
    // shared an array: its first value stays (0, 0), its tail (5, -5) and its count 7.
    copy.SetAt(pos[0], Vuvuva2D(50, 50));
    copy.RemoveAt(pos[5]);
    EXPECT_EQ(copy.AddTail(Vuvuva2D(7, 7)), pos[5]);  // the copy's own freed slot
    EXPECT_EQ(copy.GetCapacity(), list.GetCapacity());
    EXPECT_TRUE(list.GetAt(pos[0]) == Vuvuva2D(0, 0));
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_TRUE(list.GetTail() == Vuvuva2D(5, -5));

    IndexList<Vuvuva2D> assigned;
    assigned.AddTail(Vuvuva2D(1, 1));
    assigned = copy;
    EXPECT_EQ(Forward(assigned), Forward(copy));
    // Self-assignment must not release the array before reading from it.
    assigned = assigned;
    EXPECT_EQ(Forward(assigned), Forward(copy));
    IndexList<Vuvuva2D> moved(std::move(assigned));
    EXPECT_EQ(Forward(moved), Forward(copy));
    EXPECT_TRUE(assigned.IsEmpty());  // NOLINT: a moved-from list is empty
    assigned = std::move(moved);
    EXPECT_EQ(Forward(assigned), Forward(copy));

    IndexList<Vuvuva2D> empty, emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsEmpty());
    EXPECT_EQ(emptyCopy.GetHeadPosition(), nullptr);
}

// Random insertions and removals, each followed by a check of every element and walk against
// std::list doing the same.
TEST(IndexList, RandomInsertionsAndRemovalsMatchAStandardList) {
    struct Case {
        unsigned seed;
        int steps;
        int removeWeight;  // of 10: how often a step removes rather than inserts
    };
    const Case cases[] = {{1, 400, 3}, {2, 400, 5}, {3, 600, 6}, {4, 300, 8}, {5, 1000, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::mt19937 random(c.seed);
        // Gives a number from 0 to n - 1. n must be at least 1, since the distribution needs a
        // lower bound no greater than its upper one; the callers below therefore test for an empty
        // list first.
        auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        IndexList<int> list;
        std::list<int> expected;
        // Each held element's position and its place in the standard list.
        std::vector<std::pair<POSITION, std::list<int>::iterator>> held;
        int next = 0;
        int most = 0;  // the most elements held at once since the list was last emptied
        for (int step = 0; step < c.steps; ++step) {
            // The value is new in every step, also when SetAt stores it, so the list never holds
            // duplicates and Find can match only one element.
            const int value = next++;
            const bool remove = !held.empty() && pick(10) < c.removeWeight;
            if (remove) {
                const size_t k = size_t(pick(int(held.size())));
                switch (pick(4)) {
                case 0: {
                    // The entry is looked up before the removal, because popping the front
                    // destroys the node its iterator refers to and the comparison would no longer
                    // be valid.
                    auto head = std::find_if(held.begin(), held.end(), [&](auto& h) { return h.second == expected.begin(); });
                    EXPECT_EQ(list.RemoveHead(), expected.front());
                    expected.pop_front();
                    held.erase(head);
                    break;
                }
                case 1: {
                    auto tail = std::find_if(held.begin(), held.end(),
                                             [&](auto& h) { return h.second == std::prev(expected.end()); });
                    EXPECT_EQ(list.RemoveTail(), expected.back());
                    expected.pop_back();
                    held.erase(tail);
                    break;
                }
                default:
                    list.RemoveAt(held[k].first);
                    expected.erase(held[k].second);
                    // The entry goes last, since it supplies both the position and the iterator
                    // for the two removals before it.
                    held.erase(held.begin() + long(k));
                }
            } else {
                const size_t k = held.empty() ? 0 : size_t(pick(int(held.size())));
                // An empty list allows only AddHead and AddTail, as the other cases, apart from
                // the reservation, need a held element k.
                switch (held.empty() ? pick(2) : pick(6)) {
                case 0:
                    held.push_back({list.AddHead(value), expected.insert(expected.begin(), value)});
                    break;
                case 1:
                    held.push_back({list.AddTail(value), expected.insert(expected.end(), value)});
                    break;
                case 2:
                    held.push_back({list.InsertBefore(held[k].first, value), expected.insert(held[k].second, value)});
                    break;
                case 3:
                    // std::list inserts before an iterator, so inserting after an element means
                    // passing the next one, which may be the end.
                    held.push_back(
                        {list.InsertAfter(held[k].first, value), expected.insert(std::next(held[k].second), value)});
                    break;
                case 4:
                    list.SetAt(held[k].first, value);
                    *held[k].second = value;
                    break;
                default:
                    list.Reserve(list.GetCount() + pick(5));
                }
            }
            // Every 97th step empties both lists. All positions and iterators are void from then
            // on, so the held pairs must be dropped too, and the capacity bound starts again from
            // zero.
            if (step % 97 == 96) {
                list.RemoveAll();
                expected.clear();
                held.clear();
                most = 0;
            }
            most = std::max(most, list.GetCount());
            ASSERT_EQ(list.GetCount(), int(expected.size())) << step;
            ASSERT_EQ(Forward(list), std::vector<int>(expected.begin(), expected.end())) << step;
            ASSERT_EQ(Backward(list), Reversed(std::vector<int>(expected.begin(), expected.end()))) << step;
            for (auto& [pos, it] : held) ASSERT_EQ(list.GetAt(pos), *it) << step;
            if (!expected.empty()) {
                const int i = pick(int(expected.size()));
                ASSERT_EQ(list.GetAt(list.FindIndex(i)), *std::next(expected.begin(), i)) << step;
                ASSERT_EQ(list.GetAt(list.Find(*std::next(expected.begin(), i))), *std::next(expected.begin(), i));
            }
            // Freed slots are taken again before the array grows: it never holds more than twice
            // the most elements held at once (or the few more a reservation asked for).
            ASSERT_LE(list.GetCapacity(), std::max(2 * most, most + 4)) << step;
        }
    }
}

TEST(IndexList, AnEdgeKeepsItsStartVertexInThirtyTwoBits) {
    IndexList<Vuvuva2D> ring;
    POSITION v = ring.AddTail(Vuvuva2D(1, 2));
    EdgeStru e{kEdgeArc, v};
    // The start is stored in fewer bits than a 64-bit pointer and converted back to a POSITION on
    // reading. Null has to survive that conversion too, as the default edge and the assignment
    // below show.
    EXPECT_EQ(sizeof(EdgeStru), 8u);
    EXPECT_EQ(POSITION(e.start), v);
    EXPECT_TRUE(e.start == v);
    EXPECT_EQ(POSITION(EdgeStru().start), nullptr);
    e.start = nullptr;
    EXPECT_EQ(POSITION(e.start), nullptr);
}

// A contour read from its archive form, or copied, holds its vertices and edges in arrays of
// their exact count; one built from a rectangle too.
TEST(IndexList, AContourHoldsArraysOfItsExactCounts) {
    Bound rect;
    rect.CreateRectTolerance(CRect(0, 0, 10, 20));
    EXPECT_EQ(rect.GetModel().GetCapacity(), 4);

    Bound polyline;
    for (int i = 0; i < 5; ++i) polyline.AddPoint(i, i * i);
    polyline.CloseFigure();
    CArchive out;
    polyline.Serialize(out);
    // The second archive is built on the bytes the first one wrote, and the same Serialize call
    // now reads them.
    CArchive in(out.GetBuffer());
    Bound back;
    back.Serialize(in);
    EXPECT_EQ(back.GetCount(), 5);
    EXPECT_EQ(back.GetModel().GetCapacity(), 5);
    Bound copy(polyline);
    EXPECT_EQ(copy.GetModel().GetCapacity(), 5);
    // Five points added singly pass through capacities 1, 2, 4 and 8, and neither writing nor
    // copying the contour trims its own array.
    EXPECT_EQ(polyline.GetModel().GetCapacity(), 8);  // grown one by one
}
