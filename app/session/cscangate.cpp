#include "cscangate.h"

#include "cscan.h"

#include <QCoreApplication>
#include <QThread>

CScanGate::CScanGate(CScan *worker)
    : worker(worker)
{
}

void CScanGate::open()
{
    QMutexLocker locker(&lock);
    allowed = true;
}

bool CScanGate::isOpen()
{
    QMutexLocker locker(&lock);
    return allowed;
}

void CScanGate::close()
{
    {
        QMutexLocker locker(&lock);
        allowed = false;
    }
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    forever {
        worker->stopProcess();
        {
            QMutexLocker locker(&lock);
            if (!starting)
                break;
        }
        // A start is on its way into the worker: it may wait for the GUI
        // thread, so keep delivering posted events until it is through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(1);
    }
    worker->stopProcess();
}

void CScanGate::startProcess()
{
    {
        QMutexLocker locker(&lock);
        if (!allowed)
            return;
        starting = true;
    }
    worker->startProcess();
    QMutexLocker locker(&lock);
    starting = false;
}
