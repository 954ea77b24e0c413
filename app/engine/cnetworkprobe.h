#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

// Asks whether a networked device answers at an address, and which one it
// is, without blocking the thread it lives in: connects, asks "devCon?",
// "c", "a0", "e0" and "t" one after the other, and tells the answers. Every
// step is bounded in time and in the bytes kept, so that a silent, chatty
// or flooding peer only makes the probe fail.
class CNetworkProbe : public QObject
{
    Q_OBJECT
public:
    // Who answered.
    struct Identity
    {
        QString name; // as the registry names the entry: "Network " + the device's name
        quint16 sensors = 0;
        quint16 measurements = 0;
        quint16 perTemperature = 0;
    };

    static constexpr int kConnectMs = 1000;
    // A reply is complete when nothing more came for this long ...
    static constexpr int kQuietMs = 50;
    // ... and a step ends after this long whatever comes.
    static constexpr int kStepMs = 1000;

    explicit CNetworkProbe(QObject *parent = nullptr);
    ~CNetworkProbe() override;

    // Starts a probe; one that still runs is given up first.
    void probe(const QString &host, quint16 port);
    // Gives up a probe that runs, without telling.
    void cancel();
    bool isRunning() const { return m_step != Step::Idle; }

signals:
    // answered: a device is behind the bridge and told its name and counts.
    void finished(bool answered, CNetworkProbe::Identity identity);

private:
    enum class Step { Idle, Connecting, DeviceConnected, Name, Sensors, Measurements, PerTemperature };

    void ask(Step step, const char *request);
    void take();
    void stepEnded();
    void end(bool answered, bool tell = true);

    QTcpSocket *m_socket;
    QTimer m_stepTimer;
    QTimer m_quietTimer;
    Step m_step = Step::Idle;
    QByteArray m_reply;
    Identity m_identity;
};

Q_DECLARE_METATYPE(CNetworkProbe::Identity)
