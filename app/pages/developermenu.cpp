/*
 * Builds the developer page and passes typed commands and the boot-loader command on through the
 * sendText() signal. Both first go through mayCommand(), which explains a refusal to the operator.
 * send() remembers the command and marks a reply as awaited; gotDeveloperResponse() then logs one
 * reply and clears the mark.
 */
#include "developermenu.h"

#include "cdata.h"
#include "cdevices.h"
#include "pagemessage.h"
#include "pagetext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 50;
constexpr int kLogHeight = 300;
const QString kBootloaderCommand = QStringLiteral("z");
} // namespace

DeveloperMenu::DeveloperMenu(QWidget *parent, CData *data)
    : QSlide(parent), m_data(data)
{
    m_goButton = new QPushButton(this);
    m_sendButton = new QPushButton(this);
    m_consoleLabel = new QLabel(this);
    m_bootloaderLabel = new QLabel(this);
    m_inputLine = new QLineEdit(this);
    m_log = new QTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setMinimumHeight(kLogHeight);

    m_consoleGrid = new QGridLayout;
    m_consoleGrid->addWidget(m_consoleLabel, 0, 0, 1, 2, Qt::AlignTop);
    m_consoleGrid->addWidget(m_log, 1, 0, 1, 2, Qt::AlignTop);
    m_consoleGrid->addWidget(m_inputLine, 2, 0, Qt::AlignTop);
    m_consoleGrid->addWidget(m_sendButton, 2, 1, Qt::AlignTop);
    m_bootloaderGrid = new QGridLayout;
    m_bootloaderGrid->setAlignment(Qt::AlignLeft);
    m_bootloaderGrid->addWidget(m_bootloaderLabel, 0, 0);
    m_bootloaderGrid->addWidget(m_goButton, 1, 0);
    m_column = new QVBoxLayout;
    m_column->setAlignment(Qt::AlignTop);
    m_column->addSpacing(kGap);
    m_column->addLayout(m_consoleGrid);
    m_column->addSpacing(kGap);
    m_column->addLayout(m_bootloaderGrid);
    setLayout(m_column);
    setSlideImage(QStringLiteral(":/Pictures/console"));

    connect(m_inputLine, &QLineEdit::returnPressed, this, &DeveloperMenu::send);
    connect(m_sendButton, &QPushButton::pressed, this, &DeveloperMenu::send);
    connect(m_goButton, &QPushButton::pressed, this, &DeveloperMenu::bootloader);
    // The widgets are created without text; this call fills them in, so it has to follow their
    // creation.
    updateLanguage();
}

// A true result also means that CDevices::selected() is not null, which bootloader() relies on.
// Without a data object the measurement check is skipped.
bool DeveloperMenu::mayCommand()
{
    if (m_data && m_data->measurementRunning) {
        showPageMessage(this, QMessageBox::Warning, tr("Warning"), tr("Please stop the current measurement!"));
        return false;
    }
    if (!CDevices::selected()) {
        showPageMessage(this, QMessageBox::Information, tr("Information"), tr("No device available"));
        return false;
    }
    return true;
}

void DeveloperMenu::send()
{
    if (!mayCommand())
        return;
    // The mark and the command are stored before the signal, because a directly connected receiver
    // may deliver the reply before emit returns. The copy is also needed for the log, as the input
    // line is cleared.
    m_awaitingReply = true;
    m_lastCommand = m_inputLine->text();
    emit sendText(m_lastCommand, true);
    m_inputLine->clear();
}

void DeveloperMenu::bootloader()
{
    if (!mayCommand())
        return;
    if (CDevices::selected()->type != CDevices::UsbDevice) {
        showPageMessage(this, QMessageBox::Information, tr("Information"),
                        tr("This function can only be used when connected with USB"));
        return;
    }
    // No reply is marked as awaited here, so an answer to this command is not logged unless a
    // console command is still waiting for its own.
    emit sendText(kBootloaderCommand, false);
}

void DeveloperMenu::gotDeveloperResponse(QString string, QString raw)
{
    // Replies that no console command asked for are dropped, and so is a second reply to the same
    // command, since the first one clears the mark.
    if (!m_awaitingReply)
        return;
    const QString colon = QStringLiteral(": ");
    m_log->insertPlainText(tr("Send") + colon + m_lastCommand + QLatin1Char('\n') + tr("Received") + colon + string
                           + QLatin1Char('\n') + tr("Raw") + colon + raw + QStringLiteral("\n\n"));
    m_log->ensureCursorVisible();
    m_awaitingReply = false;
}

void DeveloperMenu::backToMain()
{
}

void DeveloperMenu::updateLanguage()
{
    setWindowTitle(tr("Developer menu"));
    m_consoleLabel->setText(tr("Console"));
    m_bootloaderLabel->setText(withColon(tr("Put the device into bootloader mode")));
    m_goButton->setText(tr("Go"));
    m_sendButton->setText(tr("Send"));
}
