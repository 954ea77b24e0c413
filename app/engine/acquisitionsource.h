#pragma once

#include "tadata.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Counts of the device a source reaches.
struct SourceGeometry
{
    quint16 anzSens = 0;       // field sensors
    quint16 anzMessw = 0;      // measurements per block
    quint16 chanPerTemp = 0;   // field sensors per temperature
    qint16 bytesPerValue = 0;  // width of a value in a TCP block; 0 over USB
};

// The reply to a text command; sent is false when nothing reached a device.
struct CommandReply
{
    bool sent = false;
    int type = -1; // the device's transport type (CDevices::Type)
    QByteArray bytes;
};

// One way to a device: its geometry, its next sample, its text commands.
// The worker holds one per transport and never branches on the transport
// beyond choosing it.
class CAcquisitionSource
{
public:
    virtual ~CAcquisitionSource() = default;

    virtual SourceGeometry geometry() = 0;
    // The next measurement into sample (whose arrays the caller sized for
    // the geometry); false when there is none yet.
    virtual bool nextSample(TADData &sample) = 0;
    // Sends the text (as Latin-1 bytes) and returns the reply, at most the
    // 20,000 bytes a device may give.
    virtual CommandReply command(const QString &text) = 0;
};
