// CMatrix: construction, access, arithmetic, the text form and the archive form.
#include "geometry/Matrix.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "geometry/MTokenizer.h"
#include "platform/Archive.h"

namespace {

// A new zeroed array of 'count' doubles, or null when the allocation fails.
std::unique_ptr<double[]> NewElements(size_t count) {
    // The trailing parentheses zero the elements, which FromString relies on for short lines. A
    // count of 0 still gives a non-null array.
    return std::unique_ptr<double[]>(new (std::nothrow) double[count]());
}

// Whether rows x columns is a size the matrix can index with ints.
bool IsValidSize(long long rows, long long columns) {
    // Each factor is limited before the multiplication, so the product cannot overflow long long.
    return rows >= 0 && columns >= 0 && rows <= INT_MAX && columns <= INT_MAX && rows * columns <= INT_MAX;
}

const char kBlanks[] = " \t\r\n\v\f";

std::string Trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// "%f" in the C locale.
void AppendFixed(std::string& out, double v) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the conversion fits.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, r.ptr);
}

// The leading number of a trimmed token, 0 when it starts with none (an optional '+' is allowed).
template <class T> bool ParseLeading(const std::string& token, T& value) {
    const char* p = token.data();
    const char* end = p + token.size();
    // from_chars does not accept a leading plus itself.
    if (p != end && *p == '+') ++p;
    value = 0;
    // Parsing stops at the first character that does not fit, so "3.5mm" gives 3.5. A number out
    // of range counts as a failure.
    auto r = std::from_chars(p, end, value);
    return r.ec == std::errc();
}

double TextToDouble(const std::string& token) {
    double v;
    return ParseLeading(token, v) ? v : 0.0;
}

// Every token of 'text' split at the bytes of 'delimiters'.
std::vector<std::string> Tokens(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> out;
    CMTokenizer tok(text, delimiters);
    std::string t;
    while (tok.Next(t)) out.push_back(t);
    return out;
}

}  // namespace

CMatrix::CMatrix() : CMatrix(1, 1) {}

CMatrix::CMatrix(int n) : CMatrix(n, n) {}

CMatrix::CMatrix(int rows, int columns) { Init(rows, columns); }

CMatrix::CMatrix(int n, const double values[]) : CMatrix(n, n, values) {}

CMatrix::CMatrix(int rows, int columns, const double values[]) {
    // Values are copied only once Init has set the size, since SetData takes its count from the
    // matrix.
    if (Init(rows, columns)) SetData(values);
}

CMatrix::CMatrix(const CMatrix& other) { *this = other; }

CMatrix& CMatrix::operator=(const CMatrix& other) {
    // Without this test Init would free the elements that are about to be copied.
    if (this == &other) return *this;
    // A source without elements makes this matrix 0 x 0 as well, rather than leaving the old
    // contents.
    if (!other.m_data) {
        m_data.reset();
        m_rows = m_columns = 0;
        return *this;
    }
    if (Init(other.m_rows, other.m_columns)) std::copy_n(other.m_data.get(), Count(), m_data.get());
    return *this;
}

CMatrix::~CMatrix() = default;

int CMatrix::Init(int rows, int columns) {
    // The old contents go first, so a rejected size or a failed allocation leaves the matrix 0 x 0
    // with null data. A valid size with zero rows or columns still gets an array, so m_data is not
    // null then.
    m_data.reset();
    m_rows = m_columns = 0;
    if (!IsValidSize(rows, columns)) return 0;
    auto data = NewElements(size_t(rows) * size_t(columns));
    if (!data) return 0;
    m_data = std::move(data);
    m_rows = rows;
    m_columns = columns;
    return 1;
}

int CMatrix::MakeUnitMatrix(int n) {
    if (!Init(n, n)) return 0;
    // Init has zeroed the elements, so only the diagonal needs writing.
    for (int i = 0; i < n; ++i) At(i, i) = 1.0;
    return 1;
}

void CMatrix::SetData(const double values[]) {
    // The array must hold at least Count() values, as its length cannot be checked here.
    if (m_data && values) std::copy_n(values, Count(), m_data.get());
}

void CMatrix::ReSetData() {
    if (m_data) std::fill_n(m_data.get(), Count(), 0.0);
}

int CMatrix::SetElement(int row, int column, double value) {
    if (!m_data || row < 0 || row >= m_rows || column < 0 || column >= m_columns) return 0;
    At(row, column) = value;
    return 1;
}

double CMatrix::GetElement(int row, int column) const {
    // The range is a precondition here, whereas SetElement reports a bad index by returning 0.
    assert(m_data && row >= 0 && row < m_rows && column >= 0 && column < m_columns);
    return At(row, column);
}

int CMatrix::GetRowVuvuva(int row, double out[]) const {
    assert(row >= 0 && row < m_rows);
    // The caller provides room for m_columns values; the return value is the number written.
    for (int j = 0; j < m_columns; ++j) out[j] = At(row, j);
    return m_columns;
}

int CMatrix::GetColVuvuva(int column, double out[]) const {
    assert(column >= 0 && column < m_columns);
    for (int i = 0; i < m_rows; ++i) out[i] = At(i, column);
    return m_rows;
}

bool CMatrix::operator==(const CMatrix& other) const {
    if (m_rows != other.m_rows || m_columns != other.m_columns) return false;
    // Elements are compared exactly, without a tolerance, so a matrix holding a NaN is not equal
    // even to itself.
    for (size_t i = 0; i < Count(); ++i)
        if (m_data[i] != other.m_data[i]) return false;
    return true;
}

CMatrix CMatrix::operator+(const CMatrix& other) const {
    assert(m_rows == other.m_rows && m_columns == other.m_columns);
    CMatrix r(*this);
    for (size_t i = 0; i < Count(); ++i) r.m_data[i] += other.m_data[i];
    return r;
}

CMatrix CMatrix::operator-(const CMatrix& other) const {
    assert(m_rows == other.m_rows && m_columns == other.m_columns);
    CMatrix r(*this);
    for (size_t i = 0; i < Count(); ++i) r.m_data[i] -= other.m_data[i];
    return r;
}

CMatrix CMatrix::operator*(double value) const {
    CMatrix r(*this);
    for (size_t i = 0; i < Count(); ++i) r.m_data[i] *= value;
    return r;
}

CMatrix CMatrix::operator*(const CMatrix& other) const {
    assert(m_columns == other.m_rows);
    // The result takes its rows from the left and its columns from the right factor: 2 x 3 times 3
    // x 4 gives 2 x 4.
    CMatrix r(m_rows, other.m_columns);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < other.m_columns; ++j) {
            double s = 0;
            for (int k = 0; k < m_columns; ++k) s += At(i, k) * other.At(k, j);
            r.At(i, j) = s;
        }
    return r;
}

CMatrix CMatrix::Transpose() const {
    CMatrix r(m_columns, m_rows);
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_columns; ++j) r.At(j, i) = At(i, j);
    return r;
}

int CMatrix::CMul(const CMatrix& AR, const CMatrix& AI, const CMatrix& BR, const CMatrix& BI, CMatrix& CR,
                  CMatrix& CI) const {
    // Real and imaginary parts must agree in size, and the columns of A must match the rows of B.
    // On a mismatch CR and CI stay as they were.
    if (AR.m_rows != AI.m_rows || AR.m_columns != AI.m_columns || BR.m_rows != BI.m_rows ||
        BR.m_columns != BI.m_columns || AR.m_columns != BR.m_rows)
        return 0;
    // The result is built in temporaries, so CR or CI may be the same object as one of the inputs.
    CMatrix re(AR.m_rows, BR.m_columns), im(AR.m_rows, BR.m_columns);
    for (int i = 0; i < AR.m_rows; ++i)
        for (int j = 0; j < BR.m_columns; ++j) {
            double sr = 0, si = 0;
            for (int k = 0; k < AR.m_columns; ++k) {
                double ar = AR.At(i, k), ai = AI.At(i, k), br = BR.At(k, j), bi = BI.At(k, j);
                // Three multiplications instead of four: g - e - f equals ar * bi + ai * br. For
                // (1 + 2i)(3 + 4i), e = 3, f = 8 and g = 21, which gives -5 + 10i.
                double e = ar * br, f = ai * bi, g = (ar + ai) * (br + bi);
                sr += e - f;
                si += g - e - f;
            }
            re.At(i, j) = sr;
            im.At(i, j) = si;
        }
    CR = re;
    CI = im;
    return 1;
}

void CMatrix::SwapRows(int a, int b) {
    for (int j = 0; j < m_columns; ++j) std::swap(At(a, j), At(b, j));
}

void CMatrix::SwapColumns(int a, int b) {
    for (int i = 0; i < m_rows; ++i) std::swap(At(i, a), At(i, b));
}

// ---- Text form ----

std::string CMatrix::ToString(const std::string& separator, bool lineBreak) const {
    std::string out;
    for (int i = 0; i < m_rows; ++i) {
        // Without line breaks the rows run together and the size is not written. FromString's
        // one-line form expects rows and columns in front, so a caller who wants to read the text
        // back that way has to add them.
        if (i > 0) out += lineBreak ? "\r\n" : separator;
        out += RowToString(i, separator);
    }
    return out;
}

std::string CMatrix::Joined(int row, int column, int count, bool alongRow, const std::string& separator) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += separator;
        // The index i moves along the columns of one row or down the rows of one column, so both
        // text functions share this loop.
        AppendFixed(out, alongRow ? At(row, column + i) : At(row + i, column));
    }
    return out;
}

std::string CMatrix::RowToString(int row, const std::string& separator) const {
    if (!m_data || row < 0 || row >= m_rows) return {};
    return Joined(row, 0, m_columns, true, separator);
}

std::string CMatrix::ColToString(int column, const std::string& separator) const {
    if (!m_data || column < 0 || column >= m_columns) return {};
    return Joined(0, column, m_rows, false, separator);
}

int CMatrix::FromString(const std::string& text, const std::string& separator, bool lineBreak) {
    if (text.empty()) return 0;
    if (lineBreak) {
        std::vector<std::string> lines;
        // Runs of line ends count as one, so empty lines vanish here; a line holding only blanks
        // ends the matrix below.
        CMTokenizer cut(text, "\r\n");
        std::string line;
        while (cut.Next(line)) {
            line = Trimmed(line);
            if (line.empty()) break;
            lines.push_back(line);
        }
        if (lines.empty()) return 0;
        long long rows = static_cast<long long>(lines.size());
        // The first line fixes the column count. With a comma, "1,2,3" followed by "4,5" makes a 2
        // x 3 matrix whose last element is 0.
        long long columns = static_cast<long long>(Tokens(lines[0], separator).size());
        // Rows and columns come from the text, but short lines are filled with zeros: the text must
        // at least have a byte for every element, so a few bytes never claim a huge matrix.
        if (!IsValidSize(rows, columns) || rows * columns > static_cast<long long>(text.size())) return 0;
        if (!Init(static_cast<int>(rows), static_cast<int>(columns))) return 0;
        for (int i = 0; i < m_rows; ++i) {
            std::vector<std::string> tokens = Tokens(lines[i], separator);
            // Surplus tokens of a longer line are ignored. Each byte of the separator splits on
            // its own and runs collapse, so "1,,3" has two tokens, not an empty one in the middle.
            int count = std::min(m_columns, static_cast<int>(tokens.size()));
            for (int j = 0; j < count; ++j) At(i, j) = TextToDouble(Trimmed(tokens[j]));
        }
        return 1;
    }

    std::vector<std::string> tokens = Tokens(text, separator);
    if (tokens.size() < 2) return 0;
    // Parsed as long long, so that a size beyond int is still read and then refused by
    // IsValidSize.
    long long rows = 0, columns = 0;
    if (!ParseLeading(Trimmed(tokens[0]), rows) || !ParseLeading(Trimmed(tokens[1]), columns)) return 0;
    // The announced size must be filled by the elements that follow.
    if (!IsValidSize(rows, columns) || rows * columns > static_cast<long long>(tokens.size() - 2)) return 0;
    if (!Init(static_cast<int>(rows), static_cast<int>(columns))) return 0;
    // The first two tokens are the size: "2,2,1,2,3,4" has six, leaving four for the 2 x 2
    // elements. Tokens beyond the announced size are ignored, and one that is not a number becomes
    // 0.
    for (size_t i = 0; i < Count(); ++i) m_data[i] = TextToDouble(Trimmed(tokens[i + 2]));
    return 1;
}

// ---- Archive form ----

void CMatrix::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Columns come before rows, the reverse of the constructor's order. Reading below depends
        // on the same order and on the 32-bit width.
        ar << int32_t(m_columns) << int32_t(m_rows);
        for (size_t i = 0; i < Count(); ++i) ar << m_data[i];
        return;
    }
    int32_t columns = 0, rows = 0;
    ar >> columns >> rows;
    if (!IsValidSize(rows, columns))
        throw CArchiveException(CArchiveException::badFormat, "matrix size out of range");
    size_t count = size_t(rows) * size_t(columns);
    // The count comes from the archive, so it goes through CheckCount before memory is requested
    // for it.
    ar.CheckCount(count, sizeof(double));
    auto data = NewElements(count);
    if (!data) throw CArchiveException(CArchiveException::generic, "matrix elements cannot be allocated");
    // The elements are read into a separate array, so an exception during reading leaves the
    // matrix with its old size and contents.
    for (size_t i = 0; i < count; ++i) ar >> data[i];
    m_data = std::move(data);
    m_rows = rows;
    m_columns = columns;
}
