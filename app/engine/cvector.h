#pragma once

#include <cstddef>
#include <vector>

class CMatrix;

// A dense vector of doubles, the companion of CMatrix. Operations whose
// sizes do not fit change nothing and return false.
class CVector
{
public:
    CVector() = default;
    explicit CVector(int n);

    // n zeroed elements; 0 (or less) gives an empty vector.
    void allocate(int n);
    int size() const { return int(m_data.size()); }
    double &operator[](int i) { return m_data[std::size_t(i)]; }
    double operator[](int i) const { return m_data[std::size_t(i)]; }
    double *data() { return m_data.data(); }
    const double *data() const { return m_data.data(); }

    // Copies other's elements; this must hold at least as many.
    bool copyFrom(const CVector &other);
    // Element-wise over this vector's elements; other must hold as many.
    bool add(const CVector &other);
    bool subtract(const CVector &other);
    void scale(double x);
    // this[i] := sum over c of M(i, c) v[c], for each element of this.
    bool setProduct(const CMatrix &m, const CVector &v);
    // this := A^-1 b, decomposing A in place (no pivoting); b has one column.
    // False when the sizes do not fit or a pivot is zero.
    bool luSolve(CMatrix &a, const CMatrix &b);
    // Sums accumulated in single precision.
    double norm() const;
    double dot(const CVector &other) const;
    // Divides by the norm; a zero vector is left as it is (false).
    bool normalize();
    // this := this x other, each component rounded to float; three elements only.
    bool cross(const CVector &other);
    bool toFloat3(float out[3]) const;
    // this[i] := source[index + i] for i < count.
    bool copyRange(const CVector &other, int index, int count);
    bool copyRangeFromFloats(const float *array, int arraySize, int index, int count);

private:
    friend class CMatrix;
    // Solves with an LU decomposition held in lu (n x n, row stride n).
    void luSubstitute(const double *lu, int n, const double *b);

    std::vector<double> m_data;
};

// sqrt(a^2 + b^2) rounded to float, without overflow of the squares.
float hypotenuse(double a, double b);
