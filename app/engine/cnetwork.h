#pragma once

#include "creplyledger.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QDeadlineTimer;
class QTcpSocket;

// TCP client of a networked sensor device. Requests are short ASCII texts
// without terminator; a reply is what arrives after the request. Besides the
// request exchanges there is one data poll: each received block triggers the
// next "b", with exactly one request outstanding. A reply that comes after
// its wait gave up is read and dropped before any later request's reply.
//
// Lives in the thread that creates it (the GUI thread); callers in another
// thread reach it through a timed queued call.
class CNetwork : public QObject
{
    Q_OBJECT
public:
    explicit CNetwork(QObject *parent = nullptr);
    ~CNetwork() override;

    // Data polling wanted; set by the main window around a measurement.
    bool streaming = false;

    bool connectTo(const QString &host, quint16 port);
    bool closeConnection();
    bool isConnected() const { return connected; }

    QString query(const QString &request);
    void queryBytes(const QString &request, QByteArray &reply);
    bool isDeviceConnected();
    QString getDeviceName();
    bool isAvailable();
    void getSens(quint16 *out);
    void getMessw(quint16 *out);
    void getTemp(quint16 *out);

    // Size of one data block; the poll gathers this many bytes before it hands
    // a block on. 0: every arrival is handed on as it comes.
    void setBlockSize(int bytes);
    int blockSize() const { return expectedBlockSize; }

    // A partly arrived block is handed on (and then rejected by its size)
    // when nothing more arrives for this long.
    static constexpr int kQuietMs = 250;
    // How long one try of an exchange waits for the first byte of its
    // reply before it sends the request again; devices answer within 100 ms.
    static constexpr int kReplyWaitMs = 300;

signals:
    int tcpData(QByteArray arr);
    int tcpError(QString err);
    int tcpConnected();
    int tcpDisconnected();

public slots:
    void getNewData();
    void haltData(bool stat);

private slots:
    void dataReady();
    void error();
    void setConnectionEn();
    void setConnectionDis();
    void quietTimeout();
    void pollTimeout();
    void settleLateReplies();

private:
    using ReplyTest = std::function<bool(const QByteArray &)>;
    // What one exchange has spent of its bounds.
    struct Wait;
    // Sends the request up to 20 times until a reply passes the test;
    // the data poll is suspended meanwhile.
    QByteArray exchange(const QByteArray &request, const ReplyTest &usable);
    // Ends no later than cap.
    QByteArray readReply(const QDeadlineTimer &cap);
    // Waits at most mostMs, within the exchange's bounds, for a byte to read.
    bool waitForFirstByte(Wait &wait, qint64 mostMs);
    // Reads and drops the replies still owed; false when they did not come
    // within the exchange's bounds.
    bool drainOwed(Wait &wait);
    // A late reply to the oldest request owed, maybe several copies of it.
    void dropLateReply(const QByteArray &late);
    void send(const QByteArray &request);
    qint64 now() const { return clock.elapsed(); }
    void numericQuery(const char *request, const char *label, quint16 *out);
    void finishPendingPoll(Wait &wait);
    void takePollBytes();
    void completePoll();
    void sendPoll();
    void stopPoll();

    QTcpSocket *socket = nullptr;
    QByteArray request;
    bool connected = false;
    bool pending = false;
    bool halted = false;
    bool exchanging = false;
    int expectedBlockSize = 0;
    QByteArray pollBuffer;
    QTimer quietTimer;
    QTimer pollWatchdog;
    // Late replies are read once the line falls quiet; a poll waits for them.
    QTimer settleTimer;
    QElapsedTimer pollSent;
    QElapsedTimer clock;
    CReplyLedger ledger;
    int lastRoundTripMs = 0;
    bool silenceReported = false;
};
