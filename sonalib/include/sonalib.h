#pragma once

// Public interface of the USB device library.
#include "byteorder.h"
#include "cblockparser.h"
#include "cdevicelib.h"
#include "ckordelalllib.h"
#include "ckordellib.h"
#include "csensorparahandler.h"
#include "defaultposdir.h"
#include "modulerom.h"
#include "sensorparawriter.h"
#include "sonalib_global.h"
#include "tadata.h"
#include "tfldata.h"
#include "tsensorpara.h"
#include "tsensposdir.h"
#include "usbtransport.h"

#include <QString>

class QFile;

// The facade through which the program reaches USB sensor devices. Indexes
// run over the USB devices first, then the simulated devices that another
// program offers as shared-memory segments "volra00", "volra01", ...
// No locks: the caller serialises every call.
class SONALIB_EXPORT SonaLib
{
public:
    SonaLib();
    ~SonaLib();
    SonaLib(const SonaLib &) = delete;
    SonaLib &operator=(const SonaLib &) = delete;

    int getDevNumber();
    int countsims();
    QString GetDevName(int i);
    // 0 opened, 1 not a USB device, 2 in use, else the USB status.
    int DriverUseDev(int i);
    int DriverAllUseDev();
    int DriverInitDev(int readParams);
    int DriverUnuseDev();
    void DriverRelease();
    int ViInitDriver();
    void ViDriverRelease();

    void GetAnzSens(unsigned short *value);
    void GetChanPerTemp(unsigned short *value);
    void GetAnzMessw(unsigned short *value);
    void GetAnzTemp(unsigned short *value);

    int GetData(TADData *frame);
    int GetRawData();
    int ViGetRaw();
    int ViGetRawValue(unsigned int i);
    int ViGetTempValue(unsigned int i);
    unsigned char *GetDataBuffer();
    void GetDataDualRaw(QFile *file, bool write, int *copyFlag);
    int GetMagnField(TflData *data);
    float CalcField(int sensor, unsigned char tempComp);
    float ViCalcField(unsigned int sensor, unsigned char tempComp);

    // reply must hold 20000 bytes; *len becomes the bytes received.
    void SendText(char *cmd, char *reply, unsigned long *len);
    QString GetSnr();
    int SetSnr(int, QString);

    int ReadRom(int bank, unsigned char *dst, int len);
    int WriteRom(int bank, unsigned char *src, int len);
    int ReadUserRom(unsigned char *dst, int len);
    int WriteUserRom(unsigned char *src, int len);

    float *GetSensAnst();
    float *GetSensTemp1();
    float *GetSensTemp2();
    unsigned short *GetSensTemp3();
    qint32 **GetOffset();
    void GetSensPosDir(TSensPosDir *out);
    void GetModulPosDir(TSensPosDir *out);
    void SetOffset();
    void ViSetOff();

private:
    void releaseReader();

    int deviceIndex = 0;
    CDeviceLib *reader = nullptr;
    int usbCount = 0;
    bool opened = false; // the last DriverUseDev or DriverAllUseDev opened the device
    int simCount = 0;
    unsigned short AnzSens = 24;
    unsigned short AnzTemp = 0;
    unsigned short ChanPerTemp = 3;
    unsigned short AnzMessw = 1;
    int readParams = 0;
};
