#pragma once

#include <QString>

class QLibrary;

// Entry points of the oQT-x device library, resolved by name. Every entry
// point returns 0 on success. An entry point that was not found stays null
// and must not be called.
struct TDaqApi
{
    using GetNumberOfDevicesFn = int (*)(unsigned *count);
    using IsDeviceConnectedFn = int (*)(int serialNumber, char *connected);
    using GetAviableSerialNumbersFn = int (*)(int *serialNumbers, unsigned capacity);
    using DoCalibrationFn = int (*)(int serialNumber, unsigned calibrationType);
    using DAQInitializeFn = int (*)(int serialNumber, double *rate, double *bandwidth,
                                    unsigned *range, char mode);
    using DAQStartFn = int (*)();
    using DAQStopFn = int (*)();
    using DAQGetStateFn = int (*)(int serialNumber, int *samples, unsigned timeoutMs);
    using DAQReadDataFn = int (*)(int serialNumber, double *values, unsigned maxSamples,
                                  int *count, unsigned timeoutMs);
    using ShowErrorInformationFn = int (*)(int errorCode, char systemText);

    QLibrary *module = nullptr;
    GetNumberOfDevicesFn GetNumberOfDevices = nullptr;
    IsDeviceConnectedFn IsDeviceConnected = nullptr;
    GetAviableSerialNumbersFn GetAviableSerialNumbers = nullptr;
    DoCalibrationFn DoCalibration = nullptr;
    DAQInitializeFn DAQInitialize = nullptr;
    DAQStartFn DAQStart = nullptr;
    DAQStopFn DAQStop = nullptr;
    DAQGetStateFn DAQGetState = nullptr;
    DAQReadDataFn DAQReadData = nullptr;
    ShowErrorInformationFn ShowErrorInformation = nullptr;
    bool allResolved = false;
    bool lastCallFailed = false;

    TDaqApi() = default;
    TDaqApi(const TDaqApi &) = delete;
    TDaqApi &operator=(const TDaqApi &) = delete;
    // The library itself stays loaded until the program ends.
    ~TDaqApi();

    // The library file in the given folder (the program's own folder; never
    // the working folder, where anyone could plant a library).
    static QString libraryPath(const QString &folder);

    // Looks for the library in folder, loads it by absolute path and resolves
    // the ten entry points. Reports the outcome on the standard output.
    void load(const QString &folder);
};
