#pragma once
// CMatrix: the geometry library's dense matrix of doubles with the direct and iterative routines of
// numerical linear algebra.
//
// Conventions:
// - Elements are row-major: element (i, j) is at index i * columns + j of the array.
// - Results are int used as BOOL (1 success, 0 failure) unless a routine says otherwise; nothing
//   throws except a malformed archive (CArchiveException).
// - The routines that decompose or invert work in place: afterwards the matrix holds the result they
//   name. After a failure it holds whatever had been computed so far.
// - Tolerances and iteration limits are the caller's arguments. Where a routine tests for zero, the
//   test is an exact comparison with 0.0 unless its comment names a tolerance.
// - Sizes are ints, and so is every element index: rows x columns never exceeds INT_MAX, and a size
//   that would is refused rather than wrapped.
#include <memory>
#include <string>

class CArchive;

class CMatrix {
public:
    // 1 x 1, zero.
    CMatrix();
    // n x n, zero.
    explicit CMatrix(int n);
    // rows x columns, zero.
    CMatrix(int rows, int columns);
    // n x n (or rows x columns) elements copied from 'values' in row order.
    CMatrix(int n, const double values[]);
    CMatrix(int rows, int columns, const double values[]);
    CMatrix(const CMatrix& other);
    CMatrix& operator=(const CMatrix& other);
    virtual ~CMatrix();

    // Archive form: int columns, int rows, then rows x columns 8-byte doubles in row order. Loading
    // replaces the elements; a size that the remaining bytes cannot hold throws CArchiveException
    // (badFormat) and leaves the matrix as it was.
    virtual void Serialize(CArchive& ar);

    // Frees the old elements and makes rows x columns zeros. FALSE, leaving a 0 x 0 matrix without
    // elements, when a size is negative, rows x columns exceeds INT_MAX or the allocation fails.
    int Init(int rows, int columns);
    // n x n identity; FALSE when Init fails.
    int MakeUnitMatrix(int n);
    // Copies rows x columns doubles from 'values'.
    void SetData(const double values[]);
    // Every element 0.
    void ReSetData();

    // FALSE, changing nothing, outside the matrix or when it holds no elements.
    int SetElement(int row, int column, double value);
    // No range check (asserted in debug builds).
    double GetElement(int row, int column) const;
    // The address of the row's first element.
    double* operator[](int row) { return m_data.get() + Offset(row, 0); }
    const double* operator[](int row) const { return m_data.get() + Offset(row, 0); }

    int GetNumRows() const { return m_rows; }
    int GetNumColumns() const { return m_columns; }
    // Null when the matrix holds no elements.
    double* GetData() const { return m_data.get(); }
    // Copies a row (columns values) or a column (rows values) into 'out' and returns the count.
    int GetRowVuvuva(int row, double out[]) const;
    int GetColVuvuva(int column, double out[]) const;

    // Same sizes and every element exactly equal.
    bool operator==(const CMatrix& other) const;
    bool operator!=(const CMatrix& other) const { return !(*this == other); }
    // Element-wise; the other matrix has this matrix's size.
    CMatrix operator+(const CMatrix& other) const;
    CMatrix operator-(const CMatrix& other) const;
    CMatrix operator*(double value) const;
    // rows(this) x columns(other); the other has as many rows as this has columns.
    CMatrix operator*(const CMatrix& other) const;
    CMatrix Transpose() const;

    // The complex product (AR + i AI)(BR + i BI) = CR + i CI with three real products a term. FALSE,
    // leaving CR and CI unchanged, when AR and AI or BR and BI differ in size or AR's columns are
    // not BR's rows. Does not use the matrix it is called on.
    int CMul(const CMatrix& AR, const CMatrix& AI, const CMatrix& BR, const CMatrix& BI, CMatrix& CR,
             CMatrix& CI) const;

    // Text form. Elements are written as "%f" (six decimals, '.' whatever the locale). With
    // 'lineBreak' a row's elements are joined by 'separator' and the rows by "\r\n" (nothing after the
    // last); without it all elements in row order are joined by 'separator'. No size header.
    std::string ToString(const std::string& separator, bool lineBreak) const;
    // One row or column joined by 'separator'; empty outside the matrix.
    std::string RowToString(int row, const std::string& separator) const;
    std::string ColToString(int column, const std::string& separator) const;
    // Reads the text form; every byte of 'separator' delimits. With 'lineBreak': one row a line (a
    // line that trims to nothing ends the matrix), as many columns as the first line has tokens,
    // missing elements 0 and surplus ones ignored. Without it: rows and columns, then the elements
    // in row order. FALSE for an empty text, for sizes missing or out of range, for a size the text
    // cannot fill (without 'lineBreak': more elements than tokens follow; with it: more elements
    // than the text has bytes) and when Init fails.
    int FromString(const std::string& text, const std::string& separator, bool lineBreak);

    // Inverses, determinant and rank (square unless stated; a matrix that is not is refused).
    // Gauss-Jordan with full pivoting; FALSE when the largest remaining pivot is exactly zero.
    int InvertGaussJordan();
    // The complex matrix this + i imag (same size); both parts become the inverse.
    int InvertGaussJordan(CMatrix& imag);
    // Symmetric positive definite, by the in-place bordering scheme; FALSE on a zero pivot.
    int InvertSsgj();
    // Toeplitz (the first row and column give the matrix), by Trench's recursion; FALSE when the
    // first element or a later pivot of the recursion is exactly zero.
    int InvertTrench();
    // Gaussian elimination with full pivoting; 0.0 on a zero pivot (or for a matrix that is not
    // square). The matrix is overwritten.
    double DetGauss();
    // Any size: the number of elimination steps before the largest remaining element is exactly zero.
    // The matrix is overwritten.
    int RankGauss();

    // Decompositions.
    // A = L L^T for a symmetric positive definite matrix: the matrix becomes L (zero above the
    // diagonal) and *det the determinant. FALSE when a diagonal value is not greater than 0.
    int DetCholesky(double* det);
    // Doolittle without pivoting: L unit lower and U upper triangular (n x n); the matrix holds both
    // factors. FALSE on a zero pivot or when L or U cannot be sized.
    int SplitLU(CMatrix& L, CMatrix& U);
    // Householder QR (rows >= columns, else FALSE): the matrix becomes R, Q is rows x rows orthogonal
    // and A = Q R. FALSE when a column to reduce is entirely zero; a reflection whose norm adds nothing
    // to 1.0 is skipped.
    int SplitQR(CMatrix& Q);
    // Singular value decomposition A = U S V: the matrix becomes S (singular values on the diagonal,
    // non-negative, descending), U is rows x rows, V columns x columns and holds the right singular
    // vectors as ROWS. A bidiagonal element counts as zero when it is at most eps times the largest
    // row of the bidiagonal form. FALSE when sizing fails or a singular value needs more than 60 sweeps
    // (the matrix then holds the bidiagonal form reached).
    int SplitUV(CMatrix& U, CMatrix& V, double eps);
    // The Moore-Penrose inverse AP (columns x rows) from SplitUV, summing over the leading singular
    // values that are not exactly zero. The matrix becomes S.
    int GInvertUV(CMatrix& AP, CMatrix& U, CMatrix& V, double eps);

    // Eigenvalues.
    // Householder reduction of a symmetric matrix (left unchanged) to T = Q^T A Q: diagonal[0..n-1],
    // offDiagonal[i] between i and i + 1 (offDiagonal[n-1] = 0). FALSE when Q or T cannot be sized or
    // an array is missing.
    int MakeSymTri(CMatrix& Q, CMatrix& T, double diagonal[], double offDiagonal[]);
    // Eigenvalues of the symmetric tridiagonal matrix (diagonal, offDiagonal, n values each) by QL
    // iteration with shifts, eigenvectors accumulated into the columns of Q (n x n: the Q of MakeSymTri,
    // or the identity). An off-diagonal element counts as zero when it is not larger than the running
    // maximum of eps * (|d[j]| + |c[j]|). FALSE when one eigenvalue needs more than maxIterations.
    // Then, for each position i in turn, the run of non-increasing values starting at i is followed
    // and position i exchanged with the run's last position (value and column).
    int SymTriEigenv(double diagonal[], double offDiagonal[], CMatrix& Q, int maxIterations, double eps);
    // Reduction to upper Hessenberg form by elementary similarity transformations with partial
    // pivoting; a step whose pivot is exactly zero is skipped.
    void MakeHberg();
    // Eigenvalues of a Hessenberg matrix (MakeHberg first) by double-shift QR: real parts in re,
    // imaginary parts in im. A subdiagonal element counts as zero when it is at most eps times the sum
    // of its two diagonal neighbours' absolute values. FALSE when maxIterations sweeps pass without a
    // deflation. The matrix is overwritten.
    int HBergEigenv(double re[], double im[], int maxIterations, double eps);
    // Classical Jacobi rotations of a symmetric matrix: eigenvalues from the diagonal, eigenvectors in
    // the columns of 'vectors'; done when the largest off-diagonal value is below eps (or zero). FALSE
    // when more than maxIterations rotations are needed.
    int JacobiEigenv(double values[], CMatrix& vectors, int maxIterations, double eps);
    // Threshold Jacobi; eps must be greater than 0 and the elements finite, else FALSE.
    int JacobiEigenv2(double values[], CMatrix& vectors, double eps);

private:
    size_t Offset(int row, int column) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    double& At(int row, int column) { return m_data[Offset(row, column)]; }
    double At(int row, int column) const { return m_data[Offset(row, column)]; }
    size_t Count() const { return size_t(m_rows) * size_t(m_columns); }
    bool IsSquare() const { return m_data && m_rows == m_columns; }
    // The largest absolute value among rows and columns k on, and where it is (k, k when all are zero
    // or not numbers).
    double LargestFrom(int k, int& row, int& column) const;
    // 'count' elements from (row, column) along the row or down the column, joined by 'separator'.
    std::string Joined(int row, int column, int count, bool alongRow, const std::string& separator) const;
    void SwapRows(int a, int b);
    void SwapColumns(int a, int b);
    // The rotation of two values: cs = (cos, sin) with fg[0] becoming the signed length and fg[1] 0;
    // both 0 gives the identity.
    static void sss(double fg[2], double cs[2]);
    // The final step of SplitUV: the diagonal and superdiagonal back into the matrix, V transposed.
    void ppp(const double diag[], const double super[], int count, CMatrix& V);

    int m_columns = 0;
    int m_rows = 0;
    std::unique_ptr<double[]> m_data;
};
