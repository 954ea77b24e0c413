#pragma once

#include "qslide.h"

class CData;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The "devMenu" page: a console that logs each command with the device's
// reply as text and as bytes, and the boot-loader command for a device on
// USB. Both are refused while a measurement runs.
class DeveloperMenu : public QSlide
{
    Q_OBJECT
public:
    DeveloperMenu(QWidget *parent, CData *data);

signals:
    int sendText(QString toSend, bool withEmit);

public slots:
    void backToMain() override;
    void updateLanguage() override;
    void gotDeveloperResponse(QString string, QString raw);

private slots:
    void send();
    void bootloader();

private:
    // Tells the operator why no command may go out now; true when one may.
    bool mayCommand();

    QPushButton *m_goButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    QLabel *m_consoleLabel = nullptr;
    QLabel *m_bootloaderLabel = nullptr;
    QLineEdit *m_inputLine = nullptr;
    QTextEdit *m_log = nullptr;
    QGridLayout *m_consoleGrid = nullptr;
    QGridLayout *m_bootloaderGrid = nullptr;
    QVBoxLayout *m_column = nullptr;
    CData *m_data;
    bool m_awaitingReply = false;
    QString m_lastCommand;
};
