/*
 * Presents a networked device as an acquisition source, with sizes from its entry, samples from
 * the intake and commands as blocking calls into the client's thread.
 */
#include "ctcpsource.h"

#include "cdevices.h"
#include "cnetwork.h"
#include "crossthreadcall.h"
#include "ctcpintake.h"
#include "deviceprotocol.h"
#include "enginelog.h"

#include <QPointer>

CTcpSource::CTcpSource(CDevices &device, CTcpIntake &tcpIntake)
    : entry(device)
    , intake(tcpIntake)
{
}

SourceGeometry CTcpSource::geometry()
{
    SourceGeometry g;
    g.anzSens = entry.anzSens;
    g.anzMessw = entry.anzMessw;
    g.chanPerTemp = entry.chanPerTemp;
    g.bytesPerValue = qint16(entry.valueLength);
    return g;
}

bool CTcpSource::nextSample(TADData &sample)
{
    if (!intake.nextSample())
        return false;
    sample = intake.sample();
    return true;
}

CommandReply CTcpSource::command(const QString &text)
{
    CommandReply reply;
    reply.type = entry.type;
    if (!entry.network)
        return reply;
    QPointer<CNetwork> client = entry.network;
    QString answer;
    // The client may be deleted before the call runs in its thread, so the guarded pointer is
    // tested again there.
    const bool done = callInThreadOf(
        client.data(), [client, text] { return client ? client->query(text) : QString(); }, answer,
        kCallTimeoutMs);
    if (!done)
        qCDebug(lcEngine) << "TCP command" << text << "got no answer in time";
    // Latin-1 gives one byte per character, so the limit counts bytes. sent is also true after a
    // timeout: it says that there was a client, not that it answered.
    reply.bytes = answer.toLatin1().left(DeviceProtocol::kMaxReplyBytes);
    reply.sent = true;
    return reply;
}
