/*
 * Dense vector arithmetic, with the substitution half of a linear solver whose factoring half is
 * CMatrix. Sizes are checked before anything is written, so a false result leaves this vector as
 * it was. luSolve() has the matrix factored in place and then passes the factors to
 * luSubstitute(), which checks nothing itself.
 */
#include "cvector.h"

#include "cmatrix.h"

#include <algorithm>
#include <cmath>

CVector::CVector(int n)
{
    allocate(n);
}

void CVector::allocate(int n)
{
    // A negative n would become a huge size_t, hence the clamp before the cast.
    m_data.assign(size_t(std::max(0, n)), 0.0);
}

bool CVector::copyFrom(const CVector &other)
{
    if (size() < other.size())
        return false;
    // A longer vector keeps its tail: copying 3 elements into 5 leaves the last two alone.
    std::copy(other.m_data.cbegin(), other.m_data.cend(), m_data.begin());
    return true;
}

bool CVector::add(const CVector &other)
{
    if (other.size() < size())
        return false;
    for (int i = 0; i < size(); ++i)
        m_data[i] += other.m_data[i];
    return true;
}

bool CVector::subtract(const CVector &other)
{
    if (other.size() < size())
        return false;
    for (int i = 0; i < size(); ++i)
        m_data[i] -= other.m_data[i];
    return true;
}

void CVector::scale(double x)
{
    for (double &v : m_data)
        v *= x;
}

bool CVector::setProduct(const CMatrix &m, const CVector &v)
{
    if (m.rows() < size() || v.size() < m.columns())
        return false;
    // v may be this vector, so the sums go to a separate buffer until the last row has read it.
    std::vector<double> out(m_data.size());
    for (int i = 0; i < size(); ++i) {
        double s = 0;
        for (int c = 0; c < m.columns(); ++c)
            s += m.at(i, c) * v[c];
        out[i] = s;
    }
    m_data = out;
    return true;
}

bool CVector::luSolve(CMatrix &a, const CMatrix &b)
{
    const int n = a.rows();
    if (a.columns() != n || b.rows() < n || b.columns() != 1 || size() != n)
        return false;
    // From here on a no longer holds the matrix; a caller that still needs it keeps a copy.
    if (!a.luDecompose())
        return false;
    luSubstitute(a.data(), n, b.data());
    return true;
}

void CVector::luSubstitute(const double *lu, int n, const double *b)
{
    std::copy_n(b, n, m_data.begin());
    // Forward pass: the lower factor's diagonal is an implied 1, so nothing is divided. With lu
    // rows {2, 1}, {2, 3} and b = {4, 14}, this leaves {4, 6}.
    for (int i = 1; i < n; ++i) {
        double s = m_data[i];
        for (int j = 0; j < i; ++j)
            s -= lu[i * n + j] * m_data[j];
        m_data[i] = s;
    }
    // Backward pass, last row first, since each row needs the results after it. The example goes
    // on with 6 / 3 = 2, then (4 - 1 * 2) / 2 = 1.
    for (int i = n - 1; i >= 0; --i) {
        double s = m_data[i];
        for (int j = i + 1; j < n; ++j)
            s -= lu[i * n + j] * m_data[j];
        m_data[i] = s / lu[i * n + i];
    }
}

double CVector::norm() const
{
    float s = 0;
    for (double v : m_data)
        s += float(v * v);
    return std::sqrt(double(s));
}

double CVector::dot(const CVector &other) const
{
    float s = 0;
    // Unequal lengths are no error: the common leading part counts.
    const int n = std::min(size(), other.size());
    for (int i = 0; i < n; ++i)
        s += float(m_data[i] * other.m_data[i]);
    return s;
}

bool CVector::normalize()
{
    const double n = norm();
    // The float sum in norm() is infinite for an element of 1e20 and 0 for one of 1e-30; both are
    // refused here.
    if (n == 0 || !std::isfinite(n))
        return false;
    for (double &v : m_data)
        v /= n;
    return true;
}

bool CVector::cross(const CVector &other)
{
    if (size() != 3 || other.size() != 3)
        return false;
    const double *a = m_data.data();
    const double *b = other.m_data.data();
    // All three are computed before the assignment, because a points into m_data.
    const float x = float(a[1] * b[2] - a[2] * b[1]);
    const float y = float(a[2] * b[0] - a[0] * b[2]);
    const float z = float(a[0] * b[1] - a[1] * b[0]);
    m_data = {x, y, z};
    return true;
}

bool CVector::toFloat3(float out[3]) const
{
    if (size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = float(m_data[i]);
    return true;
}

bool CVector::copyRange(const CVector &other, int index, int count)
{
    if (index < 0 || count < 0 || count > size() || index > other.size() - count)
        return false;
    std::copy_n(other.m_data.cbegin() + index, count, m_data.begin());
    return true;
}

bool CVector::copyRangeFromFloats(const float *array, int arraySize, int index, int count)
{
    if (!array || index < 0 || count < 0 || count > size() || index > arraySize - count)
        return false;
    std::copy_n(array + index, count, m_data.begin());
    return true;
}

float hypotenuse(double a, double b)
{
    const double absa = std::fabs(a);
    const double absb = std::fabs(b);
    // Factoring out the larger magnitude keeps the squared ratio at 1 or below: 3 and 4 give 4 *
    // sqrt(1.5625) = 5.
    if (absa > absb)
        return float(absa * std::sqrt(1.0 + (b / a) * (b / a)));
    if (absb == 0)
        return 0.0f;
    return float(absb * std::sqrt(1.0 + (a / b) * (a / b)));
}
