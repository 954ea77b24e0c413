#pragma once

#include <QtGlobal>

// Field values of one frame (SonaLib::GetMagnField). The caller owns the
// arrays: one entry per field sensor, one per module for the temperatures.
struct TflData
{
    quint16 count = 0;           // out: field sensors
    qint16 valid = 0;            // out: 1
    quint8 tempComp = 0;         // in: 0 without temperature compensation
    float *field = nullptr;
    qint16 *raw = nullptr;
    qint16 *moduleTemps = nullptr;
    quint32 *time = nullptr;
};
