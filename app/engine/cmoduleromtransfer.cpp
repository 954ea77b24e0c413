/*
 * Moves module ROM records between the device and the data store, one bank at a time. Reading
 * starts with bank 1, because its count decides how many banks follow; writing relies on the count
 * already in the store.
 */
#include "cmoduleromtransfer.h"

#include "cdata.h"
#include "cusbsource.h"

CModuleRomTransfer::CModuleRomTransfer(CUsbSource &usb, CData *dataStore)
    : source(usb)
    , data(dataStore)
{
}

QString CModuleRomTransfer::readAll()
{
    TSlaveRom record;
    int result = source.readRom(1, record);
    if (result != 0)
        return tr("Reading the module ROM failed (module 1, error %1).").arg(result);
    // The count comes from the device: never beyond the records kept.
    data->setModuleCount(record.moduleCountField);
    data->setModuleRom(0, record);
    const int count = data->getModuleCount();
    for (int bank = 2; bank <= count; ++bank) {
        result = source.readRom(bank, record);
        // Records stored before the failure stay in the data store.
        if (result != 0)
            return tr("Reading the module ROM failed (module %1, error %2).").arg(bank).arg(result);
        data->setModuleRom(bank - 1, record);
    }
    return QString();
}

QStringList CModuleRomTransfer::writeAll()
{
    QStringList failures;
    const int count = data->getModuleCount();
    for (int bank = 1; bank <= count; ++bank) {
        TSlaveRom copy;
        // A missing record ends the write without a text of its own, whereas a failed bank is
        // noted and the next one still tried.
        if (!data->getModuleRom(bank - 1, copy))
            break;
        const int result = source.writeRom(bank, copy);
        if (result != 0)
            failures << tr("Writing the module ROM failed (module %1, error %2).").arg(bank).arg(result);
    }
    return failures;
}
