#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

// TCP client of a networked sensor device. Requests are short ASCII texts
// without terminator; a reply is what arrives after the request. Besides the
// request exchanges there is one data poll: each received block triggers the
// next "b", with exactly one request outstanding.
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

private:
    using ReplyTest = std::function<bool(const QByteArray &)>;
    // Sends the request up to 20 times until a reply passes the test;
    // the data poll is suspended meanwhile.
    QByteArray exchange(const QByteArray &request, const ReplyTest &usable);
    QByteArray readReply();
    void numericQuery(const char *request, const char *label, quint16 *out);
    void finishPendingPoll();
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
    QElapsedTimer pollSent;
    int lastRoundTripMs = 0;
    bool silenceReported = false;
};
