/*
 * Declares a page that only passes text on: it emits what the operator enters and shows what its
 * slots are given, without knowing the device connection itself.
 */
#pragma once

#include "qslide.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// The "console" page: sends the input line to the device as it stands.
class MConsoleGui : public QSlide
{
    Q_OBJECT
public:
    explicit MConsoleGui(QWidget *parent);

signals:
    // Carries the text without a line ending; a receiver that needs one has to add it.
    void sendText(QString st);

public slots:
    void insertInputText(QString text);
    void insertOutputText(QString text);
    void backToMain() override;
    void updateLanguage() override;

private slots:
    void setText();

private:
    QGridLayout *m_grid = nullptr;
    QLabel *m_inputLabel = nullptr;
    QLabel *m_outputLabel = nullptr;
    QTextEdit *m_inputPane = nullptr;
    QTextEdit *m_outputPane = nullptr;
    QLineEdit *m_inputLine = nullptr;
    QPushButton *m_sendButton = nullptr;
};
