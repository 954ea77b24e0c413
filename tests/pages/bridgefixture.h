#pragma once

#include "cserialportlist.h"
#include "tfirmwaretimings.h"

#include <QObject>
#include <QProcess>
#include <QStringList>


// The fake WiFi bridge (tests/fixtures/fakebridge.py) on a pseudo-terminal.
class FakeBridge
{
public:
    FakeBridge() = default;
    ~FakeBridge();
    FakeBridge(const FakeBridge &) = delete;
    FakeBridge &operator=(const FakeBridge &) = delete;

    // Starts the bridge; false when it gave no terminal.
    bool start(const QString &logPath, const QStringList &options = {});
    QString path() const { return m_path; }
    QByteArray received() const;

private:
    QProcess m_process;
    QString m_path;
    QString m_log;
};

// A port list the tests fill.
class TestPortList : public CSerialPortList
{
public:
    explicit TestPortList(QList<Port> ports) : m_ports(std::move(ports)) {}
    QList<Port> availablePorts() const override { return m_ports; }

private:
    QList<Port> m_ports;
};

// Intervals short enough for tests, long enough for the fakes to answer.
TFirmwareTimings testTimings();
QString fixturePath(const QString &name);
