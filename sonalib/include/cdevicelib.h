#pragma once

#include "sonalib_global.h"
#include "tadata.h"

#include <QtGlobal>

#include <memory>

class QFile;

// The data block, the reply to "b", is read by the device codec
// (devicecodec/datablock.h); its channels are the codec's values per sample.
//
// Parameter replies to "a0", "t", "e0": 4 bytes, byte 0 ignored, bytes 1..3
// hexadecimal digits, most significant first ("0".."9", "a".."f").

// Base of the device readers: the tables of one initialisation and the
// selection of frames, one newer than the last per call.
class SONALIB_EXPORT CDeviceLib
{
    friend class SonaLib;

public:
    static constexpr int kRawBufferBytes = 30000;
    static constexpr int kReceiveBytes = 400000;

    explicit CDeviceLib(int unused);
    virtual ~CDeviceLib();
    CDeviceLib(const CDeviceLib &) = delete;
    CDeviceLib &operator=(const CDeviceLib &) = delete;

    virtual int readparameter();
    virtual void GetDatafromMem(char *, char);
    virtual float CalcField(int sensor, unsigned char tempComp);
    virtual void GetAnzSensInt(unsigned short *sensors);
    virtual void GetChanPerTempInt(unsigned short *chanPerTemp);
    virtual void GetAnzMesswInt(unsigned short *measurements);
    virtual void getallparameter(unsigned short *sensors, unsigned short *chanPerTemp, unsigned short *measurements);
    // Reads one block into the block tables: 0 when a whole block of the
    // device's geometry arrived and was decoded, else the read's failure
    // status or kNoWholeBlock.
    virtual int GetData();
    virtual int getSortbuffer();
    virtual void GetDataDualRaw(QFile *file, bool write, int *copyFlag);

    // Sizes every table for one initialisation, all entries zero, no frame
    // handed out. The measurements kept per block are limited to what the
    // receive area holds.
    void allocmem(int sensors, int modules, int measurements);
    // The next frame newer than the last one handed out (frame->valid 1), or
    // none (valid 0): the device's geometry cannot be decoded, no whole
    // block arrived, or none newer did; always 0.
    int GetData(TADData *frame);
    int ReadRom(int bank, unsigned char *dst, int len);

    float *GetSensAnst();
    float *GetSensTemp1();
    float *GetSensTemp2();
    unsigned short *GetSensTemp3();

    static void swapshort(unsigned char *dst, unsigned char *src);
    static void swapuint(unsigned char *dst, unsigned char *src);
    static void asctohex(unsigned char *data, int len);
    static void AscToHex(unsigned char *data, int len);

protected:
    // GetData()'s result for a read that brought no whole block.
    static constexpr int kNoWholeBlock = -1;

    // The frame search reads at most this many blocks, for at most this
    // long, before it gives up without a frame: a device whose clock stopped
    // cannot hold a caller forever, nor have its last frame taken again.
    static constexpr int kSearchMaxBlocks = 10000;
    static constexpr int kSearchMaxMs = 3000;

    // A channel of measurement m of the last block; 0 outside the block.
    qint32 blockValue(int m, int channel) const;
    // A channel of the own frame; 0 outside it.
    qint32 frameValue(int channel) const;
    void copyMeasurement(int m, TADData *frame) const;

    // Sends a parameter query ("a0", "t", "e0") to slot and converts the
    // reply. A reply that does not come leaves the reply area as it was, so
    // the previous answer (0 before the first) is taken again.
    int queryParameter(int slot, const char *command);

    // The receive area of block reads, kReceiveBytes long.
    unsigned char *receiveArea();
    // Bytes of one block of the device's geometry (channels, bytes per value,
    // measurements as the device reported them); 0 when such blocks cannot
    // be decoded.
    int blockBytes() const;
    // Decodes a whole block into the tables, its measurements then the
    // candidates of the frame search; false (tables unchanged) for anything
    // else.
    bool takeBlock(const unsigned char *block, qint64 size);

    int sensorTotal = 0;
    int allocated = 0;
    int deviceMeasurements = 0; // measurements per block as the device reported them
    int chanPerTemp = 0;
    unsigned char rawBuffer[kRawBufferBytes] = {};
    int bytesPerValue = 4;
    quint32 lastTime = 0;
    float *sensitivity = nullptr;
    float *sensTemp1 = nullptr; // dk
    float *sensTemp2 = nullptr; // tk
    quint16 *sensTemp3 = nullptr; // tkal, per module
    int channels = 0;
    quint16 measurements = 0;
    TADData ownFrame;
    float *sensPosDir = nullptr;
    qint32 *offsets = nullptr;
    qint32 *offsetTemps = nullptr;
    float *modulPosDir = nullptr;
    qint32 *blockValues = nullptr;
    quint32 *blockTimes = nullptr;
    float *offsetSums = nullptr;
    float *offsetModuleTemps = nullptr;

    // Table sizes of the last allocmem.
    int tableSensors = 0;
    int tableModules = 0;
    int tableMeasurements = 0;

private:
    unsigned char m_reply[4] = {'0', '0', '0', '0'};
    struct Storage;
    std::unique_ptr<Storage> m_storage;
};
