/*
 * Hands out vectors, matrices and three-level tables whose indices may start anywhere, by moving
 * the pointer of a calloc block so that the caller's lowest index lands on its second element.
 * Each block carries one spare element in front, and the free functions undo the shift to get the
 * calloc address back, so they need the lower bounds the array was made with. Tables of row
 * pointers are blocks apart from the elements. Failures go through nrerror and come back as null,
 * which the free functions accept.
 */
#include "rangealloc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Larger blocks are refused rather than attempted.
constexpr long kMaxBytes = 1L << 30;

// p + by, computed on the address: the shifted pointer may lie outside
// the block until it is indexed inside the range again.
template <class T>
T *shifted(T *p, long by)
{
    // A negative by wraps around in unsigned arithmetic and still moves the address down: by = -2
    // with four-byte elements subtracts 8.
    return reinterpret_cast<T *>(reinterpret_cast<std::uintptr_t>(p) + std::uintptr_t(by) * sizeof(T));
}

// count elements of T plus the spare one in front; null when the count is
// not positive or too large.
template <class T>
T *allocate(long count, const char *message)
{
    // The - 1 leaves room for the spare element, so a block stays within kMaxBytes: for float the
    // largest count is 268435455.
    if (count <= 0 || count > (kMaxBytes / long(sizeof(T))) - 1) {
        nrerror(message);
        return nullptr;
    }
    T *block = static_cast<T *>(std::calloc(size_t(count) + 1, sizeof(T)));
    if (!block)
        nrerror(message);
    return block;
}

template <class T>
T *rangeVector(long nl, long nh, const char *message)
{
    // vector(3, 5) allocates 4 floats and shifts by -2, so p[3] is block[1] and p[5] is block[3],
    // the last one.
    T *block = allocate<T>(nh - nl + 1, message);
    return block ? shifted(block, 1 - nl) : nullptr;
}

template <class T>
void freeRangeVector(T *v, long nl)
{
    if (v)
        std::free(shifted(v, nl - 1));
}

template <class T>
T **rangeMatrix(long nrl, long nrh, long ncl, long nch)
{
    const long nrow = nrh - nrl + 1;
    const long ncol = nch - ncl + 1;
    // Bounding ncol by division keeps nrow * ncol below from overflowing. A row count that is not
    // positive skips the division and is refused by the first allocate.
    if (ncol <= 0 || (nrow > 0 && ncol > kMaxBytes / long(sizeof(T)) / nrow)) {
        nrerror("allocation failure 2 in matrix()");
        return nullptr;
    }
    T **rows = allocate<T *>(nrow, "allocation failure 1 in matrix()");
    if (!rows)
        return nullptr;
    T *elements = allocate<T>(nrow * ncol, "allocation failure 2 in matrix()");
    if (!elements) {
        std::free(rows);
        return nullptr;
    }
    T **m = shifted(rows, 1 - nrl);
    // For matrix(1, 2, 0, 2) the 6 elements sit in elements[1] to elements[6]: m[1][0] is
    // elements[1], and m[2], three further on, ends with m[2][2] at elements[6].
    m[nrl] = shifted(elements, 1 - ncl);
    for (long i = nrl + 1; i <= nrh; ++i)
        m[i] = shifted(m[i - 1], ncol);
    return m;
}

template <class T>
void freeRangeMatrix(T **m, long nrl, long ncl)
{
    if (!m)
        return;
    // The element block is reached through m[nrl], so it must go before the row table.
    std::free(shifted(m[nrl], ncl - 1));
    std::free(shifted(m, nrl - 1));
}

} // namespace

void nrerror(const char *message)
{
    // the program goes on, so the line about exiting is not written
    std::printf("Numerical Recipes run-time error...\n%s\n", message);
    std::fflush(stdout);
}

float *vector(long nl, long nh) { return rangeVector<float>(nl, nh, "allocation failure in vector()"); }
int *ivector(long nl, long nh) { return rangeVector<int>(nl, nh, "allocation failure in ivector()"); }
unsigned char *cvector(long nl, long nh)
{
    return rangeVector<unsigned char>(nl, nh, "allocation failure in cvector()");
}
quint32 *lvector(long nl, long nh) { return rangeVector<quint32>(nl, nh, "allocation failure in lvector()"); }
double *dvector(long nl, long nh) { return rangeVector<double>(nl, nh, "allocation failure in dvector()"); }

float **matrix(long nrl, long nrh, long ncl, long nch) { return rangeMatrix<float>(nrl, nrh, ncl, nch); }
double **dmatrix(long nrl, long nrh, long ncl, long nch) { return rangeMatrix<double>(nrl, nrh, ncl, nch); }
int **imatrix(long nrl, long nrh, long ncl, long nch) { return rangeMatrix<int>(nrl, nrh, ncl, nch); }

float **submatrix(float **a, long oldrl, long oldrh, long oldcl, long, long newrl, long newcl)
{
    if (!a)
        return nullptr;
    float **rows = allocate<float *>(oldrh - oldrl + 1, "allocation failure in submatrix()");
    if (!rows)
        return nullptr;
    float **m = shifted(rows, 1 - newrl);
    // The shift makes m[j][newcl] the same float as a[i][oldcl]: oldcl 4 and newcl 1 move each row
    // pointer up by 3. The view is usable only while the source elements live.
    for (long i = oldrl, j = newrl; i <= oldrh; ++i, ++j)
        m[j] = shifted(a[i], oldcl - newcl);
    return m;
}

float **convert_matrix(float *a, long nrl, long nrh, long ncl, long nch)
{
    const long ncol = nch - ncl + 1;
    if (!a || ncol <= 0) {
        nrerror("allocation failure in convert_matrix()");
        return nullptr;
    }
    float **rows = allocate<float *>(nrh - nrl + 1, "allocation failure in convert_matrix()");
    if (!rows)
        return nullptr;
    float **m = shifted(rows, 1 - nrl);
    // The caller's array has no spare element in front, so the shift is -ncl, not 1 - ncl, and
    // m[nrl][ncl] is a[0].
    m[nrl] = shifted(a, -ncl);
    for (long j = nrl + 1; j <= nrh; ++j)
        m[j] = shifted(m[j - 1], ncol);
    return m;
}

float ***f3tensor(long nrl, long nrh, long ncl, long nch, long ndl, long ndh)
{
    const long nrow = nrh - nrl + 1;
    const long ncol = nch - ncl + 1;
    const long ndep = ndh - ndl + 1;
    // Each division relies on the tests before it: the divisors are positive, and nrow * ncol is
    // known to fit when ndep is checked.
    if (nrow <= 0 || ncol <= 0 || ndep <= 0 || ncol > kMaxBytes / nrow
        || ndep > kMaxBytes / long(sizeof(float)) / (nrow * ncol)) {
        nrerror("allocation failure 1 in f3tensor()");
        return nullptr;
    }
    float ***planes = allocate<float **>(nrow, "allocation failure 1 in f3tensor()");
    float **rows = planes ? allocate<float *>(nrow * ncol, "allocation failure 2 in f3tensor()") : nullptr;
    float *elements = rows ? allocate<float>(nrow * ncol * ndep, "allocation failure 3 in f3tensor()") : nullptr;
    // A failed step leaves the later pointers null, and free ignores null, so one branch cleans up
    // after any of the three.
    if (!elements) {
        std::free(rows);
        std::free(planes);
        return nullptr;
    }
    float ***t = shifted(planes, 1 - nrl);
    t[nrl] = shifted(rows, 1 - ncl);
    t[nrl][ncl] = shifted(elements, 1 - ndl);
    for (long j = ncl + 1; j <= nch; ++j)
        t[nrl][j] = shifted(t[nrl][j - 1], ndep);
    for (long i = nrl + 1; i <= nrh; ++i) {
        // t[i] moves on by ncol row pointers and t[i][ncl] by one whole plane of floats, so planes
        // follow each other without gaps.
        t[i] = shifted(t[i - 1], ncol);
        t[i][ncl] = shifted(t[i - 1][ncl], ncol * ndep);
        for (long j = ncl + 1; j <= nch; ++j)
            t[i][j] = shifted(t[i][j - 1], ndep);
    }
    return t;
}

void free_vector(float *v, long nl, long) { freeRangeVector(v, nl); }
void free_ivector(int *v, long nl, long) { freeRangeVector(v, nl); }
void free_cvector(unsigned char *v, long nl, long) { freeRangeVector(v, nl); }
void free_lvector(quint32 *v, long nl, long) { freeRangeVector(v, nl); }
void free_dvector(double *v, long nl, long) { freeRangeVector(v, nl); }
void free_matrix(float **m, long nrl, long, long ncl, long) { freeRangeMatrix(m, nrl, ncl); }
void free_dmatrix(double **m, long nrl, long, long ncl, long) { freeRangeMatrix(m, nrl, ncl); }
void free_imatrix(int **m, long nrl, long, long ncl, long) { freeRangeMatrix(m, nrl, ncl); }
void free_submatrix(float **b, long nrl, long, long, long) { freeRangeVector(b, nrl); }
void free_convert_matrix(float **b, long nrl, long, long, long) { freeRangeVector(b, nrl); }

void free_f3tensor(float ***t, long nrl, long, long ncl, long, long ndl, long)
{
    if (!t)
        return;
    // Innermost first: each address is read from a table that is freed after it.
    std::free(shifted(t[nrl][ncl], ndl - 1));
    std::free(shifted(t[nrl], ncl - 1));
    std::free(shifted(t, nrl - 1));
}
