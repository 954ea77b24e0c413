/*
 * Finds the device library in a given folder, loads it and fills the table of function pointers.
 * allResolved turns true only when load gets to its end with each name found, so it stays false
 * after a missing file or a failed load.
 */
#include "tdaqapi.h"

#include "enginelog.h"

#include <QDir>
#include <QFile>
#include <QLibrary>


namespace {
template <class Fn>
bool resolve(QLibrary &library, const char *name, Fn &out)
{
    out = reinterpret_cast<Fn>(library.resolve(name));
    return out != nullptr;
}
} // namespace

TDaqApi::~TDaqApi()
{
    delete module;
}

QString TDaqApi::libraryPath(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("liboQT-zADU.so"));
}

void TDaqApi::load(const QString &folder)
{
    allResolved = false;
    lastCallFailed = false;
    const QString path = libraryPath(folder);
    QFile file(path);
    // A trace like the engine's others: a plain run prints nothing of it.
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcEngine) << "oqt dll not found!";
        return;
    }
    qCDebug(lcEngine) << "oqt dll found!";
    file.close();

    // A repeated load replaces the QLibrary object; deleting the old one does not unload the
    // library.
    delete module;
    module = new QLibrary(path);
    if (!module->load()) {
        qCDebug(lcEngine) << "oQT-zADU:" << module->errorString();
        return;
    }
    bool all = true;
    // &= does not short-circuit, so one missing name still leaves the others looked up.
    all &= resolve(*module, "GetNumberOfDevices", GetNumberOfDevices);
    all &= resolve(*module, "IsDeviceConnected", IsDeviceConnected);
    all &= resolve(*module, "GetAviableSerialNumbers", GetAviableSerialNumbers);
    all &= resolve(*module, "DoCalibration", DoCalibration);
    all &= resolve(*module, "DAQInitialize", DAQInitialize);
    all &= resolve(*module, "DAQStart", DAQStart);
    all &= resolve(*module, "DAQStop", DAQStop);
    all &= resolve(*module, "DAQGetState", DAQGetState);
    all &= resolve(*module, "DAQReadData", DAQReadData);
    all &= resolve(*module, "ShowErrorInformation", ShowErrorInformation);
    allResolved = all;
}
