/*
 * Does dense linear algebra on row-by-row elements: products, two ways of inverting, eigenvalues
 * of a symmetric matrix and the singular value decomposition. Sizes are checked at the start, and
 * a mismatch returns false before an element is touched. The operations differ in how they treat
 * their operands: some build the result in a buffer and swap it in at the end, others work
 * directly in the elements, so a failure or an operand that is this same matrix has different
 * effects. invert builds on luDecompose, and both iterative solvers treat values as zero once they
 * vanish in single precision beside larger ones.
 */
#include "cmatrix.h"

#include <QIODevice>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {
// Gives magnitude the sign of the second argument; zero counts as positive, so the result is never
// zero just because sign is.
double withSign(double magnitude, double sign)
{
    return sign >= 0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Plane rotation of columns j and i over the first `rows` rows.
void rotateColumns(CMatrix &m, int rows, int j, int i, double c, double s)
{
    for (int r = 0; r < rows; ++r) {
        const double x = m.at(r, j);
        const double z = m.at(r, i);
        m.at(r, j) = x * c + z * s;
        m.at(r, i) = z * c - x * s;
    }
}

// Single-precision test that x is negligible against the matrix norm.
bool negligible(double x, double norm)
{
    return float(std::fabs(x) + norm) == float(norm);
}
} // namespace

// Columns come first here, while at() takes the row first. A negative size is refused by allocate
// and leaves the matrix 0 by 0.
CMatrix::CMatrix(int columns, int rows)
{
    allocate(columns, rows);
}

CMatrix::~CMatrix() = default;

bool CMatrix::allocate(int columns, int rows)
{
    if (columns < 0 || rows < 0)
        return false;
    // Elements of a matrix that already has this size keep their values, so a caller that needs
    // zeros must call setZero.
    if (columns == m_columns && rows == m_rows && !m_data.empty())
        return true;
    m_columns = columns;
    m_rows = rows;
    m_data.assign(std::size_t(columns) * std::size_t(rows), 0.0);
    return true;
}

bool CMatrix::copy(const CMatrix &other)
{
    if (!sameSize(other))
        return false;
    m_data = other.m_data;
    return true;
}

bool CMatrix::luDecompose()
{
    const int n = m_rows;
    if (m_columns < n)
        return false;
    // Each step stores the multipliers of column i below the diagonal and subtracts row i from the
    // rows under it. Rows (4 3) and (8 10) become (4 3) and (2 4): 8 / 4 = 2, then 10 - 2 * 3 = 4.
    // The last pivot divides nothing, so the loop leaves it untested.
    for (int i = 0; i + 1 < n; ++i) {
        if (at(i, i) == 0)
            return false;
        for (int r = i + 1; r < n; ++r) {
            at(r, i) /= at(i, i);
            for (int c = i + 1; c < n; ++c)
                at(r, c) -= at(r, i) * at(i, c);
        }
    }
    return true;
}

bool CMatrix::invert()
{
    const int n = m_rows;
    if (m_columns != n)
        return false;
    CMatrix lu(*this);
    // luDecompose does not test the last pivot, so it is tested here before the substitution needs
    // it.
    if (!lu.luDecompose() || (n > 0 && lu.at(n - 1, n - 1) == 0))
        return false;
    CMatrix inverse(n, n);
    CVector x(n);
    std::vector<double> e(std::size_t(n), 0.0);
    // Column k of the inverse solves A x = e, where e is the unit vector with its 1 at k. One
    // vector serves all columns, so the 1 is cleared again after use.
    for (int k = 0; k < n; ++k) {
        e[k] = 1;
        x.luSubstitute(lu.data(), n, e.data());
        e[k] = 0;
        for (int r = 0; r < n; ++r)
            inverse.at(r, k) = x[r];
    }
    m_data = inverse.m_data;
    return true;
}

// Builds the inverse in the elements of a itself. Each round picks the largest element outside the
// rows and columns already used, brings it to the diagonal by a row swap and clears the rest of
// its column. Rows (0 1) and (1 0) work here, while luDecompose stops at their first pivot.
bool CMatrix::invertGaussJordan(CMatrix &a)
{
    const int n = a.rows();
    if (a.columns() != n)
        return false;
    std::vector<int> indexRow(n), indexColumn(n), used(n, 0);
    for (int i = 0; i < n; ++i) {
        double big = 0;
        int pivotRow = -1;
        int pivotColumn = -1;
        for (int j = 0; j < n; ++j) {
            if (used[j] == 1)
                continue;
            for (int k = 0; k < n; ++k) {
                // a later element of equal magnitude wins
                if (used[k] == 0 && std::fabs(a.at(j, k)) >= big) {
                    big = std::fabs(a.at(j, k));
                    pivotRow = j;
                    pivotColumn = k;
                }
            }
        }
        if (pivotColumn < 0)
            return false; // only non-numbers left
        ++used[pivotColumn];
        if (pivotRow != pivotColumn)
            for (int l = 0; l < n; ++l)
                std::swap(a.at(pivotRow, l), a.at(pivotColumn, l));
        indexRow[i] = pivotRow;
        indexColumn[i] = pivotColumn;
        // The search starts from 0 and accepts equal values, so an all-zero remainder still yields
        // a pivot position; the zero is caught here, before the division.
        if (a.at(pivotColumn, pivotColumn) == 0)
            return false;
        const double inverse = 1.0 / a.at(pivotColumn, pivotColumn);
        // The pivot's place takes the element of the identity before the row is scaled, so it ends
        // up holding the inverse's element: a lone 4 becomes 1, then 0.25. The column cleared
        // below is treated the same way with 0.
        a.at(pivotColumn, pivotColumn) = 1;
        for (int l = 0; l < n; ++l)
            a.at(pivotColumn, l) *= inverse;
        for (int ll = 0; ll < n; ++ll) {
            if (ll == pivotColumn)
                continue;
            const double factor = a.at(ll, pivotColumn);
            a.at(ll, pivotColumn) = 0;
            for (int l = 0; l < n; ++l)
                a.at(ll, l) -= a.at(pivotColumn, l) * factor;
        }
    }
    // A row swap in the input is a column swap in the inverse, so the swaps are undone on columns,
    // the last one first.
    for (int l = n - 1; l >= 0; --l)
        if (indexRow[l] != indexColumn[l])
            for (int k = 0; k < n; ++k)
                std::swap(a.at(k, indexRow[l]), a.at(k, indexColumn[l]));
    return true;
}

void CMatrix::transpose()
{
    std::vector<double> t(m_data.size());
    // The sizes are swapped only after this loop, because at() needs the old column count. With 2
    // columns and 3 rows, element (2, 1) moves to index 1 * 3 + 2 = 5.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            t[std::size_t(c) * std::size_t(m_rows) + std::size_t(r)] = at(r, c);
    std::swap(m_columns, m_rows);
    m_data = std::move(t);
}

bool CMatrix::multiply(const CMatrix &a, const CMatrix &b)
{
    if (b.columns() != a.rows() || m_rows != b.rows() || m_columns != a.columns())
        return false;
    // The sums are collected apart from the elements, so a or b may be this matrix.
    std::vector<double> out(m_data.size(), 0.0);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            double s = 0;
            for (int k = 0; k < b.columns(); ++k)
                s += b.at(r, k) * a.at(k, c);
            out[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)] = s;
        }
    m_data = std::move(out);
    return true;
}

bool CMatrix::multiplyLeft(const CMatrix &b)
{
    // b must be square with as many rows as this matrix, which keeps the size of the result.
    if (b.columns() != m_rows || b.rows() != m_rows)
        return false;
    const CMatrix self(*this);
    return multiply(self, b);
}

bool CMatrix::gram(const CMatrix &a)
{
    if (m_rows != a.columns() || m_columns != a.columns())
        return false;
    // The sums go straight into the elements, so a must not be this matrix.
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            double s = 0;
            for (int k = 0; k < a.rows(); ++k)
                s += a.at(k, r) * a.at(k, c);
            at(r, c) = s;
        }
    return true;
}

bool CMatrix::scaleColumns(const CMatrix &a, const CVector &v)
{
    if (!sameSize(a) || v.size() < m_columns)
        return false;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            at(r, c) = a.at(r, c) * v[c];
    return true;
}

bool CMatrix::add(const CMatrix &b)
{
    if (!sameSize(b))
        return false;
    for (std::size_t i = 0; i < m_data.size(); ++i)
        m_data[i] += b.m_data[i];
    return true;
}

bool CMatrix::subtract(const CMatrix &b)
{
    if (!sameSize(b))
        return false;
    for (std::size_t i = 0; i < m_data.size(); ++i)
        m_data[i] -= b.m_data[i];
    return true;
}

void CMatrix::scale(float x)
{
    for (double &v : m_data)
        v *= x;
}

void CMatrix::setZero()
{
    std::fill(m_data.begin(), m_data.end(), 0.0);
}

// Works on the leading n x n block. Rotations change only the elements below the diagonal; the
// eigenvalues build up in d, and the matrix's own diagonal keeps its old values.
bool CMatrix::eigenJacobi(int n, CVector &d, CMatrix &v, int &count)
{
    if (n < 0 || n > m_rows || n > m_columns || d.size() < n || v.rows() < n || v.columns() < n)
        return false;
    // The lower triangle is the one read and rotated: a(p, q), p < q, is A(q, p).
    auto a = [this](int p, int q) -> double & { return at(q, p); };
    // Eigenvector k is row k of v.
    auto vec = [&v](int j, int k) -> double & { return v.at(k, j); };
    // Equals c * x - s * y and s * x + c * y, written as small corrections to the old values to
    // limit rounding; tau is s / (1 + c).
    auto rotate = [](double &x, double &y, double s, double tau) {
        const double g = x;
        const double h = y;
        x = g - s * (h + g * tau);
        y = h + s * (g - h * tau);
    };
    for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q)
            v.at(p, q) = p == q ? 1 : 0;
    // b holds the diagonal as of the start of a sweep and z the sum of its changes. Rebuilding d
    // from them after each sweep keeps rounding errors from piling up in d.
    std::vector<double> b(n), z(n, 0.0);
    for (int p = 0; p < n; ++p)
        b[p] = d[p] = at(p, p);
    count = 0;
    for (int sweep = 1; sweep <= 50; ++sweep) {
        float sm = 0;
        for (int p = 0; p + 1 < n; ++p)
            for (int q = p + 1; q < n; ++q)
                sm += float(std::fabs(a(p, q)));
        // A matrix that is diagonal from the start leaves here with count 0.
        if (sm == 0)
            return true;
        // The first three sweeps rotate only larger elements: with n = 3 and sm = 9 the limit is
        // 0.2 * 9 / 9 = 0.2. Later sweeps take every non-zero one.
        const double threshold = sweep < 4 ? 0.2 * sm / (double(n) * n) : 0.0;
        for (int p = 0; p + 1 < n; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double g = 100.0 * std::fabs(a(p, q));
                // After four sweeps an element is simply zeroed if even 100 times its size is lost
                // beside both diagonal values in single precision.
                if (sweep > 4 && float(std::fabs(d[p]) + g) == float(std::fabs(d[p]))
                    && float(std::fabs(d[q]) + g) == float(std::fabs(d[q]))) {
                    a(p, q) = 0;
                } else if (std::fabs(a(p, q)) > threshold) {
                    double h = d[q] - d[p];
                    double t;
                    // t is the tangent of the rotation angle. When h dwarfs the element, a / h is
                    // accurate enough and avoids squaring a huge theta.
                    if (float(std::fabs(h) + g) == float(std::fabs(h))) {
                        t = a(p, q) / h;
                    } else {
                        const double theta = 0.5 * h / a(p, q);
                        // The smaller root is taken, so the angle stays within 45 degrees. With
                        // both diagonal values 2 and the element 1, theta is 0 and t is 1, which
                        // gives the eigenvalues 1 and 3.
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0)
                            t = -t;
                    }
                    const double c = 1.0 / std::sqrt(1 + t * t);
                    const double s = t * c;
                    const double tau = s / (1.0 + c);
                    h = t * a(p, q);
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    a(p, q) = 0;
                    // Three loops, because the smaller index must come first in a(): j lies before
                    // p, between p and q, or after q.
                    for (int j = 0; j < p; ++j)
                        rotate(a(j, p), a(j, q), s, tau);
                    for (int j = p + 1; j < q; ++j)
                        rotate(a(p, j), a(j, q), s, tau);
                    for (int j = q + 1; j < n; ++j)
                        rotate(a(p, j), a(q, j), s, tau);
                    for (int j = 0; j < n; ++j)
                        rotate(vec(j, p), vec(j, q), s, tau);
                    ++count;
                }
            }
        }
        for (int p = 0; p < n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0;
        }
    }
    return true;
}

// Reduces the matrix to a bidiagonal form with w on the diagonal and rv1 above it, accumulates the
// reflections in v and in this matrix, then iterates until rv1 vanishes. The elements are
// overwritten from the start, so the input is lost even when the result is false.
bool CMatrix::svdcmp(CMatrix &wMatrix, CMatrix &v)
{
    const int m = m_rows;
    const int n = m_columns;
    // w is used as a flat array, so a shape with at least n elements is kept, and elements past n
    // stay as they were.
    if (int(wMatrix.m_data.size()) < n && !wMatrix.allocate(n, 1))
        return false;
    if (!v.allocate(n, n))
        return false;
    double *w = wMatrix.data();
    std::vector<double> rv1(std::size_t(n), 0.0);
    double g = 0, scale = 0, anorm = 0, s = 0, f = 0, h = 0;
    int l = 0;

    // Householder reduction to bidiagonal form
    for (int i = 0; i < n; ++i) {
        l = i + 1;
        // Stores the element above the diagonal that the previous round's row reflection left; for
        // i = 0 both factors are 0.
        rv1[i] = scale * g;
        g = s = scale = 0;
        if (i < m) {
            // Dividing by the sum of magnitudes keeps the squares from overflowing or vanishing. A
            // zero column needs no reflection.
            for (int k = i; k < m; ++k)
                scale += std::fabs(at(k, i));
            if (scale != 0) {
                for (int k = i; k < m; ++k) {
                    at(k, i) /= scale;
                    s += at(k, i) * at(k, i);
                }
                f = at(i, i);
                // g takes the sign opposite to f, so f - g cannot cancel. For a column (3, 4),
                // leaving the scaling aside, g is -5 and f - g is 8; w then receives -5.
                g = -withSign(std::sqrt(s), f);
                h = f * g - s;
                at(i, i) = f - g;
                for (int j = l; j < n; ++j) {
                    s = 0;
                    for (int k = i; k < m; ++k)
                        s += at(k, i) * at(k, j);
                    f = s / h;
                    for (int k = i; k < m; ++k)
                        at(k, j) += f * at(k, i);
                }
                for (int k = i; k < m; ++k)
                    at(k, i) *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0;
        if (i < m && i != n - 1) {
            for (int k = l; k < n; ++k)
                scale += std::fabs(at(i, k));
            if (scale != 0) {
                for (int k = l; k < n; ++k) {
                    at(i, k) /= scale;
                    s += at(i, k) * at(i, k);
                }
                f = at(i, l);
                g = -withSign(std::sqrt(s), f);
                h = f * g - s;
                at(i, l) = f - g;
                // The part of rv1 from l on serves as scratch space here; each final value is
                // written at the start of its own round.
                for (int k = l; k < n; ++k)
                    rv1[k] = at(i, k) / h;
                for (int j = l; j < m; ++j) {
                    s = 0;
                    for (int k = l; k < n; ++k)
                        s += at(j, k) * at(i, k);
                    for (int k = l; k < n; ++k)
                        at(j, k) += s * rv1[k];
                }
                for (int k = l; k < n; ++k)
                    at(i, k) *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }
    // right-hand transformations
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1) {
            if (g != 0) {
                // Two divisions in a row, since the product of the divisors could underflow.
                for (int j = l; j < n; ++j)
                    v.at(j, i) = (at(i, j) / at(i, l)) / g;
                for (int j = l; j < n; ++j) {
                    s = 0;
                    for (int k = l; k < n; ++k)
                        s += at(i, k) * v.at(k, j);
                    for (int k = l; k < n; ++k)
                        v.at(k, j) += s * v.at(k, i);
                }
            }
            for (int j = l; j < n; ++j)
                v.at(i, j) = v.at(j, i) = 0;
        }
        v.at(i, i) = 1;
        g = rv1[i];
        l = i;
    }
    // left-hand transformations
    for (int i = std::min(m, n) - 1; i >= 0; --i) {
        l = i + 1;
        g = w[i];
        for (int j = l; j < n; ++j)
            at(i, j) = 0;
        if (g != 0) {
            g = 1.0 / g;
            for (int j = l; j < n; ++j) {
                s = 0;
                for (int k = l; k < m; ++k)
                    s += at(k, i) * at(k, j);
                f = (s / at(i, i)) * g;
                for (int k = i; k < m; ++k)
                    at(k, j) += f * at(k, i);
            }
            for (int j = i; j < m; ++j)
                at(j, i) *= g;
        } else {
            for (int j = i; j < m; ++j)
                at(j, i) = 0;
        }
        // Adds the identity's share of the reflection; where w[i] is 0, the cleared column becomes
        // a unit vector.
        ++at(i, i);
    }
    // diagonalisation of the bidiagonal form
    for (int k = n - 1; k >= 0; --k) {
        for (int its = 1; its <= 30; ++its) {
            bool flag = true;
            int nm = 0;
            // Looks upwards for a place where the block ending at k splits. A negligible rv1[l]
            // separates it cleanly; a negligible w[l - 1] leaves flag set, and rv1[l] must first
            // be rotated away.
            for (l = k; l >= 0; --l) {
                nm = l - 1;
                // rv1[0] is always 0; testing l also bounds a non-number
                if (l == 0 || negligible(rv1[l], anorm)) {
                    flag = false;
                    break;
                }
                if (negligible(w[nm], anorm))
                    break;
            }
            if (flag) {
                double c = 0;
                s = 1;
                for (int i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (negligible(f, anorm))
                        break;
                    g = w[i];
                    h = hypotenuse(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    rotateColumns(*this, m, nm, i, c, s);
                }
            }
            double z = w[k];
            if (l == k) {
                // Singular values are kept non-negative: turning -5 into 5 and negating column k
                // of v leaves the product the same.
                if (z < 0) {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j)
                        v.at(j, k) = -v.at(j, k);
                }
                break;
            }
            if (its == 30)
                return false;
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            // Derives a shift from the lowest 2 x 2 part of the block, which makes rv1[k] shrink
            // quickly over the passes.
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = hypotenuse(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + withSign(g, f))) - h)) / x;
            double c = 1;
            s = 1;
            // Each step rotates two columns of v and then two of this matrix, pushing the unwanted
            // element one place down until it leaves the block.
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = hypotenuse(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                rotateColumns(v, n, j, i, c, s);
                z = hypotenuse(f, h);
                w[j] = z;
                // With z at 0 any rotation will do, so c and s keep their values and no division
                // takes place.
                if (z != 0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                rotateColumns(*this, m, j, i, c, s);
            }
            rv1[l] = 0;
            // The remainder goes back to rv1[k], where the next pass tests whether it has become
            // negligible.
            rv1[k] = f;
            w[k] = x;
        }
    }
    return true;
}

bool CMatrix::print(QIODevice *device) const
{
    if (!device)
        return false;
    QTextStream out(device);
    out << m_columns << "*" << m_rows << "Matrix\r\n";
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c)
            out << at(r, c) << ",";
        out << "\r\n";
    }
    // Flushing first lets a failed write show in the status.
    out.flush();
    return out.status() == QTextStream::Ok;
}
