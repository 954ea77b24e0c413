/*
 * Sends short text commands through the acquisition source and turns the reply bytes into a
 * string, a number or a dump. Free text and the fixed queries alike pass through exchange, which
 * checks the length first. The fixed queries decode the reply by device type and fall back to a
 * set value when nothing was sent.
 */
#include "cdevicecommands.h"

#include "cdevices.h"
#include "deviceprotocol.h"
#include "enginelog.h"

CDeviceCommands::CDeviceCommands(CAcquisitionSource &deviceSource)
    : source(deviceSource)
{
}

CommandReply CDeviceCommands::exchange(const QString &text, QString *refusal)
{
    // The limit counts Latin-1 bytes; a text of exactly kMaxCommandBytes still goes out. refusal
    // may be null, as in the fixed queries below.
    const int length = text.toLatin1().size();
    if (length > DeviceProtocol::kMaxCommandBytes) {
        if (refusal)
            *refusal = tr("The command is too long (%1 characters).").arg(length);
        return CommandReply();
    }
    return source.command(text);
}

QString CDeviceCommands::replyText(const CommandReply &reply)
{
    return QString::fromLatin1(DeviceProtocol::untilZero(reply.bytes));
}

QString CDeviceCommands::replyDump(const CommandReply &reply)
{
    return DeviceProtocol::replyDump(reply.bytes);
}

QString CDeviceCommands::text(const CommandReply &reply)
{
    if (reply.type != CDevices::UsbDevice)
        return QString::fromLatin1(reply.bytes);
    return QString::fromUtf8(DeviceProtocol::untilZero(reply.bytes));
}

QString CDeviceCommands::firmwareVersion()
{
    const CommandReply reply = exchange(QStringLiteral("s"), nullptr);
    return reply.sent ? text(reply) : QString();
}

int CDeviceCommands::measurementFrequency()
{
    const CommandReply reply = exchange(QStringLiteral("d0"), nullptr);
    if (!reply.sent)
        return 2;
    QString rest;
    bool ok = false;
    // The fallback 2 is also what an unsent command returns; ok only reaches the log, so callers
    // cannot tell a fallback from a reported 2.
    const int value = DeviceProtocol::parseQueryReply(text(reply), QStringLiteral("d0"), 2, &rest, &ok);
    qCDebug(lcEngine) << reply.bytes.size() << "orig:" << rest << "convert:" << ok
                      << "MeasurementFrequency: " << value;
    return value;
}

int CDeviceCommands::measurementRange()
{
    const CommandReply reply = exchange(QStringLiteral("x0"), nullptr);
    if (!reply.sent)
        return 1;
    QString rest;
    bool ok = false;
    const int value = DeviceProtocol::parseQueryReply(text(reply), QStringLiteral("x0"), 1, &rest, &ok);
    qCDebug(lcEngine) << reply.bytes.size() << "orig:" << rest << "MeasurementRange: " << value;
    return value;
}
