/*
 * Turns a scenario text into device setups with their faults. SimScenario::parse() cuts each line
 * into words, picks the statement by the first word and passes the remaining key=value words to
 * applyDeviceKey() or applyFaultKey(), which reject unknown keys and values out of range. The
 * first line that is not understood ends the parse. A fault is attached to a device already read,
 * so its line must come after the device's line.
 */
#include "simscenario.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace oqtx::sim {

namespace {
// Accepts a word only when strtoll uses it up entirely. Base 0 takes decimal, hexadecimal and
// octal: 0x82 is 130 and 010 is 8. Numbers too large for long long are clamped by strtoll, so
// callers must check the range themselves.
bool toNumber(const std::string &text, long long &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return end && *end == '\0';
}

bool toUnsigned(const std::string &text, unsigned &value)
{
    long long number = 0;
    if (!toNumber(text, number) || number < 0 || number > UINT_MAX)
        return false;
    value = unsigned(number);
    return true;
}

const std::map<std::string, SimFault::Kind> &faultKinds()
{
    static const std::map<std::string, SimFault::Kind> kinds = {
        {"header_error", SimFault::Kind::HeaderError}, {"wrong_sequence", SimFault::Kind::WrongSequence},
        {"short_block", SimFault::Kind::ShortBlock},   {"pipe_fail", SimFault::Kind::PipeFail},
        {"no_reply", SimFault::Kind::NoReply},         {"bad_checksum", SimFault::Kind::BadChecksum},
        {"error_status", SimFault::Kind::ErrorStatus}, {"unplug", SimFault::Kind::Unplug},
        {"stall", SimFault::Kind::Stall},              {"transfer_fail", SimFault::Kind::TransferFail},
        {"empty_reply", SimFault::Kind::EmptyReply},
    };
    return kinds;
}

// Writes the field before its range is checked, so a device for which this returns false must be
// dropped, as parse() does.
bool applyDeviceKey(SimDeviceSetup &device, const std::string &key, const std::string &value)
{
    if (key == "serialtext") {
        device.serialText = value;
        return !value.empty();
    }
    if (key == "timing") {
        device.realtime = value == "realtime";
        return value == "realtime" || value == "fast";
    }
    if (key == "divider")
        return toUnsigned(value, device.divider) && device.divider <= 0xFFFF;
    if (key == "range")
        return toUnsigned(value, device.range) && device.range <= 0xFF;
    return false;
}

bool applyFaultKey(SimFault &fault, const std::string &key, const std::string &value)
{
    long long number = 0;
    if (key == "command" || key == "ep") {
        // -1 stands for any command or endpoint; an endpoint may be given as a number or as a full
        // address, such as 2 or 0x82.
        if (!toNumber(value, number) || number < -1 || number > 255)
            return false;
        (key == "command" ? fault.command : fault.endpoint) = int(number);
        return true;
    }
    if (key == "at")
        return toUnsigned(value, fault.at);
    if (key == "count")
        return toUnsigned(value, fault.count);
    if (key == "value")
        return toUnsigned(value, fault.value) && fault.value <= 0xFF;
    if (key == "ms")
        return toUnsigned(value, fault.ms);
    return false;
}

// With two devices of the same serial number the first one gets the faults. The pointer goes stale
// once a device is added to the scenario.
SimDeviceSetup *findDevice(SimScenario &scenario, long long serial)
{
    for (SimDeviceSetup &device : scenario.devices)
        if (device.serial == serial)
            return &device;
    return nullptr;
}

bool splitKey(const std::string &word, std::string &key, std::string &value)
{
    // Only the first equals sign separates, so serialtext=A=B gives the value A=B.
    const std::size_t eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}
} // namespace

bool SimScenario::parse(const std::string &text, SimScenario &scenario, std::string &error)
{
    // Starts from an empty scenario. After a failure it still holds the statements before the bad
    // line, so callers should use it only when true is returned.
    scenario = SimScenario();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        // Cuts at the first '#' even inside a word, so a serial text can contain neither that sign
        // nor white space.
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        long long serial = 0;
        std::string key;
        std::string value;
        // A statement with the wrong number of words, or a serial that is not a number, matches no
        // branch and ends up as not understood.
        if (w[0] == "listfail" && w.size() == 1) {
            scenario.listFails = true;
        } else if (w[0] == "device" && w.size() >= 2 && toNumber(w[1], serial) && serial >= INT_MIN
                   && serial <= INT_MAX) {
            SimDeviceSetup device;
            device.serial = int(serial);
            for (std::size_t i = 2; i < w.size(); ++i)
                if (!splitKey(w[i], key, value) || !applyDeviceKey(device, key, value)) {
                    error = where + "bad device setting " + w[i];
                    return false;
                }
            scenario.devices.push_back(device);
        } else if (w[0] == "fault" && w.size() >= 3 && toNumber(w[1], serial)) {
            SimDeviceSetup *device = findDevice(scenario, serial);
            const auto kind = faultKinds().find(w[2]);
            if (!device || kind == faultKinds().end()) {
                error = where + "fault for an unknown device or of an unknown kind";
                return false;
            }
            SimFault fault;
            fault.kind = kind->second;
            for (std::size_t i = 3; i < w.size(); ++i)
                if (!splitKey(w[i], key, value) || !applyFaultKey(fault, key, value)) {
                    error = where + "bad fault setting " + w[i];
                    return false;
                }
            // Faults keep the order of their lines, which decides which of several matching ones
            // strikes first.
            device->faults.push_back(fault);
        } else {
            error = where + "not understood: " + line;
            return false;
        }
    }
    return true;
}

} // namespace oqtx::sim
