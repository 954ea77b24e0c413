/*
 * Turns the system's current serial ports into location and description pairs, queried afresh on
 * each call.
 */
#include "cserialportlist.h"

#include <QSerialPortInfo>

QList<CSerialPortList::Port> CSerialPortList::availablePorts() const
{
    QList<Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.systemLocation(), info.description()});
    return ports;
}
