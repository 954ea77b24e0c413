#pragma once

#include "cvector.h"

#include <cstddef>
#include <vector>

class QIODevice;

// A dense matrix of doubles stored row by row: element (r, c) is
// data()[r * columns() + c]. Operations whose sizes do not fit, and
// numeric failures (a zero pivot, no convergence), change nothing or stop
// where they are and return false; nothing ends the program.
class CMatrix
{
public:
    CMatrix() = default;
    CMatrix(int columns, int rows);
    virtual ~CMatrix();
    CMatrix(const CMatrix &) = default;
    CMatrix &operator=(const CMatrix &) = default;

    // Zeroed elements of this size unless the matrix has it already.
    bool allocate(int columns, int rows);
    // Element-wise copy from a matrix of the same size.
    virtual bool copy(const CMatrix &other);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double &at(int r, int c) { return m_data[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)]; }
    double at(int r, int c) const { return m_data[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)]; }
    double *data() { return m_data.data(); }
    const double *data() const { return m_data.data(); }

    // In place, without pivoting, over n = rows(); L (unit diagonal) and U
    // share the elements. False when a pivot is zero (the matrix is then
    // partly decomposed) or there are fewer columns than rows.
    bool luDecompose();
    // A := A^-1 through the LU decomposition; unchanged when it fails.
    bool invert();
    // a := a^-1 by Gauss-Jordan elimination with full pivoting; a zero pivot
    // stops it with a partly transformed.
    static bool invertGaussJordan(CMatrix &a);
    void transpose();
    // this := b a; this must already have b's rows and a's columns.
    bool multiply(const CMatrix &a, const CMatrix &b);
    // this := b this
    bool multiplyLeft(const CMatrix &b);
    // this := a^T a
    bool gram(const CMatrix &a);
    // this(r, c) := a(r, c) v[c]
    bool scaleColumns(const CMatrix &a, const CVector &v);
    bool add(const CMatrix &b);
    bool subtract(const CMatrix &b);
    void scale(float x);
    void setZero();
    // Cyclic Jacobi rotations on this symmetric n x n matrix (its lower
    // triangle is read and rotated): eigenvalues into d, eigenvector k into
    // row k of v, the number of rotations into count. At most 50 sweeps.
    bool eigenJacobi(int n, CVector &d, CMatrix &v, int &count);
    // A = U diag(w) V^T of this matrix, U replacing it; the singular values
    // go into w's elements (unsorted), V into v. False after 30 iterations
    // of one value without convergence.
    bool svdcmp(CMatrix &w, CMatrix &v);
    // The sizes and "Matrix", then one line per row, each element followed
    // by ","; lines end with CR LF.
    bool print(QIODevice *device) const;

private:
    bool sameSize(const CMatrix &other) const
    {
        return m_columns == other.m_columns && m_rows == other.m_rows;
    }

    int m_columns = 0;
    int m_rows = 0;
    std::vector<double> m_data;
};
