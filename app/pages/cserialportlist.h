#pragma once

#include <QList>
#include <QString>

// The serial ports that may be the WiFi bridge. The system's list names no
// pseudo-terminals, so tests hand in a list of their own through this seam.
class CSerialPortList
{
public:
    struct Port
    {
        QString location;     // what QSerialPort::setPortName takes, e.g. "/dev/ttyACM0"
        QString description;
    };

    virtual ~CSerialPortList() = default;
    virtual QList<Port> availablePorts() const;
};
