/*
 * Runs the language handler against a real folder of catalogues beside the test program, and the
 * language page on its own. A handler is started with spies already attached, then asked to switch
 * language; the tests compare its signals, its settings file and what the application translates
 * at that moment. Translators belong to the whole application, so a handler has to take its own
 * away when it goes, and cleanup checks this after each test. Folder and work directory are made
 * anew for each test, since the tests delete, copy and block files in them.
 */
#include "memorylimit.h"
#include "mlanguagegui.h"
#include "mlanguagehandler.h"
#include "qsettingsslide.h"
#include "testworkdir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {
QString languagesFolder()
{
    // The trailing slash lets callers append a file name directly; code that needs the folder's
    // own name strips it with cleanPath.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
}

QString programText()
{
    // With no matching translator installed, translate() returns the source text, so "Save" means
    // that no program catalogue is active and "Speichern" that the German one is.
    return QCoreApplication::translate("QSettingsSlide", "Save");
}

QString qtText()
{
    // A text from Qt's own catalogue, which is loaded apart from the program's. Comparing both
    // shows whether one of the two is missing or was left behind.
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

QStringList sorted(QStringList list)
{
    // Works on a copy, so the tests do not depend on the order in which the handler lists the
    // languages.
    list.sort();
    return list;
}

// A settings page whose only texts are the base class's own.
class PlainSettingsPage : public QSettingsSlide
{
public:
    PlainSettingsPage()
        : QSettingsSlide(nullptr)
    {
    }
    // The overrides do nothing, so a language update can change only what the base class itself
    // sets.
    void updateGui() override {}
    void loadConfig(bool) override {}
    void prepareConfig() override {}
    void discardConfig() override {}
    void saveConfig() override {}
    void restoreDefaultConfig() override {}
};

// One started handler with spies on everything it reports.
struct StartedHandler
{
    StartedHandler()
        : languages(&handler, &MLanguageHandler::sendLanguages)
        , current(&handler, &MLanguageHandler::sendCurrentLanguage)
        , update(&handler, &MLanguageHandler::sendUpdateLanguage)
        , warnings(&handler, &MLanguageHandler::sendWarning)
    {
        // Called after the spies are connected, so the signals sent during start-up are counted
        // too. The tests rely on this when they expect one update right after construction.
        handler.initLanguageHandler();
    }
    QStringList warningTitles() const
    {
        // The first argument of a warning is its title; the second is the message text.
        QStringList titles;
        for (const QList<QVariant> &w : warnings)
            titles << w.first().toString();
        return titles;
    }
    // Must stay the first member: members are built in order of declaration, and the spies below
    // connect to it. They are also destroyed before it.
    MLanguageHandler handler;
    QSignalSpy languages;
    QSignalSpy current;
    QSignalSpy update;
    QSignalSpy warnings;
};
} // namespace

class TestLanguageHandler : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstRunCopiesTheCataloguesOnce();
    void switchingLoadsAndRemovesTranslators();
    void storedChoiceIsUsedAtTheNextStart();
    void englishWhileEnglishRetranslatesWithoutWarning();
    void storedLanguageWithoutFileStaysEnglish();
    void languageWithoutQtCatalogue();
    void serializedStoredLanguageIsMissing();
    void folderThatCannotBeCreatedGoesOnInEnglish();
    void pageListsLanguagesWithFlags();
    void pageOkAndCancel_data();
    void pageOkAndCancel();

private:
    void removeFolder();
    // Created in init() and deleted in cleanup(), so it lives for one test or one data row.
    TestWorkDir *m_work = nullptr;
};

void TestLanguageHandler::removeFolder()
{
    // The path may hold a plain file, left by the test that blocks the folder, or a real folder.
    // Each of the two calls removes one kind and does nothing useful for the other, so both are
    // needed.
    QFile::remove(QDir::cleanPath(languagesFolder()));
    QDir(languagesFolder()).removeRecursively();
}

void TestLanguageHandler::init()
{
    removeFolder();
    m_work = new TestWorkDir;
    QVERIFY(m_work->isValid());
}

void TestLanguageHandler::cleanup()
{
    delete m_work;
    m_work = nullptr;
    removeFolder();
    // The handlers were locals of the test and are gone by now. A translator left installed would
    // give "Speichern" here and disturb the tests that follow.
    QCOMPARE(programText(), QString("Save"));
}

void TestLanguageHandler::firstRunCopiesTheCataloguesOnce()
{
    {
        // The inner block ends this handler before the second one starts, as a restart of the
        // program would.
        StartedHandler s;
        QVERIFY(QFile::exists(languagesFolder() + "English-GB.qm"));
        QVERIFY(QFile::exists(languagesFolder() + "German.qm"));
        // A first start reports the list, the current language and one update, each once.
        QCOMPARE(s.languages.count(), 1);
        QCOMPARE(sorted(s.languages.first().first().toStringList()), QStringList({"English-GB", "German"}));
        QCOMPARE(s.current.count(), 1);
        QCOMPARE(s.current.first().first().toString(), QString("English-GB"));
        QCOMPARE(s.update.count(), 1);
        QVERIFY(s.warnings.isEmpty());
        QVERIFY2(!QFile::exists(s.handler.settingsFile()), "language.ini written before any choice");
        QCOMPARE(programText(), QString("Save"));
    }
    // An existing folder is left as it is: nothing is copied again.
    QVERIFY(QFile::remove(languagesFolder() + "German.qm"));
    StartedHandler again;
    QVERIFY(!QFile::exists(languagesFolder() + "German.qm"));
    QCOMPARE(again.handler.getAvailableLanguages(), QStringList{"English-GB"});
}

void TestLanguageHandler::switchingLoadsAndRemovesTranslators()
{
    StartedHandler s;
    PlainSettingsPage page;
    // Connected after start-up, so the page misses the first update and gets its texts from the
    // switch below.
    QObject::connect(&s.handler, &MLanguageHandler::sendUpdateLanguage, &page, &QSettingsSlide::updateLanguage);

    QVERIFY(s.handler.setNewLanguage("German"));
    // One update came from the start and one from the switch.
    QCOMPARE(s.update.count(), 2);
    QCOMPARE(programText(), QString("Speichern"));
    QCOMPARE(qtText(), QString("&Ja"));
    QVERIFY2(page.findChild<QPushButton *>() && page.findChildren<QPushButton *>().first()->text() == "Speichern",
             "the page was not re-translated");
    QSettings stored(s.handler.settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value("Language/language").toString(), QString("German"));

    // Going back to English has to remove both the program's and Qt's translator, as the two
    // lookups below check separately.
    QVERIFY(s.handler.setNewLanguage("English-GB"));
    QCOMPARE(programText(), QString("Save"));
    QCOMPARE(qtText(), QString("&Yes"));
    QCOMPARE(page.findChildren<QPushButton *>().first()->text(), QString("Save"));
    QVERIFY(s.warnings.isEmpty());
}

void TestLanguageHandler::storedChoiceIsUsedAtTheNextStart()
{
    {
        StartedHandler first;
        QVERIFY(first.handler.setNewLanguage("German"));
    }
    // Ending the handler took its translators away, so the German text below can only come from
    // the stored choice.
    QCOMPARE(programText(), QString("Save"));
    StartedHandler next;
    QCOMPARE(next.current.first().first().toString(), QString("German"));
    QCOMPARE(next.handler.getCurrentLanguage(), QString("German"));
    // The stored language is loaded as part of the start, with one update in all, not first
    // English and then German.
    QCOMPARE(next.update.count(), 1);
    QCOMPARE(programText(), QString("Speichern"));
}

void TestLanguageHandler::englishWhileEnglishRetranslatesWithoutWarning()
{
    StartedHandler s;
    QVERIFY(s.handler.setNewLanguage("English-GB"));
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warningTitles().join(", ")));
    // Choosing the language already in use still sends an update: one from the start, one from the
    // choice.
    QCOMPARE(s.update.count(), 2);
}

// A crafted value in the settings file reads as no stored choice; a list of
// 2^31 entries is never built.
void TestLanguageHandler::serializedStoredLanguageIsMissing()
{
    QString file;
    {
        StartedHandler first;
        QVERIFY(first.handler.setNewLanguage("German"));
        file = first.handler.settingsFile();
    }
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The doubled backslashes put single ones into the file, where QSettings reads them as
    // escapes.
    ini.write("[Language]\nlanguage=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xf0)\n");
    ini.close();
    // 2^30 is set before the handler starts, so the limit already holds when the stored value is
    // read.
    limitAddressSpace(qint64(1) << 30);
    StartedHandler s;
    QCOMPARE(s.handler.getCurrentLanguage(), QString("English-GB"));
    QCOMPARE(programText(), QString("Save"));
}

void TestLanguageHandler::storedLanguageWithoutFileStaysEnglish()
{
    {
        StartedHandler first;
        QVERIFY(first.handler.setNewLanguage("German"));
    }
    QVERIFY(QFile::remove(languagesFolder() + "German.qm"));
    StartedHandler s;
    // The stored name is still reported as current although its file is gone. Only the warning,
    // the missing update and the English text show that nothing was loaded.
    QCOMPARE(s.current.first().first().toString(), QString("German"));
    QCOMPARE(s.warningTitles(), QStringList{"Load language"});
    QCOMPARE(s.update.count(), 0);
    QCOMPARE(programText(), QString("Save"));
}

void TestLanguageHandler::languageWithoutQtCatalogue()
{
    {
        // Started only to have the folder filled, so that there is a German catalogue to copy.
        StartedHandler first;
    }
    // The copy offers "French" with German program texts. Qt has no catalogue loaded for it, so
    // the program text changes to "Speichern" while Qt's stays "&Yes"; the switch still counts as
    // successful.
    QVERIFY(QFile::copy(languagesFolder() + "German.qm", languagesFolder() + "French.qm"));
    StartedHandler s;
    QVERIFY(s.handler.getAvailableLanguages().contains("French"));
    QVERIFY(s.handler.setNewLanguage("French"));
    QCOMPARE(programText(), QString("Speichern"));
    QCOMPARE(qtText(), QString("&Yes"));
    QVERIFY(s.handler.setNewLanguage("English-GB"));
}

void TestLanguageHandler::folderThatCannotBeCreatedGoesOnInEnglish()
{
    // A plain file takes the folder's name, so the folder cannot be created. The trailing slash
    // has to go, as a file cannot be opened under such a name.
    QFile blocker(QDir::cleanPath(languagesFolder()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartedHandler s;
    QCOMPARE(s.warningTitles(), QStringList{"No language folder"});
    QCOMPARE(s.warnings.first().at(1).toString(), QString("The application couldn't find the language folder!"));
    QVERIFY(s.handler.getAvailableLanguages().isEmpty());
    QCOMPARE(s.handler.getCurrentLanguage(), QString("English-GB"));
    // Unlike a stored language whose file is missing, this start still sends its update.
    QCOMPARE(s.update.count(), 1);
    QVERIFY(!s.handler.setNewLanguage("German"));
    QCOMPARE(programText(), QString("Save"));
}

void TestLanguageHandler::pageListsLanguagesWithFlags()
{
    MLanguageGui page;
    QCOMPARE(page.windowTitle(), QString("Change language"));
    QCOMPARE(page.objectName(), QString("MLanguageGui"));
    auto *box = page.findChild<QComboBox *>("languageCBox");
    QVERIFY(box);
    page.setLanguages({"German", "English-GB", "Klingon"});
    QCOMPARE(box->count(), 3);
    QVERIFY2(!box->itemIcon(0).isNull() && !box->itemIcon(1).isNull(), "flag missing from the resources");
    // A language without a flag is still listed, only with a null icon.
    QVERIFY(box->itemIcon(2).isNull());
    page.setCurrentLanguage("English-GB");
    QCOMPARE(box->currentText(), QString("English-GB"));
    // An unknown name leaves the selection as it is.
    page.setCurrentLanguage("Elvish");
    QCOMPARE(box->currentText(), QString("English-GB"));
}

void TestLanguageHandler::pageOkAndCancel_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    // "leave" is the object name of the button to click, except "back", which calls the slot
    // directly. The combo box starts at English-GB and is set to German, so "shown" tells whether
    // that selection was kept or undone.
    QTest::newRow("OK") << "okButton" << "German" << "German";
    QTest::newRow("Cancel") << "cancelButton" << QString() << "English-GB";
    QTest::newRow("back action") << "back" << QString() << "English-GB";
}

void TestLanguageHandler::pageOkAndCancel()
{
    QFETCH(QString, leave);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    MLanguageGui page;
    auto *box = page.findChild<QComboBox *>("languageCBox");
    page.setLanguages({"English-GB", "German"});
    page.setCurrentLanguage("English-GB");
    QSignalSpy changed(&page, &MLanguageGui::sendLanguageChanged);
    QSignalSpy back(&page, &QSlide::sendBackToMain);
    // Selecting alone must not report a change: in the Cancel and back rows the spy has to stay
    // empty.
    box->setCurrentText("German");

    if (leave == "back")
        page.backToMain();
    else
        QTest::mouseClick(page.findChild<QPushButton *>(leave), Qt::LeftButton);

    QCOMPARE(changed.count(), chosen.isEmpty() ? 0 : 1);
    if (!chosen.isEmpty())
        QCOMPARE(changed.first().first().toString(), chosen);
    // The buttons ask to leave the page. backToMain() is itself the step back, so it must not send
    // the request again.
    QCOMPARE(back.count(), leave == "back" ? 0 : 1);
    QCOMPARE(box->currentText(), shown);
}

QTEST_MAIN(TestLanguageHandler)
#include "tst_languagehandler.moc"
