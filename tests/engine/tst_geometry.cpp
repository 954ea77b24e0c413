/*
 * Checks the rotation and pose arithmetic of TBlockRotation, TBlockConfig and CHoKoord, and the
 * free functions normAngle and fixToFloat, against worked values. The table-driven slots come in
 * pairs: the _data slot fills the rows and the slot of the same name runs once per row. rotationOf
 * turns three angles in degrees into a rotation, and the round-trip test sends the angles found
 * from it through rotationOf again. The nine rotation entries hold the matrix column by column, so
 * entry 1 is at(1, 0) and entry 3 is at(0, 1) of a CHoKoord.
 */
#include "chokoord.h"
#include "tblockconfig.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// calcRotation must come after the angles are set, since it is the step that fills the nine
// entries from them.
TBlockRotation rotationOf(float w1, float w2, float w3)
{
    TBlockRotation r;
    r.angles[0] = w1;
    r.angles[1] = w2;
    r.angles[2] = w3;
    r.calcRotation();
    return r;
}

// The double nearest to a quarter turn has a cosine of about 6e-17, not 0. QCOMPARE on floats is
// relative, so an expected plain 0 would fail against that residue in entry 0.
float cos90()
{
    return float(std::cos(90.0 * 3.141592653589793 / 180.0));
}

} // namespace

class TstGeometry : public QObject
{
    Q_OBJECT
private slots:
    void rotationFromAngles_data()
    {
        QTest::addColumn<QVector<float>>("angles");
        QTest::addColumn<QVector<float>>("rotation");
        const float c = cos90();
        QTest::newRow("zero") << QVector<float>{0, 0, 0} << QVector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1};
        QTest::newRow("w1 90") << QVector<float>{90, 0, 0}
                               << QVector<float>{c, -1, 0, 1, c, 0, 0, 0, 1};
        QTest::newRow("w2 90") << QVector<float>{0, 90, 0}
                               << QVector<float>{c, 0, 1, 0, 1, 0, -1, 0, c};
    }

    void rotationFromAngles()
    {
        QFETCH(QVector<float>, angles);
        QFETCH(QVector<float>, rotation);
        const TBlockRotation r = rotationOf(angles[0], angles[1], angles[2]);
        for (int k = 0; k < 9; ++k)
            QVERIFY2(std::fabs(r.rotation[k] - rotation[k]) < 1e-7f, qPrintable(QString::number(k)));
        QCOMPARE(r.rotation[0], rotation[0]);
    }

    // (1, 0, 0) picks entries 0 to 2, which are (c, -1, 0), and (0, 1, 0) picks entries 3 to 5,
    // which are (1, c, 0). rotatePosDir turns the position and the direction half in the same way.
    void rotateMapsVectors()
    {
        const TBlockRotation r = rotationOf(90, 0, 0);
        float v[3] = {1, 0, 0};
        r.rotate(v);
        QVERIFY(std::fabs(v[0]) < 1e-6f);
        QCOMPARE(v[1], -1.0f);
        QCOMPARE(v[2], 0.0f);
        float pd[6] = {1, 0, 0, 0, 1, 0};
        r.rotatePosDir(pd);
        QCOMPARE(pd[1], -1.0f);
        QCOMPARE(pd[3], 1.0f);
    }

    // The angles found give the same rotation again.
    void anglesAndBack_data()
    {
        QTest::addColumn<float>("w1");
        QTest::addColumn<float>("w2");
        QTest::addColumn<float>("w3");
        QTest::newRow("30 45 60") << 30.f << 45.f << 60.f;
        QTest::newRow("identity, found on the 360 branch") << 0.f << 0.f << 0.f;
        QTest::newRow("10 100 200") << 10.f << 100.f << 200.f;
        QTest::newRow("-30 120 400") << -30.f << 120.f << 400.f;
        QTest::newRow("170 5 -80") << 170.f << 5.f << -80.f;
    }

    // Rotations are compared instead of angles because several triples give the same rotation: 400
    // degrees is the same turn as 40. pose[0] keeps its 7, as findAngles writes its result to the
    // entries from 3 on.
    void anglesAndBack()
    {
        QFETCH(float, w1);
        QFETCH(float, w2);
        QFETCH(float, w3);
        const TBlockRotation r = rotationOf(w1, w2, w3);
        float pose[6] = {7, 8, 9, -1, -1, -1};
        r.findAngles(pose);
        QCOMPARE(pose[0], 7.0f);
        const TBlockRotation back = rotationOf(pose[3], pose[4], pose[5]);
        for (int k = 0; k < 9; ++k)
            QVERIFY2(std::fabs(back.rotation[k] - r.rotation[k]) < 2e-3f,
                     qPrintable(QString("entry %1: %2 vs %3").arg(k).arg(back.rotation[k]).arg(r.rotation[k])));
    }

    // Comparisons with NaN are false, so no angles can match this rotation. The 5s must then be
    // overwritten with zeros instead of being left as if they were a result.
    void findAnglesWithoutSolution()
    {
        TBlockRotation r;
        std::fill(std::begin(r.rotation), std::end(r.rotation), std::numeric_limits<float>::quiet_NaN());
        float pose[6] = {0, 0, 0, 5, 5, 5};
        r.findAngles(pose);
        QCOMPARE(pose[3], 0.0f);
        QCOMPARE(pose[4], 0.0f);
        QCOMPARE(pose[5], 0.0f);
    }

    void normAngle_data()
    {
        QTest::addColumn<float>("a");
        QTest::addColumn<float>("lo");
        QTest::addColumn<float>("hi");
        QTest::addColumn<float>("expected");
        QTest::newRow("-30") << -30.f << 0.f << 360.f << 330.f;
        QTest::newRow("725") << 725.f << 0.f << 360.f << 5.f;
        // Both bounds belong to the range: 360 is not folded to 0, and 0 is not raised to 360.
        QTest::newRow("360 stays") << 360.f << 0.f << 360.f << 360.f;
        QTest::newRow("lo stays") << 0.f << 0.f << 360.f << 0.f;
        // Whole turns of 360 are taken off whatever the width of the range: 200 - 360 = -160,
        // which is not lifted again although it lies below lo.
        QTest::newRow("narrow range ends below lo") << 200.f << 0.f << 100.f << -160.f;
        QTest::newRow("many turns") << -36000.f << 0.f << 360.f << 0.f;
    }

    void normAngle()
    {
        QFETCH(float, a);
        QFETCH(float, lo);
        QFETCH(float, hi);
        QTEST(::normAngle(a, lo, hi), "expected");
    }

    // Huge and non-finite angles must not loop forever.
    void normAngleTerminates()
    {
        // Near 1e30 neighbouring floats are far more than 360 apart, so taking off 360 changes
        // nothing and a plain subtracting loop would not end. The value reached is left open; it
        // has to be finite.
        const float huge = ::normAngle(1e30f, 0, 360);
        QVERIFY(std::isfinite(huge));
        QVERIFY(std::isfinite(::normAngle(-3e38f, 0, 360)));
        QVERIFY(std::isinf(::normAngle(std::numeric_limits<float>::infinity(), 0, 360)));
        QVERIFY(std::isnan(::normAngle(std::numeric_limits<float>::quiet_NaN(), 0, 360)));
        QCOMPARE(::normAngle(10, -std::numeric_limits<float>::infinity(), 360), 10.0f);
    }

    void fixToFloat_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("shift");
        QTest::addColumn<float>("expected");
        QTest::newRow("-32768 >> 15") << -32768 << 15 << -1.0f;
        QTest::newRow("shift 0") << -32768 << 0 << -32768.0f;
        QTest::newRow("shift 31") << 16384 << 31 << float(16384.0 / 2147483648.0);
        // Just the low five bits of the shift count: 33 & 31 = 1 gives 3 / 2 = 1.5, and -1 & 31 =
        // 31 gives 2 / 2^31.
        QTest::newRow("shift 33 is 1") << 3 << 33 << 1.5f;
        QTest::newRow("negative shift -1 is 31") << 2 << -1 << float(2.0 / 2147483648.0);
    }

    void fixToFloat()
    {
        QFETCH(int, in);
        QFETCH(int, shift);
        float out = 0;
        ::fixToFloat(out, qint16(in), shift);
        QTEST(out, "expected");
        // The optional fourth argument must not change the result.
        float other = 0;
        ::fixToFloat(other, qint16(in), shift, 99);
        QCOMPARE(other, out);
    }

    void hoKoordAngles_data()
    {
        QTest::addColumn<QVector<float>>("angles");
        QTest::addColumn<QVector<float>>("expected");
        QTest::newRow("30 45 60") << QVector<float>{30, 45, 60} << QVector<float>{30, 45, 60};
        QTest::newRow("-30 120 400") << QVector<float>{-30, 120, 400} << QVector<float>{330, 120, 40};
        // With a middle angle of 0 the first and third turns share one axis, so their sum is all
        // that can be found: 10 + 20 = 30 goes to the third angle and the first becomes 0.
        QTest::newRow("degenerate 10 0 20") << QVector<float>{10, 0, 20} << QVector<float>{0, 0, 30};
        QTest::newRow("degenerate 10 180 20") << QVector<float>{10, 180, 20} << QVector<float>{0, 180, 170};
    }

    void hoKoordAngles()
    {
        QFETCH(QVector<float>, angles);
        QFETCH(QVector<float>, expected);
        CHoKoord h;
        const float pose[6] = {1, 2, 3, angles[0], angles[1], angles[2]};
        h.setPose(pose);
        float out[6] = {};
        h.getPose(out);
        QCOMPARE(out[0], 1.0f);
        QCOMPARE(out[2], 3.0f);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(std::fabs(out[3 + k] - expected[k]) < 1e-3f,
                     qPrintable(QString("angle %1: %2").arg(k).arg(out[3 + k])));
    }

    // A new CHoKoord holds zeros, not the identity, so setIdentity is needed before it can serve
    // as a pose. getAngles leaves the position entries of the array alone.
    void hoKoordIdentity()
    {
        CHoKoord h;
        QCOMPARE(h.at(0, 0), 0.0);
        h.setIdentity();
        float pose[6] = {9, 9, 9, 9, 9, 9};
        h.getAngles(pose);
        QCOMPARE(pose[3], 0.0f);
        QCOMPARE(pose[4], 0.0f);
        QCOMPARE(pose[5], 0.0f);
        QCOMPARE(pose[0], 9.0f);
    }

    void blockConfigAndTransform()
    {
        TBlockConfig b;
        for (float v : b.rotation)
            QCOMPARE(v, 0.0f);
        b.angles[0] = 90;
        b.calcRotation();
        b.posx = 1;
        b.posy = 2;
        b.posz = 3;
        CHoKoord h;
        b.toHoKoord(h);
        QCOMPARE(h.at(0, 3), 1.0);
        QCOMPARE(h.at(3, 3), 1.0);
        QCOMPARE(h.at(1, 0), double(b.rotation[1]));
        QCOMPARE(h.at(0, 1), double(b.rotation[3]));

        TBlockConfig c;
        // fromHoKoord takes over rotation and position but does not work out angles: c.angles[0]
        // stays 0 although b was built from 90 degrees.
        c.fromHoKoord(h);
        for (int k = 0; k < 9; ++k)
            QCOMPARE(c.rotation[k], b.rotation[k]);
        QCOMPARE(c.posz, 3.0f);
        QCOMPARE(c.angles[0], 0.0f);

        // The position is turned to (0, -1, 0) and then moved by (1, 2, 3), giving (1, 1, 3). The
        // direction is turned but not moved, so pd[4] stays -1.
        float pd[6] = {1, 0, 0, 1, 0, 0};
        b.transformPosDir(pd);
        QVERIFY(std::fabs(pd[0] - 1.0f) < 1e-6f);
        QCOMPARE(pd[1], 1.0f);
        QCOMPARE(pd[2], 3.0f);
        QCOMPARE(pd[4], -1.0f);

        TBlockRotation r;
        r.rotationFromHoKoord(h);
        QCOMPARE(r.rotation[1], b.rotation[1]);
    }

    // A record holds the rotation row by row from index 2, unlike the column order of
    // TBlockRotation, and the translation in 11 to 13: at(0, 1) is record[3] and at(1, 3) is
    // record[12]. copyToRecord must leave the leading entry as it was.
    void hoKoordRecord()
    {
        float record[14];
        for (int i = 0; i < 14; ++i)
            record[i] = float(i);
        CHoKoord h;
        h.setFromRecord(record);
        QCOMPARE(h.at(0, 0), 2.0);
        QCOMPARE(h.at(0, 1), 3.0);
        QCOMPARE(h.at(2, 2), 10.0);
        QCOMPARE(h.at(1, 3), 12.0);
        QCOMPARE(h.at(3, 3), 1.0);
        float out[14] = {-1, -2};
        h.copyToRecord(out);
        QCOMPARE(out[0], -1.0f);
        for (int i = 2; i < 14; ++i)
            QCOMPARE(out[i], float(i));
    }
};

QTEST_GUILESS_MAIN(TstGeometry)
#include "tst_geometry.moc"
