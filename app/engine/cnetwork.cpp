#include "cnetwork.h"

#include "datablock.h"
#include "deviceprotocol.h"
#include "enginelog.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QThread>

namespace {
constexpr int kTries = 20;
// The client runs in the GUI thread: an exchange with a silent device gives
// up within a second, this budget and room for timer overshoot. Only waiting
// for a first byte spends it (for a reply still owed, a block in flight or
// the request's own reply): a device that answers at once, but not usably,
// gets all its tries.
constexpr int kSilenceBudgetMs = 900;
// Whatever a device sends, an exchange ends after this long.
constexpr int kExchangeCapMs = 2000;
// A reply is complete when nothing more arrives for this long ...
constexpr int kReplyQuietMs = 50;
// ... or, from a device that never falls quiet, after this long.
constexpr int kReplyMaxMs = 500;
// How long an exchange waits for a data block still in flight; part of its
// budget, so that a device silent mid-stream holds a query no longer.
constexpr int kPendingPollWaitMs = kSilenceBudgetMs / 2;
// Longest reply kept: one data block; anything beyond it is dropped.
constexpr qint64 kMaxReplyBytes = DataBlock::kMaxBlockBytes + 1;
// Bytes the socket holds unread at most; a flooding device waits in the
// kernel's buffers instead of the program's memory.
constexpr qint64 kReadBufferBytes = 2 * kMaxReplyBytes;
// An unanswered poll is sent again after this many round trips of the last
// answered one, and never sooner than kMinPollWaitMs.
constexpr int kPollWaitRoundTrips = 4;
constexpr int kMinPollWaitMs = 1000;
} // namespace

struct CNetwork::Wait
{
    QDeadlineTimer cap{kExchangeCapMs};
    qint64 silentMs = 0;

    qint64 silenceLeft() const { return kSilenceBudgetMs - silentMs; }
    bool over() const { return silenceLeft() <= 0 || cap.hasExpired(); }
};

CNetwork::CNetwork(QObject *parent)
    : QObject(parent)
    , socket(new QTcpSocket)
    , request(QByteArrayLiteral("b"))
    , quietTimer(this)
    , pollWatchdog(this)
    , settleTimer(this)
{
    clock.start();
    socket->setProxy(QNetworkProxy::NoProxy);
    socket->setReadBufferSize(kReadBufferBytes);
    quietTimer.setSingleShot(true);
    quietTimer.setInterval(kQuietMs);
    connect(&quietTimer, &QTimer::timeout, this, &CNetwork::quietTimeout);
    pollWatchdog.setSingleShot(true);
    connect(&pollWatchdog, &QTimer::timeout, this, &CNetwork::pollTimeout);
    settleTimer.setSingleShot(true);
    connect(&settleTimer, &QTimer::timeout, this, &CNetwork::settleLateReplies);
    connect(socket, &QTcpSocket::readyRead, this, &CNetwork::dataReady);
    connect(socket, &QTcpSocket::errorOccurred, this, &CNetwork::error);
    connect(socket, &QTcpSocket::connected, this, &CNetwork::setConnectionEn);
    connect(socket, &QTcpSocket::disconnected, this, &CNetwork::setConnectionDis);
}

CNetwork::~CNetwork()
{
    socket->disconnect(this);
    socket->disconnectFromHost();
    delete socket;
    qCDebug(lcEngine) << "CNetwork destroyed";
}

bool CNetwork::connectTo(const QString &host, quint16 port)
{
    if (connected)
        socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    stopPoll();
    ledger.clear();
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    connected = socket->waitForConnected(1000);
    if (!connected)
        socket->abort();
    return connected;
}

bool CNetwork::closeConnection()
{
    if (!connected)
        return false;
    socket->write("ENDM");
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->waitForDisconnected(1000);
    stopPoll();
    return true;
}

QString CNetwork::query(const QString &text)
{
    const QByteArray reply = exchange(text.toLatin1(), [](const QByteArray &) { return true; });
    return QString::fromLatin1(DeviceProtocol::untilZero(reply));
}

void CNetwork::queryBytes(const QString &text, QByteArray &reply)
{
    const QByteArray got = exchange(text.toLatin1(), [](const QByteArray &) { return true; });
    if (!got.isEmpty())
        reply = got;
}

bool CNetwork::isDeviceConnected()
{
    if (!connected)
        return false;
    return query(QStringLiteral("devCon?")).contains(QLatin1String("yes"));
}

QString CNetwork::getDeviceName()
{
    const QByteArray reply = exchange("c", [](const QByteArray &r) {
        return !DeviceProtocol::deviceName(r).isEmpty();
    });
    return DeviceProtocol::deviceName(reply);
}

bool CNetwork::isAvailable()
{
    return !getDeviceName().isEmpty();
}

void CNetwork::numericQuery(const char *text, const char *label, quint16 *out)
{
    const QByteArray reply = exchange(text, [](const QByteArray &r) { return !r.mid(2).isEmpty(); });
    if (!reply.isEmpty())
        *out = DeviceProtocol::numericReply(reply);
    qCDebug(lcEngine) << label << *out;
}

void CNetwork::getSens(quint16 *out)
{
    numericQuery("a0", "sens", out);
}

void CNetwork::getMessw(quint16 *out)
{
    numericQuery("e0", "messw", out);
}

void CNetwork::getTemp(quint16 *out)
{
    numericQuery("t", "temp", out);
}

void CNetwork::setBlockSize(int bytes)
{
    expectedBlockSize = qBound(0, bytes, int(DataBlock::kMaxBlockBytes));
}

QByteArray CNetwork::exchange(const QByteArray &text, const ReplyTest &usable)
{
    if (!connected) {
        qCDebug(lcEngine) << "Timed out";
        return {};
    }
    Wait wait;
    exchanging = true;
    finishPendingPoll(wait);
    QByteArray reply;
    bool got = false;
    if (drainOwed(wait)) {
        if (socket->bytesAvailable() > 0)
            socket->readAll();
        for (int attempt = 0; attempt < kTries && connected && !got && !wait.over(); ++attempt) {
            send(text);
            QElapsedTimer writing;
            writing.start();
            socket->waitForBytesWritten(int(qMin<qint64>(kReplyWaitMs, qMax<qint64>(0, wait.cap.remainingTime()))));
            wait.silentMs += writing.elapsed();
            if (!waitForFirstByte(wait, kReplyWaitMs))
                continue;
            // The reply answers the oldest copy sent; a copy sent again
            // while the first one was still on its way is answered as well.
            const QByteArray burst = readReply(wait.cap);
            const int copies = CReplyLedger::copies(burst, ledger.leading(text));
            ledger.answered(copies);
            reply = burst.left(burst.size() / copies);
            got = usable(reply);
        }
    }
    exchanging = false;
    if (!got) {
        qCDebug(lcEngine) << "Timed out";
        reply.clear();
    }
    if (streaming && !halted)
        getNewData();
    return reply;
}

void CNetwork::send(const QByteArray &text)
{
    socket->write(text);
    ledger.sent(text, now());
}

bool CNetwork::waitForFirstByte(Wait &wait, qint64 mostMs)
{
    if (socket->bytesAvailable() > 0)
        return true;
    const qint64 ms = qMin(qMin(mostMs, wait.silenceLeft()), wait.cap.remainingTime());
    if (ms <= 0)
        return false;
    QDeadlineTimer end(ms);
    QElapsedTimer silence;
    silence.start();
    const bool arrived = socket->waitForReadyRead(int(ms));
    // The wait may end early (an error of the socket): the try keeps its
    // pace, so that a device is not asked faster than it can answer.
    if (!arrived && connected && !end.hasExpired())
        QThread::msleep(quint64(end.remainingTime()));
    wait.silentMs += silence.elapsed();
    return arrived && socket->bytesAvailable() > 0;
}

bool CNetwork::drainOwed(Wait &wait)
{
    for (;;) {
        ledger.expire(now());
        if (ledger.isEmpty())
            return true;
        if (!connected || wait.over())
            return false;
        if (!waitForFirstByte(wait, ledger.nextExpiry(now()) - now()))
            continue;
        dropLateReply(readReply(wait.cap));
    }
}

void CNetwork::dropLateReply(const QByteArray &late)
{
    const QByteArray owedTo = ledger.next();
    ledger.answered(CReplyLedger::copies(late, ledger.leading(owedTo)));
    qCDebug(lcEngine) << "TCP late reply to" << owedTo << "dropped:" << late.size() << "Bytes";
}

// TCP gives no message boundaries: a reply is what arrives until the line
// has been quiet for a moment, bounded in size and in time so that a
// flooding or dripping peer can neither grow it nor hold the thread.
QByteArray CNetwork::readReply(const QDeadlineTimer &cap)
{
    QByteArray reply = socket->read(kMaxReplyBytes);
    const QDeadlineTimer end(qMin<qint64>(kReplyMaxMs, qMax<qint64>(0, cap.remainingTime())));
    while (!end.hasExpired()
           && socket->waitForReadyRead(int(qMin<qint64>(kReplyQuietMs, end.remainingTime())))) {
        const QByteArray more = socket->readAll();
        reply += more.left(int(kMaxReplyBytes - reply.size()));
    }
    if (socket->bytesAvailable() > 0)
        socket->readAll();
    return reply;
}

// An exchange must not take the block of an outstanding "b" as its reply:
// the block in flight is gathered and handed on first. One that does not
// come in time stays owed and is dropped when it comes.
void CNetwork::finishPendingPoll(Wait &wait)
{
    if (!pending)
        return;
    QElapsedTimer waited;
    waited.start();
    while (pending && connected && waited.elapsed() < kPendingPollWaitMs && !wait.cap.hasExpired()) {
        if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(kQuietMs))
            takePollBytes();
        else if (!pollBuffer.isEmpty())
            completePoll();
    }
    wait.silentMs += waited.elapsed();
    if (pending) {
        qCDebug(lcEngine) << "Timed out";
        stopPoll();
    }
}

void CNetwork::getNewData()
{
    if (pending || !streaming || !connected)
        return;
    ledger.expire(now());
    // A block gathered while replies are owed would begin with them.
    if (!ledger.isEmpty()) {
        if (!settleTimer.isActive())
            settleTimer.start(int(qMax<qint64>(kReplyQuietMs, ledger.nextExpiry(now()) - now())));
        return;
    }
    pending = true;
    pollSent.start();
    sendPoll();
}

void CNetwork::sendPoll()
{
    send(request);
    socket->flush();
    pollWatchdog.start(qMax(kMinPollWaitMs, kPollWaitRoundTrips * lastRoundTripMs));
}

// A device that stopped answering "b" is reported once and polled again, so
// that it resumes when it answers again.
void CNetwork::pollTimeout()
{
    if (!pending || !connected)
        return;
    if (exchanging) {
        pollWatchdog.start(kMinPollWaitMs);
        return;
    }
    if (!silenceReported) {
        qCWarning(lcEngine) << "TCP device does not answer the data request; requesting again";
        silenceReported = true;
    }
    // The block asked for is taken as lost; one that still comes is a block
    // all the same.
    ledger.forget(request);
    pollBuffer.clear();
    quietTimer.stop();
    sendPoll();
}

void CNetwork::stopPoll()
{
    pending = false;
    pollBuffer.clear();
    quietTimer.stop();
    pollWatchdog.stop();
}

void CNetwork::haltData(bool stat)
{
    halted = stat;
    if (!stat && streaming)
        getNewData();
}

void CNetwork::dataReady()
{
    if (exchanging)
        return;
    if (!pending) {
        ledger.expire(now());
        // Nobody asked for these bytes: a chatty device.
        if (ledger.isEmpty()) {
            socket->readAll();
            return;
        }
        // Late replies, maybe in pieces: read once the line falls quiet,
        // or by the next exchange.
        settleTimer.start(kReplyQuietMs);
        return;
    }
    takePollBytes();
}

void CNetwork::settleLateReplies()
{
    if (exchanging || pending)
        return;
    ledger.expire(now());
    if (socket->bytesAvailable() > 0) {
        const QByteArray late = socket->read(kMaxReplyBytes);
        socket->readAll();
        if (!ledger.isEmpty())
            dropLateReply(late);
    }
    if (streaming && !halted)
        getNewData();
}

void CNetwork::takePollBytes()
{
    pollBuffer += socket->readAll();
    if (expectedBlockSize > 0 && pollBuffer.size() < expectedBlockSize) {
        quietTimer.start();
        return;
    }
    completePoll();
}

void CNetwork::completePoll()
{
    if (ledger.next() == request)
        ledger.answered();
    quietTimer.stop();
    pollWatchdog.stop();
    lastRoundTripMs = int(qMin<qint64>(pollSent.elapsed(), 60000));
    silenceReported = false;
    QByteArray block;
    block.swap(pollBuffer);
    emit tcpData(block);
    pending = false;
    if (!halted && !exchanging)
        getNewData();
}

void CNetwork::quietTimeout()
{
    if (!pending || pollBuffer.isEmpty())
        return;
    qCDebug(lcEngine) << "TCP block incomplete:" << pollBuffer.size() << "of" << expectedBlockSize << "Bytes";
    completePoll();
}

void CNetwork::error()
{
    // The end of one of the client's own bounded waits for a reply is no
    // fault of the connection.
    if (socket->error() == QAbstractSocket::SocketTimeoutError)
        return;
    emit tcpError(socket->errorString());
}

void CNetwork::setConnectionEn()
{
    connected = true;
    emit tcpConnected();
    qCDebug(lcEngine) << "Conn set true";
}

void CNetwork::setConnectionDis()
{
    connected = false;
    ledger.clear();
    settleTimer.stop();
    if (pending && !pollBuffer.isEmpty()) {
        qCDebug(lcEngine) << "TCP connection lost in a block:" << pollBuffer.size() << "Bytes";
        completePoll();
    }
    stopPoll();
    emit tcpDisconnected();
    qCDebug(lcEngine) << "Conn set false";
}
