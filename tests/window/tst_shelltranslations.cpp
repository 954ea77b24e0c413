/*
 * Builds the three widgets with English source texts, installs the German catalogue, has each
 * widget renew its texts and compares samples of them. It then removes the catalogue and checks
 * that the top bar's initialize button reads English again.
 */
#include "cdata.h"
#include "maboutgui.h"
#include "mstatusbar.h"
#include "mtopbargui.h"
#include "testworkdir.h"

#include <QLabel>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

// The top bar, status bar and about page follow a language change through
// updateLanguage() with the program's German catalogue.
class TestShellTranslations : public QObject
{
    Q_OBJECT
private slots:
    void germanTexts();

private:
    TestWorkDir m_dir;
};

void TestShellTranslations::germanTexts()
{
    CData data;
    MTopBarGui bar(nullptr, &data);
    MStatusBar statusBar(nullptr, &data);
    MAboutGui about(nullptr);
    // Looked up once and reused below, so updateLanguage() must retext this same button, not
    // replace it.
    auto *initialize = bar.findChild<QToolButton *>(QStringLiteral("initializeButton"));
    QCOMPARE(initialize->text(), QStringLiteral("Initialize"));

    // If a check returns early, the destructor still uninstalls the catalogue from the
    // application.
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/lang/German")));
    QVERIFY(QCoreApplication::installTranslator(&german));
    bar.updateLanguage();
    statusBar.updateLanguage();
    about.updateLanguage();
    QCOMPARE(initialize->text(), QStringLiteral("Initialisieren"));
    QCOMPARE(initialize->statusTip(), QStringLiteral("Das gewählte Gerät initialisieren"));
    QCOMPARE(bar.findChild<QToolButton *>(QStringLiteral("exitButton"))->toolTip(),
             QStringLiteral("Das Programm beenden"));
    QStringList captions;
    // Captions are picked by their trailing colon; the collected list is printed if the expected
    // one is absent.
    for (const QLabel *label : statusBar.findChildren<QLabel *>()) {
        if (label->text().endsWith(QLatin1Char(':')))
            captions << label->text();
    }
    QVERIFY2(captions.contains(QStringLiteral("Kanäle pro Sensor:")), qPrintable(captions.join(QLatin1Char('|'))));
    QCOMPARE(about.windowTitle(), QStringLiteral("Über"));

    QCoreApplication::removeTranslator(&german);
    // Removing the catalogue does not rewrite text already set on the button, hence another call.
    bar.updateLanguage();
    QCOMPARE(initialize->text(), QStringLiteral("Initialize"));
}

QTEST_MAIN(TestShellTranslations)
#include "tst_shelltranslations.moc"
