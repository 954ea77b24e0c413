#include "cnetwork.h"

#include "datablock.h"
#include "deviceprotocol.h"
#include "enginelog.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {
constexpr int kTries = 20;
constexpr int kWaitMs = 100;
// A reply is complete when nothing more arrives for this long.
constexpr int kReplyQuietMs = 50;
// How long an exchange waits for a data block still in flight.
constexpr int kPendingPollWaitMs = 1000;
// Longest reply kept: one data block; anything beyond it is dropped.
constexpr qint64 kMaxReplyBytes = DataBlock::kMaxBlockBytes + 1;
} // namespace

CNetwork::CNetwork(QObject *parent)
    : QObject(parent)
    , socket(new QTcpSocket)
    , request(QByteArrayLiteral("b"))
    , quietTimer(this)
{
    socket->setProxy(QNetworkProxy::NoProxy);
    quietTimer.setSingleShot(true);
    quietTimer.setInterval(kQuietMs);
    connect(&quietTimer, &QTimer::timeout, this, &CNetwork::quietTimeout);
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
    pending = false;
    pollBuffer.clear();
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
    pending = false;
    pollBuffer.clear();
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
    finishPendingPoll();
    exchanging = true;
    if (socket->bytesAvailable() > 0)
        socket->readAll();

    QByteArray reply;
    bool got = false;
    for (int attempt = 0; attempt < kTries && connected && !got; ++attempt) {
        socket->write(text);
        socket->waitForBytesWritten(kWaitMs);
        if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(kWaitMs)) {
            reply = readReply();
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

// TCP gives no message boundaries: a reply is what arrives until the line
// has been quiet for a moment, bounded so that a flooding peer cannot grow it.
QByteArray CNetwork::readReply()
{
    QByteArray reply = socket->read(kMaxReplyBytes);
    while (socket->waitForReadyRead(kReplyQuietMs)) {
        const QByteArray more = socket->readAll();
        reply += more.left(int(kMaxReplyBytes - reply.size()));
    }
    if (socket->bytesAvailable() > 0)
        socket->readAll();
    return reply;
}

// An exchange must not take the block of an outstanding "b" as its reply:
// the block in flight is gathered and handed on first.
void CNetwork::finishPendingPoll()
{
    if (!pending)
        return;
    exchanging = true;
    QElapsedTimer waited;
    waited.start();
    while (pending && connected && waited.elapsed() < kPendingPollWaitMs) {
        if (socket->bytesAvailable() > 0 || socket->waitForReadyRead(kQuietMs))
            takePollBytes();
        else if (!pollBuffer.isEmpty())
            completePoll();
    }
    if (pending) {
        qCDebug(lcEngine) << "Timed out";
        if (pollBuffer.isEmpty())
            pending = false;
        else
            completePoll();
    }
    exchanging = false;
}

void CNetwork::getNewData()
{
    if (pending || !streaming || !connected)
        return;
    pending = true;
    socket->write(request);
    socket->flush();
}

void CNetwork::haltData(bool stat)
{
    halted = stat;
    if (!stat && streaming)
        getNewData();
}

void CNetwork::dataReady()
{
    if (!pending || exchanging)
        return;
    takePollBytes();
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
    quietTimer.stop();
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
    if (pending && !pollBuffer.isEmpty()) {
        qCDebug(lcEngine) << "TCP connection lost in a block:" << pollBuffer.size() << "Bytes";
        completePoll();
    }
    pending = false;
    quietTimer.stop();
    emit tcpDisconnected();
    qCDebug(lcEngine) << "Conn set false";
}
