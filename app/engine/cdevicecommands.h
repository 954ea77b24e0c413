#pragma once

#include "acquisitionsource.h"

#include <QCoreApplication>
#include <QString>

// The worker's text commands to a device through its source, and what it
// reads from their replies (the vocabulary itself is DeviceProtocol's).
class CDeviceCommands
{
    // The texts keep the worker's translation context.
    Q_DECLARE_TR_FUNCTIONS(CScan)

public:
    explicit CDeviceCommands(CAcquisitionSource &source);

    // Sends text as it stands; a text too long for the device is refused
    // with the reason in refusal and nothing is sent.
    CommandReply exchange(const QString &text, QString *refusal);

    // The reply's text as the developer console shows it, and its byte dump.
    static QString replyText(const CommandReply &reply);
    static QString replyDump(const CommandReply &reply);

    // "s": the firmware version; empty when nothing was sent.
    QString firmwareVersion();
    // "d0": the data rate code, 2 when the reply holds none.
    int measurementFrequency();
    // "x0": the measurement range, 1 when the reply holds none.
    int measurementRange();

private:
    // USB replies end at their first zero byte; TCP replies are text.
    static QString text(const CommandReply &reply);

    CAcquisitionSource &source;
};
