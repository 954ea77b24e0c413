#pragma once

#include "rawdlldata.h"

#include <QObject>

// The samples of the worker reach the views through this object in the GUI
// thread: the worker hands them over in small batches, one queued event
// each instead of one per sample and receiver (and as many wake-ups of the
// GUI thread), and the delivery passes every sample of a batch, in order,
// to each receiver of sendAverageData, which it calls directly.
class CSampleDelivery : public QObject
{
    Q_OBJECT
public:
    // A batch holds at most kMaxBatch samples, and none waits for the
    // next one longer than kMaxBatchMs: too short to be seen on a page.
    static constexpr int kMaxBatch = 64;
    static constexpr int kMaxBatchMs = 10;

    explicit CSampleDelivery(QObject *parent = nullptr);

signals:
    void sendAverageData(const RawDllData &data);

public slots:
    void deliver(const RawDllDataBatch &batch);
};
