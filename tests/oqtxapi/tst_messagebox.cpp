/*
 * Runs ShowErrorInformation in a program with a QApplication, once on the GUI thread, where a
 * modal box must be answered, and once on a worker, where the call must return by itself.
 */
#include "oqtxapi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

// Where a QApplication runs on the calling thread the error is also shown in
// a message box; anywhere else it goes to stderr only and never blocks.
class TstMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void boxOnTheGuiThread()
    {
        QString title;
        QString text;
        bool onTop = false;
        // The timer has to be set before the call, which blocks until the box is closed; it fires
        // in the event loop of the box. The values are copied before the click because that ends
        // the box.
        QTimer::singleShot(50, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(ShowErrorInformation(0x1111010A, 0), 1);
        QCOMPARE(title, QStringLiteral("uRZ-1 Device API Error!"));
        QVERIFY2(text.contains(QStringLiteral("Ausgabemodul: 17\nQuellmodul: 17\nFunktion: 1\nOrt: 10")),
                 qPrintable(text));
        QVERIFY(onTop);
    }

    void noBoxOnAnotherThread()
    {
        std::atomic<int> result{-1};
        QThread *worker = QThread::create([&] { result = ShowErrorInformation(0x1212010A, 0); });
        worker->start();
        // This thread runs no event loop while it waits, so a worker depending on it would hang;
        // the time limit turns that into a failure.
        QVERIFY2(worker->wait(5000), "a caller without a GUI was blocked");
        delete worker;
        QCOMPARE(result.load(), 1);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
