/*
 * Walks a socket through a fixed chain of requests, driven by signals alone. ask() sends a request
 * and arms the step's time limit, take() gathers the reply, and stepEnded() judges it and asks the
 * next one. Success, failure and cancellation all leave through end(), which puts the step back to
 * Idle. That step decides which signals still count, so it is changed before the socket is
 * touched.
 */
#include "cnetworkprobe.h"

#include "deviceprotocol.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace {
// A reply longer than this is no reply to these requests.
constexpr int kMaxReplyBytes = 4096;
} // namespace

CNetworkProbe::CNetworkProbe(QObject *parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
{
    qRegisterMetaType<CNetworkProbe::Identity>("CNetworkProbe::Identity");
    // Connects directly, whatever proxy the application has set.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(kMaxReplyBytes);
    m_stepTimer.setSingleShot(true);
    m_quietTimer.setSingleShot(true);
    m_quietTimer.setInterval(kQuietMs);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] { end(false); });
    connect(&m_quietTimer, &QTimer::timeout, this, &CNetworkProbe::stepEnded);
    connect(m_socket, &QTcpSocket::connected, this, [this] { ask(Step::DeviceConnected, "devCon?"); });
    connect(m_socket, &QTcpSocket::readyRead, this, &CNetworkProbe::take);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { end(false); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { end(false); });
}

CNetworkProbe::~CNetworkProbe()
{
    // The socket is a child and is deleted after the timers and the other members are gone; a
    // disconnected signal from it would then run end() on them.
    m_socket->disconnect(this);
}

void CNetworkProbe::cancel()
{
    end(false, false);
}

void CNetworkProbe::probe(const QString &host, quint16 port)
{
    cancel();
    m_identity = Identity();
    // Set before connecting, since end() ignores a failure while the step is Idle.
    m_step = Step::Connecting;
    m_stepTimer.start(kConnectMs);
    m_socket->connectToHost(host, port);
}

void CNetworkProbe::ask(Step step, const char *request)
{
    m_step = step;
    m_reply.clear();
    m_stepTimer.start(kStepMs);
    m_quietTimer.stop();
    m_socket->write(request);
}

void CNetworkProbe::take()
{
    const QByteArray more = m_socket->readAll();
    // Read above in any case, so bytes that answer no request are dropped here.
    if (m_step == Step::Idle || m_step == Step::Connecting)
        return;
    m_reply += more.left(kMaxReplyBytes - m_reply.size());
    // A peer that never falls quiet ends the step by its time limit.
    if (!m_quietTimer.isActive())
        m_quietTimer.start();
}

void CNetworkProbe::stepEnded()
{
    bool ok = true;
    switch (m_step) {
    case Step::Idle:
    case Step::Connecting:
        return;
    case Step::DeviceConnected:
        if (!m_reply.contains("yes"))
            return end(false);
        return ask(Step::Name, "c");
    case Step::Name:
        m_identity.name = QStringLiteral("Network ") + DeviceProtocol::deviceName(m_reply);
        return ask(Step::Sensors, "a0");
    case Step::Sensors:
        m_identity.sensors = DeviceProtocol::numericReply(m_reply, &ok);
        return ok ? ask(Step::Measurements, "e0") : end(false);
    case Step::Measurements:
        m_identity.measurements = DeviceProtocol::numericReply(m_reply, &ok);
        return ok ? ask(Step::PerTemperature, "t") : end(false);
    case Step::PerTemperature:
        m_identity.perTemperature = DeviceProtocol::numericReply(m_reply, &ok);
        return end(ok);
    }
}

void CNetworkProbe::end(bool answered, bool tell)
{
    if (m_step == Step::Idle)
        return;
    // abort() below can emit disconnected, which calls end() again; being Idle already makes that
    // call return, so finished comes once per probe.
    m_step = Step::Idle;
    m_stepTimer.stop();
    m_quietTimer.stop();
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("ENDM");
        // abort() discards unsent bytes, so the farewell is pushed out first.
        m_socket->flush();
    }
    m_socket->abort();
    // After a failure the identity holds what was told up to the failing step.
    if (tell)
        emit finished(answered, m_identity);
}
