#pragma once

#include <climits>
#include <string>
#include <vector>

namespace oqtx::sim {

// What a simulated device does wrong, and when.
struct SimFault
{
    enum class Kind {
        HeaderError, WrongSequence, ShortBlock, PipeFail, TransferFail,
        NoReply, EmptyReply, BadChecksum, ErrorStatus, Unplug, Stall
    };
    Kind kind = Kind::HeaderError;
    unsigned at = 1;         // data faults: the block number (1 = first block after switching on)
    int command = -1;        // command faults: the command number, -1 any
    int endpoint = -1;       // pipe, transfer and stall faults: endpoint number or address, -1 any
    unsigned count = UINT_MAX; // how often it strikes
    unsigned value = 0;      // error status: the device's error number
    unsigned ms = 0;         // stall: how long a transfer hangs
};

struct SimDeviceSetup
{
    int serial = 0;
    std::string serialText; // the USB serial string; empty: the device's own pattern
    bool realtime = false;  // blocks at the device's rate, else as fast as they are read
    unsigned divider = 1920;
    unsigned range = 0;
    std::vector<SimFault> faults;
};

// A scenario text, one statement per line ('#' starts a comment):
//   device <serial> [serialtext=TEXT] [timing=fast|realtime] [divider=N] [range=N]
//   fault <serial> <kind> [at=N] [command=N] [ep=N] [count=N] [value=N] [ms=N]
//   listfail
// Kinds: header_error, wrong_sequence, short_block (data blocks); pipe_fail,
// transfer_fail, stall (endpoints); no_reply, empty_reply, bad_checksum,
// error_status (command replies); unplug (after block at).
struct SimScenario
{
    std::vector<SimDeviceSetup> devices;
    bool listFails = false;

    // False with a reason when a line is not understood.
    static bool parse(const std::string &text, SimScenario &scenario, std::string &error);
};

} // namespace oqtx::sim
