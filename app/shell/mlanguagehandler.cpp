/*
 * Finds the translation files in a folder, keeps the chosen language in an INI file and installs
 * the matching translators. initLanguageHandler() scans, loads the stored choice and installs it;
 * setNewLanguage() stores a new choice and switches to it. Both end in installLanguage(), which
 * emits sendUpdateLanguage() on success. Results and warnings go out as signals during these
 * calls, so receivers must be connected, and auto-load set, beforehand.
 */
#include "mlanguagehandler.h"

#include "inifilestatus.h"
#include "inivaluefilter.h"
#include "shelllog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

namespace {
// The handler constructed last; QPointer turns null when that handler is destroyed, so instance()
// can return null.
QPointer<MLanguageHandler> g_instance;

const QString kGroupKey = QStringLiteral("Language/language");
} // namespace

MLanguageHandler::MLanguageHandler(QObject *parent)
    : QObject(parent)
{
    g_instance = this;
}

MLanguageHandler::~MLanguageHandler() = default;

MLanguageHandler *MLanguageHandler::instance()
{
    return g_instance.data();
}

void MLanguageHandler::setAutoSaveLanguage(bool state)
{
    m_autoSaveLanguage = state;
}

void MLanguageHandler::setAutoLoadLanguage(bool state)
{
    m_autoLoadLanguage = state;
}

void MLanguageHandler::initLanguageHandler(QString dirPath)
{
    if (!dirPath.isEmpty()) {
        // A given path must end with a separator, since installLanguage() joins folder and name
        // directly: "lang" and "de" would give "langde". This branch sets no settings file.
        m_languagesFolder = dirPath;
    } else {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
        m_settingsFile = QDir::toNativeSeparators(folder + QStringLiteral("language.ini"));
        m_languagesFolder = QDir::toNativeSeparators(folder);
        m_currentLanguage = sourceLanguage();
        createLanguagesFolder(folder);
    }
    scanLanguages();
    loadLanguage();
    installLanguage();
}

// First run: the catalogues are copied out of the resources once; an existing
// folder is left as it is.
void MLanguageHandler::createLanguagesFolder(const QString &folder)
{
    if (QFileInfo::exists(folder))
        return;
    if (!QDir().mkdir(folder)) {
        qCWarning(lcShell) << "The language folder" << folder << "cannot be created";
        return;
    }
    const QDir resources(QStringLiteral(":/lang"));
    const QStringList files = resources.entryList(QDir::Files, QDir::Unsorted);
    bool written = true;
    for (const QString &name : files) {
        // A resource named "de" becomes "de.qm", the ending that scanLanguages() looks for.
        const QString target = folder + name + QStringLiteral(".qm");
        if (!QFile::copy(resources.filePath(name), target)) {
            qCWarning(lcShell) << "The language file" << target << "cannot be written";
            // One failed file does not stop the others; a single warning follows the loop.
            written = false;
            continue;
        }
        // Copies of resources are read-only; a later update must be able to replace them.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    }
    if (!written)
        warn(tr("No language folder"), tr("The application couldn't find the language folder!"));
}

void MLanguageHandler::scanLanguages()
{
    m_availableLanguages.clear();
    const QDir folder(m_languagesFolder);
    if (!QFileInfo(m_languagesFolder).isDir()) {
        // The list stays empty and sendLanguages() is not emitted.
        warn(tr("No language folder"), tr("The application couldn't find the language folder!"));
        return;
    }
    const QStringList files = folder.entryList(QStringList{QStringLiteral("*.qm")}, QDir::Files,
                                               QDir::Unsorted);
    // The file "de.qm" is listed as "de"; installLanguage() appends that same name to the folder
    // to find the file again.
    for (const QString &name : files)
        m_availableLanguages.append(name.left(name.indexOf(QLatin1String(".qm"))));
    emit sendLanguages(m_availableLanguages);
}

void MLanguageHandler::loadLanguage()
{
    if (!m_autoLoadLanguage)
        return;
    const QString problem = IniFileStatus::readProblem(m_settingsFile);
    if (!problem.isEmpty())
        IniFileStatus::noteUnreadable(m_settingsFile, problem);
    if (!m_settingsFile.isEmpty() && QFile::exists(m_settingsFile) && problem.isEmpty()) {
        // Declared before settings, so it is destroyed after it and outlives the object that reads
        // from its path.
        const IniValueFilter::ReadableCopy source(m_settingsFile);
        QSettings settings(source.path(), QSettings::IniFormat);
        const QVariant stored = settings.value(kGroupKey, sourceLanguage());
        // A stored value that isPlain() rejects counts as no choice.
        m_currentLanguage = IniValueFilter::isPlain(stored) ? stored.toString() : sourceLanguage();
    } else {
        m_currentLanguage = sourceLanguage();
    }
    emit sendCurrentLanguage(m_currentLanguage);
}

void MLanguageHandler::saveLanguage()
{
    if (!m_autoSaveLanguage || m_settingsFile.isEmpty())
        return;
    // Runs before QSettings opens the file; a failure is logged and the choice is still written.
    if (!IniValueFilter::dropSerializedValues(m_settingsFile))
        qCWarning(lcShell) << "Serialized values could not be removed from" << m_settingsFile;
    QSettings settings(m_settingsFile, QSettings::IniFormat);
    settings.setValue(kGroupKey, m_currentLanguage);
    // Writes now instead of in the destructor, so that status() already reflects the attempt.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        qCWarning(lcShell) << "The language choice could not be written to" << m_settingsFile << ":"
                           << IniFileStatus::writeProblem(m_settingsFile);
}

bool MLanguageHandler::setNewLanguage(QString newLanguageStr)
{
    m_currentLanguage = newLanguageStr;
    // Stored before the translators load, so the choice is kept even when this call returns false.
    saveLanguage();
    removeLanguage();
    return installLanguage();
}

void MLanguageHandler::removeLanguage()
{
    // For another language nothing is removed: installLanguage() loads new contents into the same
    // two translator objects.
    if (m_currentLanguage != sourceLanguage())
        return;
    // Qt refuses to remove a translator that is not installed: with the source
    // language already in force there is nothing to remove, and nothing failed.
    QCoreApplication::removeTranslator(&m_qtTranslator);
    QCoreApplication::removeTranslator(&m_programTranslator);
}

bool MLanguageHandler::installLanguage()
{
    // The texts in the code are the source language themselves, so no catalogue is loaded for it.
    if (m_currentLanguage == sourceLanguage()) {
        emit sendUpdateLanguage();
        return true;
    }
    qCDebug(lcShell) << m_currentLanguage;
    // Qt's own texts are optional and a failure is only logged, while the program's catalogue
    // below is required.
    if (!m_qtTranslator.load(QStringLiteral(":/m_languagehandler/") + m_currentLanguage))
        qCDebug(lcShell) << "No Qt Language";
    if (!m_programTranslator.load(m_languagesFolder + m_currentLanguage)) {
        warn(tr("Load language"), tr("The application couldn't load the new language file!"));
        return false;
    }
    // Qt searches the translator installed last first, so the program's texts take precedence over
    // Qt's own.
    if (!QCoreApplication::installTranslator(&m_qtTranslator))
        qCDebug(lcShell) << "Couldn't install Qt Language";
    if (!QCoreApplication::installTranslator(&m_programTranslator)) {
        warn(tr("Install language"), tr("The application couldn't set the new language!"));
        return false;
    }
    emit sendUpdateLanguage();
    return true;
}

QString MLanguageHandler::getCurrentLanguage()
{
    return m_currentLanguage;
}

QStringList MLanguageHandler::getAvailableLanguages()
{
    return m_availableLanguages;
}

void MLanguageHandler::warn(const QString &title, const QString &text)
{
    qCWarning(lcShell).noquote() << title << ":" << text;
    emit sendWarning(title, text);
}
