#pragma once

#include <QMetaType>
#include <QVector>
#include <QtGlobal>

// One converted measurement sample as the acquisition worker emits it.
// A value type: copies are deep, every receiver owns its arrays.
struct RawDllData
{
    enum Status : qint16 { NegativeOverload = 0, Valid = 1, PositiveOverload = 2 };

    qint32 count = 0;
    float *values = nullptr;
    qint32 time = 0;
    qint16 *status = nullptr;

    RawDllData();
    RawDllData(const RawDllData &other);
    RawDllData(RawDllData &&other);
    RawDllData &operator=(const RawDllData &other);
    RawDllData &operator=(RawDllData &&other) noexcept;
    ~RawDllData();

    // Reallocates both arrays for n entries, all zero; keeps the time.
    void resize(int n);

private:
    void allocate(int n);
    void release() noexcept;
};

// Consecutive samples in order, as the worker hands them to the GUI thread
// (CSampleDelivery).
using RawDllDataBatch = QVector<RawDllData>;

// Parameter of the worker's block signals; no code reads its fields.
struct TRawData
{
    qint32 count = 0;
    qint32 time = 0;
};

Q_DECLARE_METATYPE(RawDllData)
Q_DECLARE_METATYPE(TRawData)
Q_DECLARE_TYPEINFO(TRawData, Q_MOVABLE_TYPE);
