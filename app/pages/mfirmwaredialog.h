#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The upgrade dialog of the WiFi bridge: a warning, "Continue", a progress
// bar and "Close". While a run goes on it cannot be closed by the window or
// Esc; only its "Close" button (offered when the run allows it) ends it.
class MFirmwareDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MFirmwareDialog(QWidget *parent);

    QPushButton *continueButton() const { return m_continue; }
    QPushButton *closeButton() const { return m_close; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *warningLabel() const { return m_warning; }
    bool runActive() const { return m_runActive; }

public slots:
    void beginRun();
    void setProgress(int value, const QString &format);
    void offerClose(bool offered);
    void finishRun(const QString &format);
    // Ends the run with the reason shown and "Close" offered.
    void failRun(const QString &reason);
    // "Close": hides the button and closes the dialog, during a run as well.
    void closeDialog();
    void updateLanguage();

protected:
    void reject() override;

private:
    void setClosable(bool closable);

    QLabel *m_warning;
    QPushButton *m_continue;
    QProgressBar *m_progress;
    QPushButton *m_close;
    bool m_runActive = false;
};
