#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class CData;
class CUsbSource;

// Copies the module ROM banks between the USB device and the data store's
// module records (bank b is record b - 1), through the store's locked
// accessors.
class CModuleRomTransfer
{
    // The texts keep the worker's translation context.
    Q_DECLARE_TR_FUNCTIONS(CScan)

public:
    CModuleRomTransfer(CUsbSource &source, CData *data);

    // Bank 1 gives the module count, then banks 2 .. count follow. The first
    // failure ends the read; its text, empty when every bank was read.
    QString readAll();
    // Banks 1 .. the module count; a text per bank that failed.
    QStringList writeAll();

private:
    CUsbSource &source;
    CData *data;
};
