/*
 * Guides the operator through a firmware upgrade that is run elsewhere. beginRun locks the dialog,
 * setProgress moves the bar, and finishRun or failRun unlocks it again. m_runActive is the shared
 * state: while it is set, reject does nothing. The buttons are not connected here; whoever runs
 * the upgrade reaches them through the accessors.
 */
#include "mfirmwaredialog.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

MFirmwareDialog::MFirmwareDialog(QWidget *parent)
    : QDialog(parent)
    , m_warning(new QLabel(this))
    , m_continue(new QPushButton(QIcon(QStringLiteral(":/Pictures/accept")), QString(), this))
    , m_progress(new QProgressBar(this))
    , m_close(new QPushButton(this))
{
    setStyleSheet(QStringLiteral("background-color: lightgray"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(550, 120);

    m_warning->setStyleSheet(QStringLiteral("color: red"));
    m_warning->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    // Plain text shows a failure reason literally, even when it contains characters that look like
    // markup.
    m_warning->setTextFormat(Qt::PlainText);
    m_warning->setWordWrap(true);
    m_progress->setTextVisible(true);
    m_progress->setAlignment(Qt::AlignHCenter);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->hide();
    m_close->hide();

    auto *row = new QGridLayout;
    row->addWidget(m_warning, 0, 0);
    row->addWidget(m_continue, 0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_progress);
    layout->addWidget(m_close);

    updateLanguage();
}

void MFirmwareDialog::updateLanguage()
{
    setWindowTitle(tr("Upgrade the firmware"));
    // During a run the warning keeps its text, and a language change reaches the title and the
    // buttons.
    if (!m_runActive)
        m_warning->setText(tr("Don't disconnect the device while upgrading.\nThis process can take up to 8 minutes."));
    m_continue->setText(tr("Continue"));
    m_close->setText(tr("Close"));
}

void MFirmwareDialog::setClosable(bool closable)
{
    // Has to be read before setWindowFlags, which hides the window; a dialog that was hidden stays
    // hidden.
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, closable);
    setWindowFlags(flags);
    if (wasVisible)
        show();  // changing the flags hides a window
}

void MFirmwareDialog::beginRun()
{
    // Set first, so that Esc is already ignored when the dialog appears.
    m_runActive = true;
    setClosable(false);
    setWindowModality(Qt::WindowModal);
    m_warning->setStyleSheet(QStringLiteral("color: darkred"));
    m_continue->setEnabled(false);
    m_progress->show();
    show();
}

void MFirmwareDialog::setProgress(int value, const QString &format)
{
    m_progress->setValue(value);
    m_progress->setFormat(format);
}

void MFirmwareDialog::offerClose(bool offered)
{
    m_close->setVisible(offered);
}

void MFirmwareDialog::finishRun(const QString &format)
{
    // Cleared so that reject works again once the close button of the window is back.
    m_runActive = false;
    m_progress->setFormat(format);
    setClosable(true);
    show();
    m_close->show();
}

void MFirmwareDialog::failRun(const QString &reason)
{
    m_runActive = false;
    m_warning->setText(reason);
    // Only the text changes; the bar stays at the value the run had reached.
    m_progress->setFormat(tr("Failed."));
    m_close->show();
    setClosable(true);
    show();
    // Room for the whole reason, however long.
    QTimer::singleShot(0, this, [this] { resize(width(), qMax(height(), sizeHint().height())); });
}

void MFirmwareDialog::closeDialog()
{
    // Has to be cleared before close(): QDialog handles the close of a visible dialog through
    // reject, which would refuse it during a run and leave the dialog open.
    m_runActive = false;
    m_close->hide();
    close();
}

// Esc and the close request of the window both arrive here, so this one test covers them.
void MFirmwareDialog::reject()
{
    if (!m_runActive)
        QDialog::reject();
}
