#pragma once

#include "qslide.h"

#include <QStringList>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// The page "Change language": the available languages with their flags, OK
// and Cancel. Leaving it without OK puts back the language in force.
class MLanguageGui : public QSlide
{
    Q_OBJECT
public:
    explicit MLanguageGui(QWidget *parent = nullptr);

signals:
    void sendLanguageChanged(QString newLanguageStr);

public slots:
    void updateLanguage() override;
    void setLanguages(QStringList languageList);
    void setCurrentLanguage(QString newLanguageStr);
    QString getCurrentLanguage();
    void backToMain() override;

private slots:
    void languageChanged(QString newLanguageStr);
    void setLanguageToComboBox(QString newLanguageStr);
    void setNewLanguage();
    void discardSettings();

private:
    QLabel *m_descriptionLabel;
    QComboBox *m_languageBox;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QGridLayout *m_layout;
    QString m_currentLanguage;
};
