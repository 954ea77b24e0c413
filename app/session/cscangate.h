#pragma once

#include <QMutex>
#include <QObject>

class CScan;

// Passes the session's start request on to the worker in the scan thread, unless
// a pause or stop came after it. A queued start cannot be taken back once it is
// posted, so the gate decides at delivery time; close() returns only once no
// start is between that decision and the worker's own run flag.
class CScanGate : public QObject
{
    Q_OBJECT
public:
    explicit CScanGate(CScan *worker);

    // GUI thread: the next start may pass.
    void open();
    // Between open() and close(): a start is on its way or through.
    bool isOpen();
    // GUI thread: withdraws every start not yet delivered and stops the worker,
    // also one that a start slipping through the gate has just set running.
    void close();

public slots:
    // Scan thread.
    void startProcess();

private:
    CScan *worker;
    QMutex lock;
    bool allowed = false;
    bool starting = false;
};
