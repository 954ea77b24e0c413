/*
 * Shows two text panes side by side with an input line below them. Text typed by the operator
 * leaves through sendText, and text for the panes arrives through the two insert slots. Nothing
 * typed is copied into a pane here, so an echo has to come from outside.
 */
#include "mconsolegui.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

MConsoleGui::MConsoleGui(QWidget *parent)
    : QSlide(parent)
{
    m_grid = new QGridLayout;
    m_inputLabel = new QLabel(this);
    m_outputLabel = new QLabel(this);
    m_inputPane = new QTextEdit(this);
    m_outputPane = new QTextEdit(this);
    // Pasted text loses its formatting, so the panes hold plain characters.
    m_inputPane->setAcceptRichText(false);
    m_outputPane->setAcceptRichText(false);
    m_inputLine = new QLineEdit(this);
    m_sendButton = new QPushButton(this);
    m_grid->addWidget(m_inputLabel, 10, 0);
    m_grid->addWidget(m_outputLabel, 10, 1);
    m_grid->addWidget(m_inputPane, 20, 0);
    m_grid->addWidget(m_outputPane, 20, 1);
    m_grid->addWidget(m_inputLine, 30, 0);
    m_grid->addWidget(m_sendButton, 30, 1);
    setLayout(m_grid);
    setSlideImage(QStringLiteral(":/Pictures/console"));
    connect(m_sendButton, &QPushButton::clicked, this, &MConsoleGui::setText);
    connect(m_inputLine, &QLineEdit::returnPressed, this, &MConsoleGui::setText);
    updateLanguage();
}

// Both the button and the Return key end here. The line is not cleared, so the same text can be
// sent again, and an empty line is sent as an empty string.
void MConsoleGui::setText()
{
    emit sendText(m_inputLine->text());
}

void MConsoleGui::insertInputText(QString text)
{
    // The added line feed lets the next message start on a new line.
    m_inputPane->insertPlainText(text + QLatin1Char('\n'));
}

void MConsoleGui::insertOutputText(QString text)
{
    m_outputPane->insertPlainText(text + QLatin1Char('\n'));
}

// Leaving the page restores nothing, so the panes and the input line keep their text.
void MConsoleGui::backToMain()
{
}

void MConsoleGui::updateLanguage()
{
    setWindowTitle(tr("Console"));
    m_inputLabel->setText(tr("Input:"));
    m_outputLabel->setText(tr("Output:"));
    m_sendButton->setText(tr("Send"));
    const QString tip = tr("Send the currently entered text to the device");
    m_sendButton->setToolTip(tip);
    m_sendButton->setStatusTip(tip);
    m_sendButton->setWhatsThis(tip);
}
