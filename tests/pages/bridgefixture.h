#pragma once

#include "cserialportlist.h"
#include "tfirmwaretimings.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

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

// Answers every message box that opens, with the button given for its
// title (Ok when none is given), and keeps what the boxes said.
class BoxAnswerer : public QObject
{
    Q_OBJECT

public:
    explicit BoxAnswerer(QObject *parent = nullptr);
    // The button for boxes of this title, and what to do just before it is clicked.
    void answer(const QString &title, int standardButton, std::function<void()> before = {})
    {
        m_answers.insert(title, standardButton);
        m_before.insert(title, std::move(before));
    }
    // "title|text" of every box seen, in order.
    QStringList seen() const { return m_seen; }

private:
    void poll();

    QTimer m_timer;
    QHash<QString, int> m_answers;
    QHash<QString, std::function<void()>> m_before;
    QStringList m_seen;
};

// Intervals short enough for tests, long enough for the fakes to answer.
TFirmwareTimings testTimings();
QString fixturePath(const QString &name);
