/*
 * Checks that CLogThrottle thins out repeated log lines and still tells how many it held back.
 * Most tests use Fixture, which gives the throttle a sink that collects lines and a clock that
 * moves just when the test sets now, so no test of that sort waits for real time. A kind of
 * message is its category, type and text with the numbers disregarded. The last test installs the
 * throttle as the handler of the process and therefore measures real time.
 */
#include "clogthrottle.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtTest>

Q_LOGGING_CATEGORY(lcFlood, "test.flood")
Q_LOGGING_CATEGORY(lcOther, "test.other")

namespace {

// The category is copied into a QByteArray because the message context holds a bare pointer that
// need not outlive the call.
struct Line
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Lines as the throttle hands them on, with a clock the test moves.
struct Fixture
{
    qint64 now = 0;
    QList<Line> lines;
    // Both callbacks hold this, so a Fixture must stay where it was built and not be copied or
    // moved. The throttle is declared last and thus destroyed first, while lines and now still
    // exist for the callbacks.
    CLogThrottle throttle{[this](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                              lines.append({type, QByteArray(context.category), text});
                          },
                          [this] { return now; }};

    void log(const char *category, const QString &text, QtMsgType type = QtWarningMsg)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        throttle.message(type, context, text);
    }
};

QStringList texts(const QList<Line> &lines)
{
    QStringList out;
    for (const Line &l : lines)
        out << l.text;
    return out;
}

// The process's handler while the installation test runs.
QStringList captured;
// Lines of other categories are dropped here, so the "kept" line and stray messages of the process
// do not count against the limit.
void capture(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (qstrcmp(context.category, "test.flood") == 0)
        captured << text;
}

} // namespace

class TestLogThrottle : public QObject
{
    Q_OBJECT

private slots:
    void floodOfOneKindIsOneLinePerSecondWithItsCount();
    void kindsAreApart_data();
    void kindsAreApart();
    void quietKindTellsItsCountWhenAnotherLogs();
    void flushTellsWhatIsPending();
    void installationThrottlesTheProcessLog();
};

// Message 0 passes at once and 1 to 999 are held back. The next one, at 1500 ms, is written with
// its own text and the 999 held back, counted over the 1.5 s since the last line written.
void TestLogThrottle::floodOfOneKindIsOneLinePerSecondWithItsCount()
{
    Fixture f;
    for (int i = 0; i < 1000; ++i) {
        f.now = i; // one a millisecond, numbers changing
        f.log("test.flood", QStringLiteral("Data failure - got %1 Bytes").arg(i));
    }
    QCOMPARE(texts(f.lines), QStringList{QStringLiteral("Data failure - got 0 Bytes")});
    f.now = 1500;
    f.log("test.flood", QStringLiteral("Data failure - got 7 Bytes"));
    QCOMPARE(f.lines.size(), 2);
    QCOMPARE(f.lines.last().text, QStringLiteral("Data failure - got 7 Bytes (and 999 more like it in 1.5 s)"));
    QCOMPARE(f.lines.last().category, QByteArray("test.flood"));
    QCOMPARE(f.lines.last().type, QtWarningMsg);
}

void TestLogThrottle::kindsAreApart_data()
{
    QTest::addColumn<QByteArray>("secondCategory");
    QTest::addColumn<QString>("secondText");
    QTest::addColumn<int>("secondType");
    QTest::newRow("other text") << QByteArray("test.flood") << QStringLiteral("TCP ERROR: gone") << int(QtWarningMsg);
    QTest::newRow("other category") << QByteArray("test.other") << QStringLiteral("Data failure - got 1 Bytes")
                                    << int(QtWarningMsg);
    QTest::newRow("other type") << QByteArray("test.flood") << QStringLiteral("Data failure - got 1 Bytes")
                                << int(QtDebugMsg);
}

void TestLogThrottle::kindsAreApart()
{
    QFETCH(QByteArray, secondCategory);
    QFETCH(QString, secondText);
    QFETCH(int, secondType);
    Fixture f;
    f.log("test.flood", QStringLiteral("Data failure - got 1 Bytes"));
    f.now = 10;
    f.log(secondCategory.constData(), secondText, QtMsgType(secondType));
    QCOMPARE(f.lines.size(), 2);
    QCOMPARE(f.lines.last().text, secondText);
}

// Of four messages at 0 ms the first is written and three wait. When another kind logs at 2000 ms,
// its own line comes first; then the last waiting text is written, and since it stands for itself,
// the count is 3 - 1 = 2.
void TestLogThrottle::quietKindTellsItsCountWhenAnotherLogs()
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.log("test.flood", QStringLiteral("USB transfer failed: %1").arg(i));
    f.now = 2000;
    f.log("test.other", QStringLiteral("something else"));
    QCOMPARE(texts(f.lines), (QStringList{QStringLiteral("USB transfer failed: 0"), QStringLiteral("something else"),
                                          QStringLiteral("USB transfer failed: 3 (and 2 more like it in 2.0 s)")}));
}

// A single waiting message is written without a count, as it has no others to tell of.
void TestLogThrottle::flushTellsWhatIsPending()
{
    Fixture f;
    f.log("test.flood", QStringLiteral("late"));
    f.log("test.flood", QStringLiteral("late"));
    f.now = 300;
    f.throttle.flush();
    QCOMPARE(texts(f.lines), (QStringList{QStringLiteral("late"), QStringLiteral("late")}));
    f.now = 400;
    f.log("test.flood", QStringLiteral("late"));
    QCOMPARE(f.lines.size(), 3); // a flush starts every kind afresh
}

void TestLogThrottle::installationThrottlesTheProcessLog()
{
    const QtMessageHandler before = qInstallMessageHandler(&capture);
    captured.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    {
        // The inner block ends the installation while capture is still the handler below it, so
        // what is pending reaches captured before the size is checked.
        CLogThrottle::Installation throttle;
        for (int i = 0; i < 5000; ++i)
            qCWarning(lcFlood) << "Data failure - got" << i << "Bytes";
        qCWarning(lcOther) << "kept";
    }
    const qint64 seconds = elapsed.elapsed() / 1000;
    // Restored before the checks, because a failing QVERIFY2 returns at once and would leave
    // capture installed.
    qInstallMessageHandler(before);
    // One line per started second of the flood, plus the one the end writes.
    QVERIFY2(captured.size() >= 2 && captured.size() <= seconds + 2, qPrintable(captured.join(QLatin1Char('\n'))));
    QVERIFY2(captured.last().contains(QLatin1String("more like it")), qPrintable(captured.last()));
}

QTEST_APPLESS_MAIN(TestLogThrottle)
#include "tst_logthrottle.moc"
