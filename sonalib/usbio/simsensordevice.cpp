/*
 * Plays a sensor device that is driven by short command texts. write() takes a command and
 * answer() queues the whole reply in m_in; read() hands out one queued reply per call, oldest
 * first, so a command must be written before its reply can be read. Entry points that use changing
 * state hold m_mutex, and the helpers behind answer() rely on that lock. Reads and writes are
 * counted from 1 so that a scenario can pick the ones that fail.
 */
#include "simsensordevice.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <cstring>

namespace {

constexpr int kHandshakeBytes = 48;
constexpr int kPageBytes = 256;
constexpr int kPagesPerBank = 8; // page characters "1" .. "8"
constexpr int kChunkBytes = 58;

void appendBigEndian(QByteArray &out, quint32 value, int width)
{
    // Only the low bytes are sent, so a negative value stays in two's complement: -200 in width 2
    // becomes FF 38.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

} // namespace

SimSensorDevice::SimSensorDevice(const SimScenario &scenario, int index)
    : m_s(scenario), m_serial(scenario.serial.toLatin1())
{
    if (index > 0)
        m_serial += '-' + QByteArray::number(index);
    for (int bank = 0; bank < 10; ++bank) {
        m_rom[bank] = QByteArray(kPagesPerBank * kPageBytes, '\0');
        const QByteArray preset = m_s.rom.value(bank);
        // A preset shorter than the bank leaves the rest zero. It cannot be longer, because
        // SimScenario::load() limits it to the bank's 2048 bytes.
        std::memcpy(m_rom[bank].data(), preset.constData(), size_t(preset.size()));
    }
    if (!m_s.stale.isEmpty())
        m_in.push_back(m_s.stale);
    m_clock.start();
    m_fileThere = !m_s.plugFile.isEmpty() && QFileInfo::exists(m_s.plugFile);
}

bool SimSensorDevice::present()
{
    QMutexLocker lock(&m_mutex);
    return pluggedIn();
}

bool SimSensorDevice::pluggedIn()
{
    if (m_s.plugFile.isEmpty())
        return m_present;
    const bool there = QFileInfo::exists(m_s.plugFile);
    // Only the step from absent to there resets the device. The file is checked only when a call
    // asks, so a removal and return between two calls goes unseen.
    if (there && !m_fileThere)
        powerUp();
    m_fileThere = there;
    return there && m_present;
}

// Plugged in again, the device starts as after power-up: no claim, nothing
// waiting on its endpoint, its clock from the beginning; its ROM stays.
void SimSensorDevice::powerUp()
{
    // The counts of reads, writes and refused claims are not reset, so the numbers in a scenario
    // run on across replugging.
    m_present = true;
    m_claimed = false;
    m_in.clear();
    m_clock.restart();
    m_sequence = 0;
    m_blocks = 0;
    m_clockWasReset = false;
    m_unplugSeen = 0;
    m_lastRomRequest.clear();
    m_staged.clear();
    m_notReadyLeft = 0;
    m_nakLeft = 0;
}

UsbStatus SimSensorDevice::claim()
{
    QMutexLocker lock(&m_mutex);
    if (!pluggedIn())
        return USBIO_ERR_NO_DEVICE;
    // "busy": another program holds the interface for the first binds.
    if (m_claimed || m_bindsRefused < m_s.busy) {
        // With busy = 2 the first two claims fail and the third succeeds.
        ++m_bindsRefused;
        return USBIO_ERR_BUSY;
    }
    m_claimed = true;
    return USBIO_SUCCESS;
}

void SimSensorDevice::release()
{
    QMutexLocker lock(&m_mutex);
    m_claimed = false;
}

QByteArray SimSensorDevice::stringDescriptor(quint8 index) const
{
    QString text;
    if (index == 2)
        text = m_s.product;
    else if (index == 3)
        text = QString::fromLatin1(m_serial);
    else if (index != 0)
        return QByteArray();
    QByteArray d(2, '\0');
    if (index == 0) {
        d += char(0x09);
        d += char(0x04); // English (United States)
    }
    // The length must fit one byte: 126 units give 2 + 252 = 254 bytes, and one more unit would
    // give 256.
    for (const QChar c : text.left(126)) {
        d += char(c.unicode() & 0xFF);
        d += char(c.unicode() >> 8);
    }
    d[0] = char(d.size());
    d[1] = char(0x03);
    return d;
}

UsbStatus SimSensorDevice::write(const quint8 *data, int &length)
{
    QMutexLocker lock(&m_mutex);
    if (!pluggedIn()) {
        length = 0;
        return USBIO_ERR_NO_DEVICE;
    }
    // A write that is made to fail still uses up a number; a write to an absent device does not.
    const int number = ++m_writes;
    if (m_s.failWrite.contains(number)) {
        length = 0;
        return USBIO_ERR_IO;
    }
    const QByteArray command(reinterpret_cast<const char *>(data), length);
    // A dropped reply also drops the command's effect, since answer() is what applies settings.
    if (!command.isEmpty() && !m_s.dropReply.contains(number))
        answer(command);
    // Unplugging comes after the answer, and clearing m_in discards that answer too. Without a
    // plug file nothing sets m_present again, so the device stays away.
    if (!m_s.unplugCommand.isEmpty() && command == m_s.unplugCommand && ++m_unplugSeen == m_s.unplugCount) {
        m_present = false;
        m_in.clear();
    }
    return USBIO_SUCCESS;
}

UsbStatus SimSensorDevice::read(quint8 *buffer, int &length, unsigned long timeoutMs)
{
    QMutexLocker lock(&m_mutex);
    const int capacity = length;
    length = 0;
    if (!pluggedIn())
        return USBIO_ERR_NO_DEVICE;
    const int number = ++m_reads;
    if (m_s.failRead.contains(number)) {
        if (!m_in.empty())
            m_in.pop_front();
        return USBIO_ERR_IO;
    }
    if (m_in.empty()) {
        // The lock is given up before the sleep so that other threads can use the device
        // meanwhile.
        lock.unlock();
        waitFor(timeoutMs);
        return USBIO_ERR_TIMEOUT;
    }
    const QByteArray transfer = m_in.front();
    // The transfer leaves the queue before its size is checked, so one that overflows is lost and
    // not offered again.
    m_in.pop_front();
    // The IN endpoint moves whole transfers: too small a buffer overflows.
    if (transfer.size() > capacity)
        return USBIO_ERR_OVERFLOW;
    std::memcpy(buffer, transfer.constData(), size_t(transfer.size()));
    length = transfer.size();
    return USBIO_SUCCESS;
}

void SimSensorDevice::waitFor(unsigned long timeoutMs) const
{
    // Fast mode never waits; realtime mode waits as a device would, but
    // never without end.
    if (m_s.realtime)
        QThread::msleep(timeoutMs == USBIO_INFINITE ? 1000 : qMin<unsigned long>(timeoutMs, 1000));
}

void SimSensorDevice::reply(const QByteArray &bytes)
{
    m_in.push_back(bytes);
}

QByteArray SimSensorDevice::parameterReply(char letter, int value) const
{
    return letter + QByteArray::number(value & 0xFFF, 16).rightJustified(3, '0');
}

void SimSensorDevice::answer(const QByteArray &c)
{
    const char first = c.at(0);
    // Page commands are the letter, "0" or "1", bank, page, then the letter again or a chunk
    // digit. A text that fits none of the three forms goes on to the echo at the end.
    if ((first == 'j' || first == 'k') && c.size() >= 5) {
        if (c.size() == 5 && c.at(1) == '0' && c.at(4) == first)
            return reply(romRead(c));
        if (c.at(1) == '1' && c.size() == 6 && c.at(4) == first)
            return reply(romCommit(c));
        if (c.at(1) == '1' && c.at(4) >= '1' && c.at(4) <= '5')
            return reply(romChunk(c));
    }
    if (c == "c")
        return reply(m_s.handshake.leftJustified(kHandshakeBytes, '\0', true));
    if (c == "a0")
        return reply(parameterReply('a', m_s.sensors));
    if (c == "t")
        return reply(parameterReply('t', m_s.chanPerTemp));
    if (c == "e0")
        return reply(parameterReply('e', m_s.measurements));
    if (c == "b") {
        if (m_s.blocks.isEmpty())
            return reply(block());
        // A number without a scripted reply queues nothing, so a read that finds the queue empty
        // times out.
        ++m_blocks;
        if (m_s.blocks.contains(m_blocks))
            reply(m_s.blocks.value(m_blocks));
        return;
    }
    if (c == "l")
        return reply('l' + m_serial);
    if (c == "s")
        return reply(m_s.firmware);
    // The rate travels as one character counted up from '0', so 12 is sent as '<'.
    if (c == "d0")
        return reply("d0" + QByteArray(1, char('0' + m_s.rate)) + QByteArray(m_s.replyZeros, '\0'));
    if (c == "x0")
        return reply("x0" + QByteArray::number(m_s.range) + QByteArray(m_s.replyZeros, '\0'));
    if (c.startsWith("d1") && c.size() == 3)
        m_s.rate = uchar(c.at(2)) - '0';
    else if (c.startsWith("x1") && c.size() > 2)
        m_s.range = c.mid(2).toInt();
    // Settings and every other text are echoed.
    reply(c);
}

int SimSensorDevice::channelValue(int channel, int measurement) const
{
    const int p = m_s.chanPerTemp;
    int sensor = channel;
    if (p > 0) {
        // With p = 3, channels 0 to 2 are sensors 0 to 2 and channel 3 is the module's own value,
        // 2000. Channel 4 is then sensor 3, which gives -400 at measurement 0.
        const int module = channel / (p + 1);
        const int position = channel % (p + 1);
        if (position == p)
            return 2000 + 10 * module;
        sensor = module * p + position;
    }
    const int magnitude = (sensor + 1) * 100 + measurement % 10;
    return sensor % 2 ? -magnitude : magnitude;
}

QByteArray SimSensorDevice::block()
{
    const int m = m_s.measurements;
    const int channels = m_s.sensors + (m_s.chanPerTemp > 0 ? m_s.sensors / m_s.chanPerTemp : 0);
    // Once stopped, the last measurements are sent again: with period 10, one measurement per
    // block and a stop after 2 blocks, the times run 10, 20, 20.
    const bool stopped = m_s.clockStopAfter >= 0 && m_blocks >= m_s.clockStopAfter;
    if (!stopped && m_s.clockResetAfter >= 0 && m_blocks == m_s.clockResetAfter && !m_clockWasReset) {
        m_sequence = 0;
        m_clockWasReset = true;
    }
    if (m_s.realtime && !stopped) {
        const qint64 due = (m_sequence + m) * m_s.period;
        const qint64 wait = due - m_clock.elapsed();
        if (wait > 0) {
            // write() holds the lock at this point. It is released for the sleep and taken again,
            // because write() goes on to use the state and its locker unlocks at the end.
            m_mutex.unlock();
            QThread::msleep(ulong(wait));
            m_mutex.lock();
        }
    }
    const qint64 first = stopped ? qMax<qint64>(0, m_sequence - m) : m_sequence;
    if (!stopped)
        m_sequence += m;
    ++m_blocks;

    QByteArray out;
    out.reserve(1 + m * (4 + channels * m_s.width));
    out.append('b');
    for (int k = 0; k < m; ++k) {
        const qint64 measurement = first + k;
        appendBigEndian(out, quint32((measurement + 1) * m_s.period), 4);
        // The remainder fits an int and keeps the last decimal digit, the only part channelValue()
        // uses.
        for (int c = 0; c < channels; ++c)
            appendBigEndian(out, quint32(channelValue(c, int(measurement % 1000000))), m_s.width);
    }
    return out;
}

QByteArray *SimSensorDevice::romPage(char bankChar, char pageChar, bool ordinaryBank)
{
    const int bank = ordinaryBank ? 0 : bankChar - '0';
    const int page = pageChar - '1';
    if (bank < 0 || bank > m_s.modules || page < 0 || page >= kPagesPerBank)
        return nullptr;
    return &m_rom[bank];
}

QByteArray SimSensorDevice::romRead(const QByteArray &request)
{
    const QByteArray *bank = romPage(request.at(2), request.at(3), request.at(0) == 'j');
    bool ready = bank != nullptr;
    // With rom-not-ready = 2 a request gets '1' twice and then '2'. A different request starts the
    // count again, and so does the same one after its success.
    if (ready && m_s.romNotReady > 0) {
        if (request != m_lastRomRequest) {
            m_lastRomRequest = request;
            m_notReadyLeft = m_s.romNotReady;
        }
        if (m_notReadyLeft > 0) {
            --m_notReadyLeft;
            ready = false;
        } else {
            m_lastRomRequest.clear();
        }
    }
    QByteArray out = request.left(2) + (ready ? '2' : '1') + request.mid(2, 2);
    out += bank ? bank->mid((request.at(3) - '1') * kPageBytes, kPageBytes) : QByteArray(kPageBytes, '\0');
    return out;
}

QByteArray SimSensorDevice::romChunk(const QByteArray &chunk)
{
    const int index = chunk.at(4) - '1';
    // The first chunk starts a zeroed page and sets the number of refusals again. Until one has
    // come, other chunks are echoed but not stored.
    if (index == 0) {
        m_staged = QByteArray(kPageBytes, '\0');
        m_nakLeft = m_s.commitNak;
    }
    if (m_staged.size() == kPageBytes) {
        // Five chunks of 58 bytes would make 290, so the fifth carries only 256 - 232 = 24.
        const QByteArray bytes = chunk.mid(5, qMin(kChunkBytes, kPageBytes - index * kChunkBytes));
        m_staged.replace(index * kChunkBytes, bytes.size(), bytes);
    }
    return chunk.left(5);
}

QByteArray SimSensorDevice::romCommit(const QByteArray &commit)
{
    QByteArray *bank = romPage(commit.at(2), commit.at(3), commit.at(0) == 'j');
    bool stored = false;
    // A refusal leaves m_staged as it is, so the commit can be repeated without new chunks. To be
    // stored, the commit's last byte must equal staged byte 232, the first byte of the fifth
    // chunk.
    if (m_nakLeft > 0) {
        --m_nakLeft;
    } else if (bank && m_staged.size() == kPageBytes && commit.at(5) == m_staged.at(232)) {
        bank->replace((commit.at(3) - '1') * kPageBytes, kPageBytes, m_staged);
        stored = true;
    }
    return commit.left(2) + (stored ? '2' : '0') + commit.mid(2, 2);
}
