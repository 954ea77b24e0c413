/*
 * Checks the matrix and vector classes CMatrix and CVector and the range-indexed arrays of
 * rangealloc.h. matrixOf builds matrices from written rows, and nearlyEqual compares results with
 * an absolute tolerance. Operations report failure through a bool, so the tests look at both the
 * result and the refusal. Many operations work in place, which is why inputs are copied before a
 * call when the check needs them afterwards. The array tests pair each allocation that succeeds
 * with the free function for its type, given the same bounds.
 */
#include "cmatrix.h"
#include "rangealloc.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>
#include <initializer_list>

namespace {

// A matrix from its rows.
CMatrix matrixOf(std::initializer_list<std::initializer_list<double>> rows)
{
    const int r = int(rows.size());
    // The first row sets the number of columns, so the list needs at least one row and no row may
    // be longer than the first. The constructor takes columns before rows, the reverse of at(row,
    // column).
    const int c = int(rows.begin()->size());
    CMatrix m(c, r);
    int i = 0;
    for (const auto &row : rows) {
        int j = 0;
        for (double v : row)
            m.at(i, j++) = v;
        ++i;
    }
    return m;
}

bool nearlyEqual(const CMatrix &a, const CMatrix &b, double eps = 1e-9)
{
    // The sizes must agree before the loops, since these index b with the bounds of a.
    if (a.rows() != b.rows() || a.columns() != b.columns())
        return false;
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.columns(); ++c)
            if (std::fabs(a.at(r, c) - b.at(r, c)) > eps)
                return false;
    return true;
}

// Mirrored entries are equal, as the Jacobi method needs, and the entries off the diagonal are not
// zero, so there is something to rotate away.
const std::initializer_list<std::initializer_list<double>> kSymmetric = {
    {4, 1, 2}, {1, 3, 0.5}, {2, 0.5, 5}};

} // namespace

class TstMatrix : public QObject
{
    Q_OBJECT
private slots:
    // Both factors share the matrix: 6 / 4 = 1.5 goes below the diagonal and 3 - 1.5 * 3 = -1.5
    // onto it. luSolve is given the unfactored copy, not a, and solves 4x + 3y = 10, 6x + 3y = 12
    // to x = 1, y = 2.
    void luDecomposeAndSolve()
    {
        CMatrix a = matrixOf({{4, 3}, {6, 3}});
        CMatrix copy(a);
        QVERIFY(a.luDecompose());
        QVERIFY(nearlyEqual(a, matrixOf({{4, 3}, {1.5, -1.5}})));
        CVector x(2);
        QVERIFY(x.luSolve(copy, matrixOf({{10}, {12}})));
        QCOMPARE(x[0], 1.0);
        QCOMPARE(x[1], 2.0);
    }

    // The first matrix has an inverse, but the LU code does not exchange rows and so refuses the 0
    // in the corner. Gauss-Jordan fails for another reason: the second row is twice the first, and
    // 4 - 2 * 2 leaves no pivot.
    void zeroPivotIsAnError()
    {
        CMatrix a = matrixOf({{0, 1}, {1, 0}});
        QVERIFY(!a.luDecompose());
        CMatrix b = matrixOf({{0, 1}, {1, 0}});
        QVERIFY(!b.invert());
        QVERIFY(nearlyEqual(b, matrixOf({{0, 1}, {1, 0}}))); // unchanged
        CVector x(2);
        QVERIFY(!x.luSolve(b, matrixOf({{1}, {1}})));
        CMatrix singular = matrixOf({{1, 2}, {2, 4}});
        QVERIFY(!CMatrix::invertGaussJordan(singular));
    }

    void inverses()
    {
        const CMatrix a = matrixOf({{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
        CMatrix lu(a);
        QVERIFY(lu.invert());
        CMatrix gj = matrixOf({{0, 2, 1}, {3, 1, 1}, {1, 0, 4}}); // needs pivoting
        const CMatrix gjSource(gj);
        QVERIFY(CMatrix::invertGaussJordan(gj));
        CMatrix product(3, 3);
        QVERIFY(product.multiply(lu, a));
        QVERIFY(nearlyEqual(product, matrixOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})));
        QVERIFY(product.multiply(gj, gjSource));
        QVERIFY(nearlyEqual(product, matrixOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})));
    }

    // a has 2 columns and 3 rows, b is 3 by 3, so sums, products and inverses do not fit. For
    // ranges, 2 elements from index 2 would run past a source of 3, and a negative start is
    // refused too. The empty matrix is the counterexample: its decomposition has nothing to do and
    // succeeds.
    void sizeMismatchesAreRefused()
    {
        CMatrix a(2, 3);
        CMatrix b(3, 3);
        QVERIFY(!a.copy(b));
        QVERIFY(!a.add(b));
        QVERIFY(!a.subtract(b));
        QVERIFY(!a.invert());
        QVERIFY(!CMatrix::invertGaussJordan(a));
        QVERIFY(!b.multiply(a, a));
        QVERIFY(!b.multiplyLeft(a));
        QVERIFY(!a.gram(b));
        QVERIFY(!a.allocate(-1, 2));
        CVector v(2);
        QVERIFY(!a.scaleColumns(a, CVector(1)));
        QVERIFY(!v.setProduct(b, v));
        QVERIFY(!v.copyFrom(CVector(3)));
        QVERIFY(!v.add(CVector(1)));
        QVERIFY(!v.copyRange(CVector(3), 2, 2));
        QVERIFY(!v.copyRange(CVector(3), -1, 1));
        const float f[2] = {1, 2};
        QVERIFY(!v.copyRangeFromFloats(f, 2, 1, 2));
        QVERIFY(!v.copyRangeFromFloats(nullptr, 0, 0, 0));
        int count = -1;
        CVector d(2);
        QVERIFY(!b.eigenJacobi(4, d, b, count));
        float out[3];
        QVERIFY(!v.toFloat3(out));
        CMatrix empty;
        QCOMPARE(empty.rows(), 0);
        QVERIFY(empty.luDecompose());
    }

    void products()
    {
        const CMatrix a = matrixOf({{1, 2}, {3, 4}, {5, 6}}); // 3 rows, 2 columns
        const CMatrix b = matrixOf({{1, 0, 1}, {0, 1, 1}});   // 2 rows, 3 columns
        CMatrix ba(2, 2);
        // The right-hand factor is passed first: multiply(a, b) forms b times a. The first entry
        // is 1 * 1 + 0 * 3 + 1 * 5 = 6, and the result is 2 by 2, not 3 by 3.
        QVERIFY(ba.multiply(a, b));
        QVERIFY(nearlyEqual(ba, matrixOf({{6, 8}, {8, 10}})));
        CMatrix g(2, 2);
        // gram forms the transpose of a times a: 1 + 9 + 25 = 35 in the corner and 1 * 2 + 3 * 4 +
        // 5 * 6 = 44 beside it.
        QVERIFY(g.gram(a));
        QVERIFY(nearlyEqual(g, matrixOf({{35, 44}, {44, 56}})));
        CMatrix m = matrixOf({{1, 2}, {3, 4}});
        // The argument stands on the left, so this permutation swaps the rows of m; on the right
        // it would swap the columns.
        QVERIFY(m.multiplyLeft(matrixOf({{0, 1}, {1, 0}})));
        QVERIFY(nearlyEqual(m, matrixOf({{3, 4}, {1, 2}})));
        CMatrix t(a);
        t.transpose();
        QCOMPARE(t.rows(), 2);
        QVERIFY(nearlyEqual(t, matrixOf({{1, 3, 5}, {2, 4, 6}})));
        CVector w(2);
        w[0] = 2;
        w[1] = -1;
        CMatrix s(2, 3);
        QVERIFY(s.scaleColumns(a, w));
        QVERIFY(nearlyEqual(s, matrixOf({{2, -2}, {6, -4}, {10, -6}})));
        s.scale(0.5f);
        QCOMPARE(s.at(2, 0), 5.0);
        // The matrix is its own operand here, which has to work although source and target are the
        // same storage.
        QVERIFY(s.subtract(s));
        QCOMPARE(s.at(2, 0), 0.0);
        CVector y(3);
        QVERIFY(y.setProduct(a, w));
        QCOMPARE(y[2], 4.0);
    }

    void vectors()
    {
        CVector a(3);
        CVector b(3);
        a[0] = 1;
        b[1] = 1;
        // The result replaces a while its old components are still needed: x cross y is (0, 0, 1).
        // The test relies on new vectors starting at zero, as it sets a single component in each.
        QVERIFY(a.cross(b));
        QCOMPARE(a[0], 0.0);
        QCOMPARE(a[2], 1.0);
        CVector four(4);
        four[0] = 1;
        QVERIFY(!four.cross(b));
        QCOMPARE(four[0], 1.0);

        CVector v(2);
        v[0] = 3;
        v[1] = 4;
        QCOMPARE(v.norm(), 5.0);
        QCOMPARE(v.dot(v), 25.0);
        QVERIFY(v.normalize());
        QCOMPARE(v[0], 0.6);
        CVector zero(2);
        // A zero vector has no direction; normalize refuses it and leaves it as it is instead of
        // dividing by 0.
        QVERIFY(!zero.normalize());
        QCOMPARE(zero[0], 0.0);
        float f[3];
        QVERIFY(a.toFloat3(f));
        QCOMPARE(f[2], 1.0f);
        const float source[4] = {1, 2, 3, 4};
        QVERIFY(v.copyRangeFromFloats(source, 4, 2, 2));
        QCOMPARE(v[1], 4.0);
    }

    void hypotenuse_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<float>("expected");
        QTest::newRow("3 4") << 3.0 << 4.0 << 5.0f;
        QTest::newRow("0 0") << 0.0 << 0.0 << 0.0f;
        QTest::newRow("-5 0") << -5.0 << 0.0 << 5.0f;
        // 3e30 squared is 9e60, beyond the largest float of about 3.4e38, though the result 5e30
        // fits. The squares therefore cannot be taken in float.
        QTest::newRow("squares beyond float") << 3e30 << 4e30 << 5e30f;
    }

    void hypotenuse()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QTEST(::hypotenuse(a, b), "expected");
    }

    void printIdentity()
    {
        CMatrix m = matrixOf({{1, 0}, {0, 1}});
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(m.print(&buffer));
        // The comma also follows the last number of a row, and lines end in CR LF.
        QCOMPARE(buffer.data(), QByteArray("2*2Matrix\r\n1,0,\r\n0,1,\r\n"));
        QVERIFY(!m.print(nullptr));
    }

    // With nothing off the diagonal no step is taken: the count goes from -1 to 0, the eigenvalues
    // keep the order of the diagonal and the eigenvectors are the unit vectors.
    void jacobiOfDiagonalReturnsAtOnce()
    {
        CMatrix a = matrixOf({{2, 0, 0}, {0, -1, 0}, {0, 0, 7}});
        CVector d(3);
        CMatrix v(3, 3);
        int count = -1;
        QVERIFY(a.eigenJacobi(3, d, v, count));
        QCOMPARE(count, 0);
        QCOMPARE(d[1], -1.0);
        QVERIFY(nearlyEqual(v, matrixOf({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}})));
    }

    // A v_k = d_k v_k for every eigenvector (row k of V).
    void jacobiOfSymmetric()
    {
        // The check multiplies with source, so it does not depend on what eigenJacobi leaves in a.
        const CMatrix source = matrixOf(kSymmetric);
        CMatrix a(source);
        CVector d(3);
        CMatrix v(3, 3);
        int count = 0;
        QVERIFY(a.eigenJacobi(3, d, v, count));
        QVERIFY(count > 0);
        for (int k = 0; k < 3; ++k)
            for (int r = 0; r < 3; ++r) {
                double av = 0;
                for (int c = 0; c < 3; ++c)
                    av += source.at(r, c) * v.at(k, c);
                QVERIFY2(std::fabs(av - d[k] * v.at(k, r)) < 1e-5, qPrintable(QString("k %1 r %2").arg(k).arg(r)));
            }
    }

    // U diag(w) V^T gives the matrix back.
    void svdReconstructs()
    {
        const CMatrix source = matrixOf({{2, -1, 0.5}, {1, 3, -2}, {0, 4, 1}});
        CMatrix u(source);
        // w and v start empty, as svdcmp gives them their size; u is overwritten with U. The
        // singular vectors are the columns of v, hence v.at(c, k), whereas eigenJacobi puts its
        // vectors in rows.
        CMatrix w;
        CMatrix v;
        QVERIFY(u.svdcmp(w, v));
        QCOMPARE(w.data() != nullptr, true);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                double s = 0;
                for (int k = 0; k < 3; ++k)
                    s += u.at(r, k) * w.data()[k] * v.at(c, k);
                QVERIFY2(std::fabs(s - source.at(r, c)) < 1e-5, qPrintable(QString("%1 %2: %3").arg(r).arg(c).arg(s)));
            }
        for (int k = 0; k < 3; ++k)
            QVERIFY(w.data()[k] >= 0);
    }

    // Every index of each range is usable (the sanitizers watch the edges).
    void rangeArrays()
    {
        // Both bounds are usable indices, so -2 to 3 has six elements. The returned pointer is
        // shifted by the lower bound, and the free function needs the same bounds to get back to
        // the start of the block.
        float *v = vector(-2, 3);
        QVERIFY(v);
        for (long i = -2; i <= 3; ++i) {
            QCOMPARE(v[i], 0.0f);
            v[i] = float(i);
        }
        QCOMPARE(v[-2] + v[3], 1.0f);
        free_vector(v, -2, 3);
        double *d = dvector(5, 5);
        d[5] = 1;
        free_dvector(d, 5, 5);
        int *iv = ivector(1, 4);
        iv[4] = 4;
        free_ivector(iv, 1, 4);
        unsigned char *cv = cvector(0, 0);
        cv[0] = 1;
        free_cvector(cv, 0, 0);
        quint32 *lv = lvector(10, 12);
        lv[12] = 4294967295u;
        free_lvector(lv, 10, 12);

        float **m = matrix(1, 3, 0, 3);
        QVERIFY(m);
        for (long r = 1; r <= 3; ++r)
            for (long c = 0; c <= 3; ++c)
                m[r][c] = float(10 * r + c);
        QCOMPARE(&m[2][0], &m[1][3] + 1); // one contiguous block
        // A submatrix is a second set of row pointers into m, renumbered from 0: sub[0][0] is
        // m[2][1] = 21, and a write through sub shows in m. It is freed with its own bounds, and
        // before m.
        float **sub = submatrix(m, 2, 3, 1, 3, 0, 0);
        QCOMPARE(sub[0][0], 21.0f);
        QCOMPARE(sub[1][2], 33.0f);
        sub[1][0] = -1;
        QCOMPARE(m[3][1], -1.0f);
        free_submatrix(sub, 0, 1, 0, 2);
        free_matrix(m, 1, 3, 0, 3);
        double **dm = dmatrix(-1, 0, -1, 0);
        dm[0][0] = dm[-1][-1] = 2;
        free_dmatrix(dm, -1, 0, -1, 0);
        int **im = imatrix(0, 1, 0, 1);
        im[1][1] = 3;
        free_imatrix(im, 0, 1, 0, 1);

        float flat[6] = {1, 2, 3, 4, 5, 6};
        // The rows point into flat, which lies on the stack, so free_convert_matrix must leave the
        // numbers alone.
        float **cm = convert_matrix(flat, 1, 2, 1, 3);
        QCOMPARE(cm[1][1], 1.0f);
        QCOMPARE(cm[2][3], 6.0f);
        free_convert_matrix(cm, 1, 2, 1, 3);

        float ***t = f3tensor(1, 2, 0, 2, -1, 1);
        QVERIFY(t);
        for (long i = 1; i <= 2; ++i)
            for (long j = 0; j <= 2; ++j)
                for (long k = -1; k <= 1; ++k)
                    t[i][j][k] = float(100 * i + 10 * j + k);
        // The layers follow one another in one block too: the last element of layer 1 is directly
        // before the first of layer 2.
        QCOMPARE(&t[2][0][-1], &t[1][2][1] + 1);
        QCOMPARE(t[2][2][1], 221.0f);
        free_f3tensor(t, 1, 2, 0, 2, -1, 1);
    }

    // An upper bound below the lower one, a null source and sizes too large to serve give null,
    // not an exception. 0 to 1000 in three dimensions is about 1e9 floats, or 4 GB. The free
    // functions take null and do nothing.
    void impossibleRangesGiveNull()
    {
        QVERIFY(!vector(3, 2));
        QVERIFY(!dvector(0, 1L << 40));
        QVERIFY(!matrix(0, -1, 0, 3));
        QVERIFY(!matrix(0, 1L << 20, 0, 1L << 20));
        QVERIFY(!imatrix(0, 3, 0, -1));
        QVERIFY(!convert_matrix(nullptr, 0, 1, 0, 1));
        QVERIFY(!submatrix(nullptr, 0, 1, 0, 1, 0, 0));
        QVERIFY(!f3tensor(0, 1000, 0, 1000, 0, 1000));
        QVERIFY(!f3tensor(0, 1, 0, 1, 1, 0));
        free_vector(nullptr, 0, 1);
        free_matrix(nullptr, 0, 1, 0, 1);
        free_f3tensor(nullptr, 0, 1, 0, 1, 0, 1);
    }

    // NaN makes comparisons false, so a loop waiting for convergence could run on without a fixed
    // limit. The return value is left open; v must still have its size.
    void svdOfNonNumbersEnds()
    {
        CMatrix a = matrixOf({{std::nan(""), 1, 0}, {0, 1, 0}, {0, 0, 1}});
        CMatrix w;
        CMatrix v;
        a.svdcmp(w, v); // must return, whatever it finds
        QCOMPARE(v.rows(), 3);
    }
};

QTEST_GUILESS_MAIN(TstMatrix)
#include "tst_matrix.moc"
