#pragma once

#include "commandpacket.h"
#include "simscenario.h"
#include "usbbus.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace oqtx::sim {

// One simulated oQT-x device: answers command packets on endpoint 1, serves
// data blocks with headers and sequence numbers on endpoint 2, takes their
// acknowledgements, and strikes with the faults of its setup.
class SimulatedDevice
{
public:
    explicit SimulatedDevice(SimDeviceSetup setup);

    int serial() const { return m_setup.serial; }
    std::u16string instanceId() const;
    bool plugged() const;
    void setPlugged(bool plugged);

    // False when the fault list says this endpoint does not open now.
    bool acceptOpen(uint8_t address);
    platform::TransferStatus transfer(uint8_t address, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                      std::size_t &count, const platform::AbortCheck &abort);

    // What a test looks at.
    std::vector<Packet> commandsReceived() const;
    std::vector<Packet> acknowledgements() const;
    unsigned divider() const;
    unsigned range() const;
    bool acquiring() const;
    bool bootMode() const;

    // The raw value of the n-th sample since the device was switched on.
    static uint32_t sampleRaw(uint64_t n);

private:
    enum class DataPhase { Header, Block, Acknowledge };
    using Lock = std::unique_lock<std::mutex>;

    SimFault *strike(SimFault::Kind kind, int command, int endpoint);
    bool dataFault(SimFault::Kind kind);
    platform::TransferStatus waitOrTimeout(Lock &lock, unsigned timeoutMs, const platform::AbortCheck &abort,
                                           const std::function<bool()> &ready);
    void stallIfAsked(Lock &lock, uint8_t address);
    void command(const Packet &packet);
    platform::TransferStatus readReply(Lock &lock, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                       std::size_t &count, const platform::AbortCheck &abort);
    platform::TransferStatus readData(Lock &lock, uint8_t *data, std::size_t length, unsigned timeoutMs,
                                      std::size_t &count, const platform::AbortCheck &abort);
    void acknowledge(const uint8_t *data, std::size_t length);
    double samplesPerSecond() const;

    SimDeviceSetup m_setup;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_plugged = true;
    unsigned m_calibration = 0;
    bool m_bootMode = false;
    std::optional<Packet> m_reply;
    std::size_t m_replyLength = 0;
    int m_replyCommand = -1;
    std::vector<Packet> m_commands;
    std::vector<Packet> m_acks;

    bool m_acquiring = false;
    unsigned m_blockBytes = 3;
    uint8_t m_sequence = 1;
    unsigned m_blockNumber = 1;
    uint64_t m_firstSample = 0;
    bool m_shortSent = false;
    DataPhase m_phase = DataPhase::Header;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace oqtx::sim
