#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>

// Owns the translation machinery: the "languages" folder beside the program
// with the stored choice, the program's and Qt's translators, and the notice
// by which every page and view sets its texts again.
class MLanguageHandler : public QObject
{
    Q_OBJECT
public:
    explicit MLanguageHandler(QObject *parent = nullptr);
    ~MLanguageHandler() override;

    // The handler the main window owns (the one made last that still lives),
    // or null before it exists.
    static MLanguageHandler *instance();

    static QString sourceLanguage() { return QStringLiteral("English-GB"); }

    QString languagesFolder() const { return m_languagesFolder; }
    QString settingsFile() const { return m_settingsFile; }

signals:
    void sendLanguages(QStringList languageList);
    void sendCurrentLanguage(QString languageName);
    void sendUpdateLanguage();
    void sendWarning(QString messageTitle, QString messageText);

public slots:
    void setAutoSaveLanguage(bool state);
    void setAutoLoadLanguage(bool state);
    void initLanguageHandler(QString dirPath = QString());
    QString getCurrentLanguage();
    bool setNewLanguage(QString newLanguageStr);
    QStringList getAvailableLanguages();

private:
    void createLanguagesFolder(const QString &folder);
    void scanLanguages();
    void loadLanguage();
    void saveLanguage();
    void removeLanguage();
    bool installLanguage();
    void warn(const QString &title, const QString &text);

    bool m_autoSaveLanguage = true;
    bool m_autoLoadLanguage = true;
    QTranslator m_programTranslator;
    QTranslator m_qtTranslator;
    QString m_languagesFolder;
    QString m_settingsFile;
    QString m_currentLanguage;
    QStringList m_availableLanguages;
};
