/*
 * Unpacks each batch and emits its samples singly, in their order.
 */
#include "csampledelivery.h"

CSampleDelivery::CSampleDelivery(QObject *parent) : QObject(parent) {}

void CSampleDelivery::deliver(const RawDllDataBatch &batch)
{
    for (const RawDllData &sample : batch)
        emit sendAverageData(sample);
}
