#pragma once

#include <QMetaType>
#include <QtGlobal>

// One raw data frame as the library fills it. The caller owns both arrays
// and makes them hold at least count entries.
struct TADData
{
    quint16 count = 0;   // values, temperatures included
    qint16 valid = 0;    // 1 when filled with a frame newer than the last one, else 0
    qint32 *values = nullptr;
    quint8 *flags = nullptr; // each 1 on every fill
    quint32 time = 0;    // device time stamp
};

Q_DECLARE_METATYPE(TADData)
Q_DECLARE_TYPEINFO(TADData, Q_MOVABLE_TYPE);
