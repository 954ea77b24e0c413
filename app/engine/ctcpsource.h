#pragma once

#include "acquisitionsource.h"

class CDevices;
class CTcpIntake;

// A networked device: its geometry from the registry entry, its samples from
// the intake (blocks arrive as the client's signals, not by asking), its
// commands through the TCP client, which lives in the GUI thread.
class CTcpSource : public CAcquisitionSource
{
public:
    // How long a call from another thread waits for the client; longer than
    // the client's own longest exchange.
    static constexpr int kCallTimeoutMs = 8000;

    // The caller holds the intake's lock while it takes samples.
    CTcpSource(CDevices &entry, CTcpIntake &intake);

    SourceGeometry geometry() override;
    // The next measurement of the last block newer than the last one taken.
    bool nextSample(TADData &sample) override;
    CommandReply command(const QString &text) override;

private:
    CDevices &entry;
    CTcpIntake &intake;
};
