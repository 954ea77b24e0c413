/*
 * Checks that the sample record RawDllData owns its arrays through copying, moving, resizing and a
 * queued signal between threads, and that TADData in contrast passes its array pointers on.
 * makeSample builds records whose values and states follow from the index, so a copy can be
 * checked without its source. initTestCase registers the types first, because a queued connection
 * and the lookups by name need them known to the meta-object system.
 */
#include "enginemetatypes.h"
#include "rawdlldata.h"
#include "tadata.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
// resize comes first because it sets the arrays to zero and would wipe values written before it.
// For i = 4 the value is 4.5 and the status 4 % 3 = 1.
RawDllData makeSample(int n, qint32 time)
{
    RawDllData d;
    d.resize(n);
    d.time = time;
    for (int i = 0; i < n; ++i) {
        d.values[i] = float(i) + 0.5f;
        d.status[i] = qint16(i % 3);
    }
    return d;
}

// The parameter is passed by value and under the plain type name, the name a queued connection
// looks up to copy it.
class Emitter : public QObject
{
    Q_OBJECT
signals:
    void sample(RawDllData data);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<RawDllData> received;
public slots:
    void take(RawDllData data) { received.append(data); }
};
} // namespace

class TstRawDllData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registerEngineMetaTypes(); }

    // An empty record still has both arrays, so code may take the pointers without a test for
    // null.
    void defaultIsEmptyWithArrays()
    {
        RawDllData d;
        QCOMPARE(d.count, 0);
        QCOMPARE(d.time, 0);
        QVERIFY(d.values != nullptr);
        QVERIFY(d.status != nullptr);
    }

    void copyOfEmptyKeepsTime()
    {
        RawDllData d;
        d.time = 1234;
        const RawDllData c(d);
        QCOMPARE(c.count, 0);
        QCOMPARE(c.time, 1234);
        QVERIFY(c.values != nullptr && c.values != d.values);
        QVERIFY(c.status != nullptr && c.status != d.status);
    }

    void copyIsDeepAndOutlivesSource()
    {
        auto source = std::make_unique<RawDllData>(makeSample(13, 77));
        RawDllData copy(*source);
        RawDllData assigned;
        assigned = *source;
        // Destroying the source before the checks shows that neither copy still reads its arrays.
        source.reset();
        for (const RawDllData *d : {&copy, &assigned}) {
            QCOMPARE(d->count, 13);
            QCOMPARE(d->time, 77);
            for (int i = 0; i < 13; ++i) {
                QCOMPARE(d->values[i], float(i) + 0.5f);
                QCOMPARE(d->status[i], qint16(i % 3));
            }
        }
    }

    // Moving leaves an empty record with arrays of its own, not null pointers, so it can be read,
    // assigned and destroyed like a new one.
    void movedFromStaysValid()
    {
        RawDllData a = makeSample(4, 9);
        RawDllData b(std::move(a));
        QCOMPARE(b.count, 4);
        QCOMPARE(a.count, 0);
        QVERIFY(a.values != nullptr && a.status != nullptr);
        a = b; // a moved-from record can be assigned again
        QCOMPARE(a.count, 4);
    }

    // resize does not keep old elements: after 3 to 40 the first three are zero as well. The time
    // stays, and a negative size counts as 0.
    void resize_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("grow") << 3 << 40;
        QTest::newRow("shrink") << 40 << 3;
        QTest::newRow("to zero") << 5 << 0;
        QTest::newRow("negative is empty") << 5 << -2;
    }
    void resize()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        RawDllData d = makeSample(before, 55);
        d.resize(after);
        QCOMPARE(d.count, std::max(0, after));
        QCOMPARE(d.time, 55);
        for (int i = 0; i < d.count; ++i) {
            QCOMPARE(d.values[i], 0.0f);
            QCOMPARE(d.status[i], qint16(0));
        }
    }

    // A second registration must give the same id, since ids may already be held by connections
    // and variants.
    void registrationIsStable()
    {
        const int id = qRegisterMetaType<RawDllData>("RawDllData");
        registerEngineMetaTypes();
        QCOMPARE(QMetaType::type("RawDllData"), id);
        QVERIFY(QMetaType::type("TRawData") != QMetaType::UnknownType);
    }

    // A frame crosses as its five fields; the arrays stay the caller's.
    void frameCopiesFieldsNotArrays()
    {
        const int id = QMetaType::type("TADData");
        QVERIFY(id != QMetaType::UnknownType);
        qint32 values[2] = {7, -7};
        quint8 flags[2] = {1, 1};
        TADData frame;
        frame.count = 2;
        frame.valid = 1;
        frame.values = values;
        frame.flags = flags;
        // Greater than 2147483647, so the time would turn negative if it passed through a signed
        // 32-bit field on the way.
        frame.time = 4000000000u;
        const QVariant v = QVariant::fromValue(frame);
        QCOMPARE(v.userType(), id);
        const TADData copy = v.value<TADData>();
        QCOMPARE(copy.count, quint16(2));
        QCOMPARE(copy.valid, qint16(1));
        // Pointers are compared here, not numbers: the copy refers to the same arrays, which
        // therefore have to outlive it.
        QCOMPARE(copy.values, values);
        QCOMPARE(copy.flags, flags);
        QCOMPARE(copy.time, 4000000000u);
    }

    void queuedAcrossThreadsGivesOwnCopy()
    {
        QThread thread;
        Receiver receiver;
        receiver.moveToThread(&thread);
        Emitter emitter;
        // The connection is queued, so emit copies the argument at once and returns; take runs
        // later in the thread of the receiver. The block below then changes and destroys d,
        // possibly before take has run.
        connect(&emitter, &Emitter::sample, &receiver, &Receiver::take, Qt::QueuedConnection);
        thread.start();
        {
            RawDllData d = makeSample(8, 5);
            emit emitter.sample(d);
            d.values[0] = -1.0f; // the receiver's copy must not see this
        }
        // Events run in order, so this barrier runs after the sample arrived.
        QVERIFY(QMetaObject::invokeMethod(&receiver, [] {}, Qt::BlockingQueuedConnection));
        thread.quit();
        // received is read after the thread has ended, so the two threads do not touch the list at
        // the same time.
        QVERIFY(thread.wait(5000));
        QCOMPARE(receiver.received.size(), 1);
        QCOMPARE(receiver.received.first().count, 8);
        QCOMPARE(receiver.received.first().values[0], 0.5f);
        QCOMPARE(receiver.received.first().time, 5);
    }
};

QTEST_GUILESS_MAIN(TstRawDllData)
#include "tst_rawdlldata.moc"
