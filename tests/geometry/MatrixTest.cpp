/*
 * Checks the basic behaviour of CMatrix on small matrices with results written out by hand: sizes,
 * element access, arithmetic, and the text and archive forms. Both forms are tested by writing,
 * reading back and comparing, then by tables of malformed input that must be refused. Much of the
 * checking concerns what a refused call leaves behind: Init empties the matrix, while SetElement,
 * CMul and loading from an archive keep the old contents.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "MatrixCases.h"
#include "TestHelpers.h"
#include "geometry/Matrix.h"
#include "platform/Archive.h"

using namespace matrixcases;

namespace {

// Serialize works in both directions: a default-constructed archive collects the bytes, and one
// built from bytes supplies them.
std::vector<uint8_t> Stored(CMatrix m) {
    CArchive ar;
    m.Serialize(ar);
    return ar.GetBuffer();
}

TEST(Matrix, ConstructionSizesAndZeros) {
    // A default matrix is one zero element, not an empty matrix.
    CMatrix one;
    EXPECT_EQ(one.GetNumRows(), 1);
    EXPECT_EQ(one.GetNumColumns(), 1);
    EXPECT_EQ(one.GetElement(0, 0), 0.0);
    CMatrix rect(2, 3);
    EXPECT_EQ(rect.GetNumRows(), 2);
    EXPECT_EQ(rect.GetNumColumns(), 3);
    EXPECT_EQ(MaxAbs(rect), 0.0);
    double v[] = {1, 2, 3, 4, 5, 6};
    CMatrix m(2, 3, v);
    // Values are taken row by row, so row 1 starts at v[1 * 3 + 0] = 4.
    EXPECT_EQ(m[1][0], 4.0);
    EXPECT_EQ(m.GetElement(0, 2), 3.0);
    double row[3], col[2];
    EXPECT_EQ(m.GetRowVuvuva(1, row), 3);
    EXPECT_EQ(row[2], 6.0);
    EXPECT_EQ(m.GetColVuvuva(1, col), 2);
    EXPECT_EQ(col[0], 2.0);
    EXPECT_EQ(col[1], 5.0);
}

TEST(Matrix, SetElementOutsideChangesNothing) {
    CMatrix m = Make(2, 2, {1, 2, 3, 4});
    CMatrix before = m;
    // The pairs lie just outside each edge; the last one would also overflow an int offset
    // computed as row * columns + column before the range check.
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, INT_MAX}}) {
        EXPECT_FALSE(m.SetElement(r, c, 9)) << r << "," << c;
    }
    EXPECT_TRUE(m == before);
    EXPECT_TRUE(m.SetElement(1, 0, 9));
    EXPECT_EQ(m[1][0], 9.0);
    EXPECT_TRUE(m != before);
}

TEST(Matrix, InitRefusesNegativeAndOverflowingSizes) {
    CMatrix m = Make(2, 2, {1, 2, 3, 4});
    struct Case {
        int rows, columns;
    };
    // The product alone cannot decide: -2 * -3 is a plausible 6, and 65536 * 65536 is 2^32, which
    // wraps to 0 in 32 bits. 46341 is the smallest side whose square, 2147488281, exceeds INT_MAX.
    for (Case c : {Case{-1, 3}, Case{3, -1}, Case{-2, -3}, Case{65536, 65536}, Case{INT_MAX, 2}, Case{46341, 46341}}) {
        EXPECT_FALSE(m.Init(c.rows, c.columns)) << c.rows << " x " << c.columns;
        EXPECT_EQ(m.GetNumRows(), 0);
        EXPECT_EQ(m.GetNumColumns(), 0);
        EXPECT_EQ(m.GetData(), nullptr);
        EXPECT_FALSE(m.SetElement(0, 0, 1));
    }
    // A zero dimension is a valid size, unlike a negative one. The matrix is usable again after
    // the refusals, and MakeUnitMatrix sets its own size.
    EXPECT_TRUE(m.Init(3, 0));
    EXPECT_TRUE(m.MakeUnitMatrix(3));
    EXPECT_TRUE(m == Make(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(Matrix, ArithmeticAndTranspose) {
    CMatrix a = Make(2, 3, {1, 2, 3, 4, 5, 6});
    CMatrix b = Make(3, 2, {7, 8, 9, 10, 11, 12});
    // The first element is 1*7 + 2*9 + 3*11 = 58.
    EXPECT_TRUE(a * b == Make(2, 2, {58, 64, 139, 154}));
    EXPECT_TRUE(a.Transpose() == Make(3, 2, {1, 4, 2, 5, 3, 6}));
    EXPECT_TRUE(a + a == a * 2.0);
    EXPECT_TRUE(a - a == CMatrix(2, 3));
    CMatrix self = a;
    // Self-assignment must not release or clear the elements before they are copied.
    self = self;
    EXPECT_TRUE(self == a);
}

TEST(Matrix, ComplexProductMatchesTheDefinition) {
    // (A + iB)(C + iD) = (AC - BD) + i(AD + BC).
    CMatrix ar = Make(2, 2, {1, 2, -3, 0.5}), ai = Make(2, 2, {0, -1, 4, 2});
    CMatrix br = Make(2, 3, {2, 0, 1, -1, 3, 5}), bi = Make(2, 3, {1, 1, 0, 2, -2, 0.25});
    CMatrix cr, ci;
    // All operands are arguments, so the object it is called on is a mere temporary. Element (0,0)
    // is 1*(2+i) + (2-i)*(-1+2i) = 2+6i, giving cr = 2 and ci = 6.
    ASSERT_TRUE(CMatrix().CMul(ar, ai, br, bi, cr, ci));
    EXPECT_LT(Residual(ar * br - ai * bi, cr), 1e-15);
    EXPECT_LT(Residual(ar * bi + ai * br, ci), 1e-15);

    // The 1x1 outputs act as markers: a refused product must neither resize nor overwrite them.
    CMatrix keepR = Make(1, 1, {7}), keepI = Make(1, 1, {8});
    EXPECT_FALSE(CMatrix().CMul(ar, Make(2, 3, {}), br, bi, keepR, keepI));
    EXPECT_FALSE(CMatrix().CMul(ar, ai, br, Make(2, 2, {}), keepR, keepI));
    EXPECT_FALSE(CMatrix().CMul(br, bi, ar, ai, keepR, keepI));  // 3 columns against 2 rows
    EXPECT_TRUE(keepR == Make(1, 1, {7}));
    EXPECT_TRUE(keepI == Make(1, 1, {8}));
}

// ---- Text form ----

TEST(MatrixText, LinesWithSeparatorReadAndWriteEachOther) {
    CMatrix m;
    ASSERT_TRUE(m.FromString("1,2\r\n3,4", ",", true));
    EXPECT_TRUE(m == Make(2, 2, {1, 2, 3, 4}));
    EXPECT_EQ(m.ToString(",", true), "1.000000,2.000000\r\n3.000000,4.000000");

    CMatrix odd = Make(2, 3, {-1.5, 1e-7, 123456.789, 0.1, -0.00000125, 2});
    std::string text = odd.ToString(" ; ", true);
    // Six decimals are written, so 1e-7 becomes zero and -0.00000125 loses its last digits. The
    // matrix read back is therefore compared with the rounded values, not with odd.
    EXPECT_EQ(text, "-1.500000 ; 0.000000 ; 123456.789000\r\n0.100000 ; -0.000001 ; 2.000000");
    CMatrix back;
    ASSERT_TRUE(back.FromString(text, " ;", true));
    EXPECT_TRUE(back == Make(2, 3, {-1.5, 0, 123456.789, 0.1, -0.000001, 2}));
}

TEST(MatrixText, WithoutLineBreaksAllElementsInRowOrder) {
    CMatrix m = Make(2, 2, {1, 2, 3, 4});
    // No sizes are written here, whereas FromString without line breaks expects rows and columns
    // first, so this text does not describe the same matrix when read.
    EXPECT_EQ(m.ToString(" ", false), "1.000000 2.000000 3.000000 4.000000");
    EXPECT_EQ(m.RowToString(1, ","), "3.000000,4.000000");
    EXPECT_EQ(m.ColToString(1, ","), "2.000000,4.000000");
    EXPECT_EQ(m.RowToString(2, ","), "");
    EXPECT_EQ(m.ColToString(-1, ","), "");
}

// The sizes and values count only when ok is nonzero; a refused text ends the test before they are
// compared.
struct TextCase {
    const char* text;
    const char* separator;
    bool lineBreak;
    int ok;
    int rows, columns;
    std::vector<double> values;
};

class FromStringTable : public testing::TestWithParam<TextCase> {};

TEST_P(FromStringTable, ReadsOrRefuses) {
    const TextCase& c = GetParam();
    CMatrix m;
    ASSERT_EQ(m.FromString(c.text, c.separator, c.lineBreak), c.ok) << c.text;
    if (!c.ok) return;
    EXPECT_TRUE(m == Make(c.rows, c.columns, c.values)) << m.ToString(",", true);
}

// In the line form the first line sets the width: after "1,2,3" the line "4" becomes 4, 0, 0, and
// "5,6,7,8" loses its 8. In the header form "2 2 1 2 3" is refused because it has three of four
// elements, while the extra 99 after a full 2x2 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Matrix, FromStringTable,
    testing::Values(
        // Line form: blank lines between rows are skipped, a line of blanks ends the matrix, short lines
        // keep zeros, surplus elements are ignored, tokens are trimmed.
        TextCase{"1 2 3\n\n4 5 6\r\n", " ", true, 1, 2, 3, {1, 2, 3, 4, 5, 6}},
        TextCase{"1,2\n  \n3,4", ",", true, 1, 1, 2, {1, 2}},
        TextCase{"1,2,3\n4\n5,6,7,8", ",", true, 1, 3, 3, {1, 2, 3, 4, 0, 0, 5, 6, 7}},
        TextCase{" 1.5 , -2e3 \n +3 , x", ",", true, 1, 2, 2, {1.5, -2000, 3, 0}},
        TextCase{"\r\n\r\n", ",", true, 0, 0, 0, {}},
        TextCase{"", ",", true, 0, 0, 0, {}},
        // A first line of many columns cannot make a huge matrix from a few bytes.
        TextCase{"1,2,3,4,5,6,7,8,9,10\n1\n2\n3\n4\n5\n6\n7\n8\n9", ",", true, 0, 0, 0, {}},
        // Header form: rows, columns, then the elements.
        TextCase{"2 3 1 2 3 4 5 6", " ", false, 1, 2, 3, {1, 2, 3, 4, 5, 6}},
        TextCase{"2,2,1,2,3,4,99", ",", false, 1, 2, 2, {1, 2, 3, 4}},
        TextCase{"0 5", " ", false, 1, 0, 5, {}},
        TextCase{"2 2 1 2 3", " ", false, 0, 0, 0, {}},
        TextCase{"1000000 1000000 1", " ", false, 0, 0, 0, {}},
        TextCase{"65536 65536 1 2", " ", false, 0, 0, 0, {}},
        TextCase{"99999999999999999999 1 1", " ", false, 0, 0, 0, {}},
        TextCase{"-2 -3 1 2 3 4 5 6", " ", false, 0, 0, 0, {}},
        TextCase{"3", " ", false, 0, 0, 0, {}},
        TextCase{"rows 2 1 2", " ", false, 0, 0, 0, {}}));

// ---- Archive form ----

TEST(MatrixArchive, StoresColumnsRowsThenElementsByRow) {
    CMatrix m = Make(2, 3, {1, 2, 3, 4, 5, -6.5});
    EXPECT_EQ(Stored(m), Bytes().I(3).I(2).D(1).D(2).D(3).D(4).D(5).D(-6.5).b);

    CArchive in(Stored(m));
    // Starting at 5x5 shows that loading replaces the size as well as the elements.
    CMatrix back(5, 5);
    back.Serialize(in);
    EXPECT_TRUE(in.IsEnd());
    EXPECT_TRUE(back == m);
    EXPECT_EQ(Stored(back), Stored(m));

    // A matrix without rows still stores its column count.
    EXPECT_EQ(Stored(CMatrix(0, 4)), Bytes().I(4).I(0).b);
}

struct BadArchive {
    const char* what;
    std::vector<uint8_t> bytes;
};

class MatrixArchiveRejects : public testing::TestWithParam<BadArchive> {};

TEST_P(MatrixArchiveRejects, SizeThatTheBytesCannotHoldThrowsAndKeepsTheMatrix) {
    CMatrix m = Make(1, 2, {7, 8});
    CArchive in(GetParam().bytes);
    EXPECT_THROW(m.Serialize(in), CArchiveException) << GetParam().what;
    // The size must be checked against the remaining bytes before the matrix is changed.
    EXPECT_TRUE(m == Make(1, 2, {7, 8}));
}

// With -2 and -1 the product 2 equals the number of elements present, so signs need their own
// check. The last case holds one whole four-byte integer and half of the next.
INSTANTIATE_TEST_SUITE_P(
    Matrix, MatrixArchiveRejects,
    testing::Values(BadArchive{"one element short", Bytes().I(2).I(2).D(1).D(2).D(3).b},
                    BadArchive{"huge size, no data", Bytes().I(1000000).I(1000000).b},
                    BadArchive{"rows x columns overflows", Bytes().I(65536).I(65536).D(1).b},
                    BadArchive{"negative columns", Bytes().I(-1).I(2).D(1).D(2).b},
                    BadArchive{"negative both", Bytes().I(-2).I(-1).D(1).D(2).b},
                    BadArchive{"size cut short", std::vector<uint8_t>{2, 0, 0, 0, 2, 0}}));

TEST(MatrixArchive, ArchiveExceptionCauseForImpossibleSize) {
    CMatrix m;
    // 2^30 elements fit in an int, so this size fails for lack of data and not through overflow.
    // The cause is needed too, hence the catch block.
    CArchive in(Bytes().I(1 << 20).I(1 << 10).D(0).b);
    try {
        m.Serialize(in);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
}

}  // namespace
