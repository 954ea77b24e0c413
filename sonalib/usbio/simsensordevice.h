#pragma once

#include "simscenario.h"
#include "usbiotypes.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>

#include <deque>

// The simulated sensor device: what it answers to each command text on
// endpoint 0x02, and the whole transfers it then offers on endpoint 0x81.
class SimSensorDevice
{
public:
    SimSensorDevice(const SimScenario &scenario, int index);

    bool present();
    UsbStatus claim();
    void release();
    QByteArray stringDescriptor(quint8 index) const; // empty: no such string

    UsbStatus write(const quint8 *data, int &length);
    UsbStatus read(quint8 *buffer, int &length, unsigned long timeoutMs);

private:
    void answer(const QByteArray &command);
    void reply(const QByteArray &bytes);
    QByteArray parameterReply(char letter, int value) const;
    QByteArray block();
    int channelValue(int channel, int measurement) const;
    QByteArray romRead(const QByteArray &request);
    QByteArray romChunk(const QByteArray &chunk);
    QByteArray romCommit(const QByteArray &commit);
    QByteArray *romPage(char bankChar, char pageChar, bool ordinaryBank);
    void waitFor(unsigned long timeoutMs) const;
    // Whether the device is in, under m_mutex: with a plug file, while the
    // file exists; a file that comes back plugs in a fresh device.
    bool pluggedIn();
    void powerUp();

    mutable QMutex m_mutex;
    SimScenario m_s;
    QByteArray m_serial;
    bool m_present = true;
    bool m_fileThere = false; // the plug file, at the last look
    bool m_claimed = false;
    int m_bindsRefused = 0;
    int m_reads = 0;
    int m_writes = 0;
    int m_unplugSeen = 0;
    std::deque<QByteArray> m_in;
    QElapsedTimer m_clock;
    qint64 m_sequence = 0;
    int m_blocks = 0;
    bool m_clockWasReset = false;
    QByteArray m_rom[10];
    QByteArray m_lastRomRequest;
    int m_notReadyLeft = 0;
    QByteArray m_staged;
    int m_nakLeft = 0;
};
