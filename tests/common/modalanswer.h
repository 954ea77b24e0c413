#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Answers the next modal dialog of type Dialog from the event loop, so a test
// can call code that blocks in a dialog's exec(). The answer runs once; the
// helper gives up after the time-out. Deleting the returned timer withdraws
// an answer that is no longer wanted.
template <class Dialog>
QTimer *answerNextModal(std::function<void(Dialog *)> answer, int timeoutMs = 10000)
{
    auto *timer = new QTimer(qApp);
    auto remaining = std::make_shared<int>(timeoutMs / 10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, remaining]() {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && --*remaining > 0)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            answer(dialog);
    });
    timer->start(10);
    return timer;
}
