/*
 * Keeps one trace file for the whole process behind a mutex. refresh() opens, switches or closes
 * it to follow the environment variable, and transfer() builds and writes its line under the same
 * lock, so lines from different threads do not mix. Until refresh() has opened a file, transfer()
 * returns without formatting anything.
 */
#include "usbtrace.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

struct TraceState
{
    QMutex mutex;
    QString path;
    std::unique_ptr<QFile> file;
};

TraceState &state()
{
    static TraceState trace;
    return trace;
}

} // namespace

void UsbTrace::refresh()
{
    TraceState &s = state();
    const QString path = QString::fromLocal8Bit(qgetenv("SONALIB_USB_TRACE"));
    QMutexLocker lock(&s.mutex);
    // The path is stored before the open is tried, so a file that could not be opened is not tried
    // again, or warned about, until the variable changes.
    if (path == s.path)
        return;
    s.path = path;
    s.file.reset();
    if (path.isEmpty())
        return;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        qWarning("sonalib: cannot open the USB trace file %s", qPrintable(path));
        return;
    }
    s.file = std::move(file);
}

void UsbTrace::transfer(quint8 endpoint, unsigned long timeoutMs, unsigned long requested, unsigned long moved,
                        UsbStatus status, const quint8 *data)
{
    TraceState &s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.file)
        return;
    // Bit 7 of the endpoint address is the direction: 0x81 is IN, 0x02 is OUT.
    const bool in = endpoint & 0x80;
    QByteArray line = in ? "IN" : "OUT";
    line += " ep=" + QByteArray::number(endpoint, 16).rightJustified(2, '0');
    line += " timeout=" + (timeoutMs == USBIO_INFINITE ? QByteArray("inf") : QByteArray::number(quint64(timeoutMs)));
    line += " len=" + QByteArray::number(quint64(moved)) + '/' + QByteArray::number(quint64(requested));
    line += " status=" + QByteArray::number(status, 16).rightJustified(8, '0');
    line += " :";
    // An OUT transfer shows what was asked to be sent, an IN one what came.
    const unsigned long shown = in ? moved : requested;
    // fromRawData() only wraps the caller's buffer; toHex() makes the copy.
    if (data && shown > 0)
        line += ' ' + QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(qMin<unsigned long>(shown, 0x7FFFFFFF))).toHex(' ');
    line += '\n';
    s.file->write(line);
}
