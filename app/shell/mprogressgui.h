#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// A window-modal dialog with a text, a progress bar and Cancel; it hides
// itself when the progress reaches the maximum.
class MProgressGui : public QDialog
{
    Q_OBJECT
public:
    MProgressGui(QWidget *parent, int maximum, QString text, QString title);

signals:
    void cancelPressed();

public slots:
    void cancelProgress();
    void setCurrentProgress(int progress);
    void setMaxProgress(int max);
    void setProgressText(QString text);
    void updateLanguage();

private:
    QVBoxLayout *m_mainLayout;
    QProgressBar *m_progressBar;
    QLabel *m_label;
    QPushButton *m_cancelButton;
    int m_maxProgress = 0;
    int m_currentProgress = 0;
    QString m_progressText;
};
