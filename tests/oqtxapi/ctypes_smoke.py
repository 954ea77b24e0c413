"""Loads liboQT-zADU.so with ctypes, as an outside caller does, against a
simulated device, and calls each of its eleven functions."""
import ctypes
import os
import sys
import tempfile
import time


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(name, got, expected):
    if got != expected:
        fail("%s returned 0x%08X, expected 0x%08X" % (name, got & 0xFFFFFFFF, expected))


def main():
    if len(sys.argv) != 2:
        fail("usage: ctypes_smoke.py <path of liboQT-zADU.so>")
    work = tempfile.mkdtemp(prefix="oqtx-ctypes-")
    scenario = os.path.join(work, "scenario.txt")
    with open(scenario, "w") as f:
        f.write("device 42 timing=realtime\ndevice 7\n")
    os.environ["OQTX_SIM"] = scenario
    os.environ["OQTX_TRACE"] = os.path.join(work, "trace.txt")

    lib = ctypes.CDLL(sys.argv[1])
    c_uint_p = ctypes.POINTER(ctypes.c_uint)
    c_double_p = ctypes.POINTER(ctypes.c_double)
    signatures = {
        "GetNumberOfDevices": [c_uint_p],
        "IsDeviceConnected": [ctypes.c_int, ctypes.c_char_p],
        "GetAviableSerialNumbers": [ctypes.POINTER(ctypes.c_int), ctypes.c_uint],
        "DoCalibration": [ctypes.c_int, ctypes.c_uint],
        "DoBootMode": [ctypes.c_int],
        "DAQInitialize": [ctypes.c_int, c_double_p, c_double_p, c_uint_p, ctypes.c_char],
        "DAQStart": [],
        "DAQStop": [],
        "DAQGetState": [ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.c_uint],
        "DAQReadData": [ctypes.c_int, c_double_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_int), ctypes.c_uint],
        "ShowErrorInformation": [ctypes.c_int, ctypes.c_char],
    }
    for name, args in signatures.items():
        fn = getattr(lib, name)
        fn.argtypes = args
        fn.restype = ctypes.c_int

    count = ctypes.c_uint(0)
    check("GetNumberOfDevices", lib.GetNumberOfDevices(ctypes.byref(count)), 0)
    if count.value != 2:
        fail("GetNumberOfDevices counted %d devices" % count.value)

    serials = (ctypes.c_int * 4)(-1, -1, -1, -1)
    check("GetAviableSerialNumbers", lib.GetAviableSerialNumbers(serials, 4), 0)
    if list(serials) != [7, 42, -1, -1]:
        fail("GetAviableSerialNumbers listed %s" % list(serials))

    connected = ctypes.create_string_buffer(1)
    check("IsDeviceConnected", lib.IsDeviceConnected(42, connected), 0)
    if connected.raw != b"\x01":
        fail("IsDeviceConnected did not set the flag")
    check("IsDeviceConnected absent", lib.IsDeviceConnected(43, connected), 0x1D1D0100)

    check("DoCalibration", lib.DoCalibration(42, 100), 0)
    check("DoCalibration bad type", lib.DoCalibration(42, 7), 0x0A0A0102)
    check("DoBootMode", lib.DoBootMode(7), 0)

    rate = ctypes.c_double(10.0)
    bandwidth = ctypes.c_double(0.0)
    rng = ctypes.c_uint(3)
    check("DAQInitialize", lib.DAQInitialize(42, ctypes.byref(rate), ctypes.byref(bandwidth), ctypes.byref(rng),
                                              b"\x00"), 0)
    if rate.value != 10.0 or abs(bandwidth.value - 2.62) > 1e-12:
        fail("DAQInitialize gave rate %r bandwidth %r" % (rate.value, bandwidth.value))

    check("DAQStart", lib.DAQStart(), 0)
    check("DAQStart twice", lib.DAQStart(), 0x1111010A)

    values = (ctypes.c_double * 1000)()
    got = ctypes.c_int(0)
    collected = []
    deadline = time.monotonic() + 5
    while len(collected) < 6 and time.monotonic() < deadline:
        samples = ctypes.c_int(-1)
        check("DAQGetState", lib.DAQGetState(42, ctypes.byref(samples), 100), 0)
        check("DAQReadData", lib.DAQReadData(42, values, 1000, ctypes.byref(got), 100), 0)
        collected.extend(values[i] for i in range(got.value))
        time.sleep(0.05)
    if len(collected) < 6:
        fail("only %d samples arrived" % len(collected))
    # The simulated device's n-th sample is 8388608 + 1031 n; range code 3 is gain 8.
    for n, value in enumerate(collected[:6]):
        expected = (1031 * n) * 0.000125 / (8388608 * 8)
        if abs(value - expected) > 1e-15:
            fail("sample %d read as %r, expected %r" % (n, value, expected))

    check("DAQStop", lib.DAQStop(), 0)
    check("DAQStop twice", lib.DAQStop(), 0x1212010A)
    # Without a GUI the box goes to stderr and OK comes back at once.
    check("ShowErrorInformation", lib.ShowErrorInformation(0x1212010A, b"\x00"), 1)
    with open(os.environ["OQTX_TRACE"]) as trace:
        if not any(" OUT ep1 " in line for line in trace):
            fail("no command transfer in the packet trace")
    print("ctypes smoke test passed: %d samples read" % len(collected))


if __name__ == "__main__":
    main()
