/*
 * Shows the progress of a task that runs elsewhere. The owner feeds setCurrentProgress(), which
 * moves the bar and closes the dialog at the maximum, while Cancel emits cancelPressed() and hides
 * the dialog. Stopping the work is left to whoever receives that signal.
 */
#include "mprogressgui.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

MProgressGui::MProgressGui(QWidget *parent, int maximum, QString text, QString title)
    : QDialog(parent)
    , m_mainLayout(new QVBoxLayout(this))
    , m_progressBar(new QProgressBar(this))
    , m_label(new QLabel(this))
    , m_cancelButton(new QPushButton(this))
{
    m_progressBar->setMinimum(0);
    // The bar starts empty, not in its "no value yet" state.
    m_progressBar->setValue(0);
    m_mainLayout->addWidget(m_label);
    m_mainLayout->addWidget(m_progressBar);
    m_mainLayout->addWidget(m_cancelButton);
    setWindowModality(Qt::WindowModal);
    setWindowFlags((Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    connect(m_cancelButton, &QPushButton::clicked, this, &MProgressGui::cancelProgress);
    updateLanguage();
    setMaxProgress(maximum);
    setProgressText(text);
    setWindowTitle(title);
}

void MProgressGui::cancelProgress()
{
    // Directly connected receivers run before the dialog disappears.
    emit cancelPressed();
    hide();
}

void MProgressGui::setCurrentProgress(int progress)
{
    m_currentProgress = progress;
    m_progressBar->setValue(progress);
    // With a maximum of 10, a progress of 9 leaves the dialog open and 10 hides it. Lowering the
    // maximum alone hides nothing until the next call here.
    if (progress >= m_maxProgress)
        hide();
}

void MProgressGui::setMaxProgress(int max)
{
    m_maxProgress = max;
    m_progressBar->setMaximum(max);
}

void MProgressGui::setProgressText(QString text)
{
    m_progressText = text;
    m_label->setText(text);
}

void MProgressGui::updateLanguage()
{
    m_cancelButton->setText(tr("Cancel"));
}
