#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// One ROM bank of one sensor module, exactly as it travels to and from the
// device: 252 bytes, little-endian numbers, IEEE single floats, texts that
// fill their field carry no terminator. Value-initialise a record
// (TSlaveRom rom{}) to have it all zero.
struct TSlaveRom
{
    // The sensor of one field axis, 56 bytes.
    struct Axis
    {
        float empf;          // sensitivity
        char reserved1[8];
        float dir[3];        // direction vector
        float pos[3];        // position inside the module, metres
        char reserved2[8];
        qint32 tempempf;     // the sensor-parameter value dk
        qint32 nullp;        // the sensor-parameter value tk
        char reserved3[4];
    };

    static constexpr int kSize = 252;
    static constexpr int kSnrSize = 8;
    static constexpr int kKalibSize = 10;

    char busadresse;         // bus address on the sensor bus
    char reserved1[3];
    qint32 moduleCountField; // modules of the device (meaningful in bank 1)
    char snr[kSnrSize];      // module serial number
    char kalibDat[kKalibSize];
    char kalibPers[kKalibSize];
    char kalibVerf[kKalibSize];
    char reserved2[2];
    qint32 anzSens;          // field sensors of the module
    qint32 anzTemp;          // temperature sensors of the module
    float modulePose[6];     // posx, posy, posz (metres), w1, w2, w3 (degrees)
    Axis axis[3];            // x, y, z sensor
    qint32 kaltemp;          // calibration temperature

    // The serial number as the files carry it: the bytes up to the first
    // that is 0 or above 127, at most eight.
    QString serialNumber() const;
    // Latin-1 bytes of the text's first eight characters, the rest 0.
    void setSerialNumber(const QString &text);
};

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "TSlaveRom is the device's little-endian image");
static_assert(sizeof(TSlaveRom::Axis) == 56, "axis block is 56 bytes");
static_assert(sizeof(TSlaveRom) == TSlaveRom::kSize, "ROM record is 252 bytes");
static_assert(offsetof(TSlaveRom, moduleCountField) == 4, "layout");
static_assert(offsetof(TSlaveRom, snr) == 8, "layout");
static_assert(offsetof(TSlaveRom, kalibDat) == 16, "layout");
static_assert(offsetof(TSlaveRom, kalibPers) == 26, "layout");
static_assert(offsetof(TSlaveRom, kalibVerf) == 36, "layout");
static_assert(offsetof(TSlaveRom, anzSens) == 48, "layout");
static_assert(offsetof(TSlaveRom, anzTemp) == 52, "layout");
static_assert(offsetof(TSlaveRom, modulePose) == 56, "layout");
static_assert(offsetof(TSlaveRom, axis) == 80, "layout");
static_assert(offsetof(TSlaveRom, kaltemp) == 248, "layout");
static_assert(offsetof(TSlaveRom::Axis, dir) == 12, "layout");
static_assert(offsetof(TSlaveRom::Axis, pos) == 24, "layout");
static_assert(offsetof(TSlaveRom::Axis, tempempf) == 44, "layout");
static_assert(offsetof(TSlaveRom::Axis, nullp) == 48, "layout");
