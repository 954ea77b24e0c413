#pragma once

#include <QObject>

class QMainWindow;

// Application-wide event filter that sends every status tip to the main
// window's status bar message label instead of Qt's temporary message.
class MStatusTipFilter : public QObject
{
    Q_OBJECT
public:
    explicit MStatusTipFilter(QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *mainWindow = nullptr;
};
