#pragma once

/* The oQT-x device API (liboQT-zADU.so): find, configure, start, read and
 * stop oQT-x devices. Every function but ShowErrorInformation returns 0 on
 * success, else a code whose bytes name the exported function (bits 31..24),
 * the step that failed (23..16), a function byte (15..8) and the place (7..0). */

#if defined(OQTX_BUILDING_LIBRARY)
#define OQTX_API __attribute__((visibility("default")))
#else
#define OQTX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

OQTX_API int GetNumberOfDevices(unsigned *count);
OQTX_API int IsDeviceConnected(int serialNumber, char *connected);
OQTX_API int GetAviableSerialNumbers(int *serialNumbers, unsigned capacity);
OQTX_API int DoCalibration(int serialNumber, unsigned calibrationType);
OQTX_API int DoBootMode(int serialNumber);
OQTX_API int DAQInitialize(int serialNumber, double *rate, double *bandwidth, unsigned *range, char mode);
OQTX_API int DAQStart(void);
OQTX_API int DAQStop(void);
OQTX_API int DAQGetState(int serialNumber, int *samples, unsigned timeoutMs);
OQTX_API int DAQReadData(int serialNumber, double *values, unsigned maxSamples, int *count, unsigned timeoutMs);
OQTX_API int ShowErrorInformation(int errorCode, char systemText);

#ifdef __cplusplus
}
#endif
