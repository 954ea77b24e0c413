// The window as a person uses it: every control takes its click, a GUI size
// looks as if the program had started with it, warnings only for failures.
#include "cdata.h"
#include "closedport.h"
#include "faketcpdevice.h"
#include "mlanguagegui.h"
#include "mlanguagehandler.h"
#include "modalanswer.h"
#include "mtopbargui.h"
#include "orvex.h"
#include "slidingstackedwidget.h"
#include "testworkdir.h"
#include "windowfixture.h"
#include "windowmetatypes.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace WindowFixture;

namespace {

// This test has a program folder of its own, so the languages folder beside
// it belongs to it alone.
QString languageIni()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/languages/language.ini");
}

bool writeLanguageIni(const QByteArray &language)
{
    // The catalogues as the first run leaves them.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
    QDir().mkpath(folder);
    for (const char *name : {"English-GB", "German"}) {
        QFile::remove(folder + name + ".qm");
        if (!QFile::copy(QStringLiteral(":/lang/") + name, folder + name + ".qm"))
            return false;
    }
    QFile file(languageIni());
    const QByteArray text = "[Language]\nlanguage=" + language + "\n";
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Shows an outer page and waits until it has slid in.
bool showPage(Orvex &w, const QString &name)
{
    SlidingStackedWidget *outer = outerStack(w);
    w.showPage(name);
    return QTest::qWaitFor([&] { return !outer->isSliding() && outer->currentWidget()->objectName() == name; }, 5000);
}

QToolBar *topToolBar(Orvex &w)
{
    return w.findChild<QToolBar *>(QStringLiteral("mainMenu"));
}

// The widget a click at the middle of the control lands on, as the window
// finds it: something drawn over the control would be found instead.
QWidget *widgetUnder(Orvex &w, QWidget *control)
{
    QWidget *top = w.topLevel();
    return top->childAt(control->mapTo(top, control->rect().center()));
}

bool takesItsClick(Orvex &w, QWidget *control)
{
    QWidget *hit = widgetUnder(w, control);
    return hit == control || control->isAncestorOf(hit);
}

QString statusMessage(Orvex &w)
{
    auto *label = w.statusBar()->findChild<QLabel *>(QStringLiteral("messageLabel"));
    return label ? label->text() : QString();
}

// Qt's own frames that draw no text of their own: a scroll area's viewport
// (what it shows has its own font), a combo box's popup frame and its
// scroll arrows, and a scroll bar's holder while no scroll bar is shown.
bool drawsNoText(const QWidget *widget)
{
    const QString name = widget->objectName();
    const QByteArray type = widget->metaObject()->className();
    return name == QLatin1String("qt_scrollarea_viewport") || type == "QComboBoxPrivateContainer"
           || type == "QComboBoxPrivateScroller" || (name.startsWith(QLatin1String("qt_scrollarea_")) && !widget->isVisible());
}

// What a person sees of every widget of the window that a style sheet can
// change, in creation order.
QStringList lookOf(Orvex &w)
{
    QStringList look;
    QList<QWidget *> widgets{w.topLevel()};
    widgets += w.topLevel()->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (drawsNoText(widget))
            continue;
        QString line = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ')
                       + widget->objectName() + QStringLiteral(": font ") + widget->font().toString()
                       + QStringLiteral(" min %1x%2").arg(widget->minimumWidth()).arg(widget->minimumHeight())
                       + QStringLiteral(" max %1x%2").arg(widget->maximumWidth()).arg(widget->maximumHeight());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            line += QStringLiteral(" icon %1x%2").arg(button->iconSize().width()).arg(button->iconSize().height());
        look << line;
    }
    return look;
}

// The first lines in which two looks differ, for the failure message.
QString differences(const QStringList &expected, const QStringList &actual)
{
    QStringList out;
    if (expected.size() != actual.size())
        out << QStringLiteral("%1 widgets against %2").arg(expected.size()).arg(actual.size());
    for (int i = 0; i < std::min(expected.size(), actual.size()) && out.size() < 60; ++i)
        if (expected.at(i) != actual.at(i))
            out << QStringLiteral("expected %1\n   found %2").arg(expected.at(i), actual.at(i));
    return out.join(QLatin1Char('\n'));
}

void chooseGuiSize(Orvex &w, const QString &text)
{
    for (QAction *action : w.findChild<MTopBarGui *>()->findChildren<QAction *>())
        if (action->text() == text) {
            action->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no size action ") + text));
}


// The texts of the page that are wider than the widget showing them: a
// widget narrower than it asks to be cuts its text.
QStringList clippedTexts(QWidget *page)
{
    // A live value set since the last layout pass is laid out before it is
    // measured, as it is before it is painted; a layout that grows asks its
    // parent's in turn.
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList clipped;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->objectName() == QLatin1String("messageLabel"))
            continue;
        QString text;
        int needed = 0;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->wordWrap() || label->text().isEmpty())
                continue;
            text = label->text();
            needed = label->sizeHint().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().isEmpty())
                continue;
            text = button->text();
            needed = button->sizeHint().width();
        } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
            if (box->title().isEmpty())
                continue;
            text = box->title();
            needed = box->minimumSizeHint().width();
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // A combo box keeps the size of its first show, whatever is shown
            // later: the room the text is drawn in, against what it needs.
            text = combo->currentText();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            option.currentText = text;
            option.currentIcon = combo->itemIcon(combo->currentIndex());
            option.iconSize = combo->iconSize();
            option.subControls = QStyle::SC_All;
            const QRect field =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            const int room = field.width();
            int contents = combo->fontMetrics().horizontalAdvance(text);
            if (!option.currentIcon.isNull())
                contents += option.iconSize.width() + 4;
            needed = combo->width() - room + contents;
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget)) {
            text = spin->text();
            needed = spin->sizeHint().width();
        } else {
            continue;
        }
        // Text widths round differently in the style and in the metrics.
        if (widget->width() < needed - 2)
            clipped << QStringLiteral("\"%1\" (%2 %3): %4 px of %5").arg(text, QString::fromLatin1(widget->metaObject()->className()), widget->objectName()).arg(widget->width()).arg(needed);
    }
    return clipped;
}

} // namespace

class TstWindowUse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void backArrowTakesItsClick_data();
    void backArrowTakesItsClick();
    void topBarButtonsTakeTheirClicks();
    void languageOkWithoutChangeWarnsNothing();
    void unknownStoredLanguageDoesNotBlockStartUp();
    void guiSizeRoundTripLooksAsStarted_data();
    void guiSizeRoundTripLooksAsStarted();
    void tabletTopBarDrawsItsBackground();
    void everyTextFits_data();
    void everyTextFits();
    void plainRunPrintsNoDebugLines_data();
    void plainRunPrintsNoDebugLines();

private:
    std::unique_ptr<TestWorkDir> dir;
    ClosedPort noDevice;
};

void TstWindowUse::initTestCase()
{
    registerWindowMetaTypes();
    qunsetenv("SONALIB_USB_IDS");
}

void TstWindowUse::init()
{
    dir = std::make_unique<TestWorkDir>();
    QVERIFY(dir->isValid());
    QVERIFY(noDevice.port() != 0);
    QVERIFY(dir->writeNetworkIni(noDevice.port()));
    QVERIFY(useUsbScenario(*dir, kNoUsb));
    QFile::remove(languageIni());
}

void TstWindowUse::cleanup()
{
    QFile::remove(languageIni());
    dir.reset();
}

void TstWindowUse::backArrowTakesItsClick_data()
{
    QTest::addColumn<QString>("page");
    for (const char *page : {"settings", "saveMeasurement", "aboutWindow", "devMenu", "plotSettings", "alarmSettings",
                             "languageGui", "savePlot", "console", "sensors"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

void TstWindowUse::backArrowTakesItsClick()
{
    QFETCH(QString, page);
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(showPage(w, page));
    QPushButton *back = nullptr;
    for (QPushButton *button : topToolBar(w)->findChildren<QPushButton *>())
        if (button->isVisible() && button->toolTip() == QLatin1String("Return to main page"))
            back = button;
    QVERIFY(back);
    QWidget *hit = widgetUnder(w, back);
    QVERIFY2(takesItsClick(w, back), hit ? hit->metaObject()->className() : "nothing");
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(back, back->rect().center()));
    QTRY_COMPARE(outerStack(w)->currentIndex(), 0);
}

void TstWindowUse::topBarButtonsTakeTheirClicks()
{
    Orvex w;
    QVERIFY(fadeIn(w));
    int seen = 0;
    for (QAbstractButton *button : topToolBar(w)->findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        ++seen;
        QVERIFY2(takesItsClick(w, button), qPrintable(button->toolTip()));
    }
    QVERIFY(seen >= 5);
}

void TstWindowUse::languageOkWithoutChangeWarnsNothing()
{
    Orvex w;
    QVERIFY(fadeIn(w));
    QVERIFY(showPage(w, QStringLiteral("languageGui")));
    QString boxText;
    QPointer<QTimer> answer = answerNextModal<QMessageBox>([&boxText](QMessageBox *box) {
        boxText = box->text();
        box->accept();
    }, 1500);
    QTest::mouseClick(w.findChild<MLanguageGui *>()->findChild<QPushButton *>(QStringLiteral("okButton")),
                      Qt::LeftButton);
    QTRY_COMPARE(outerStack(w)->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(answer.isNull(), 3000);
    QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
    QVERIFY2(statusMessage(w).isEmpty(), qPrintable(statusMessage(w)));
}

void TstWindowUse::unknownStoredLanguageDoesNotBlockStartUp()
{
    QVERIFY(writeLanguageIni("Klingon"));
    QString boxText;
    QPointer<QTimer> answer = answerNextModal<QMessageBox>([&boxText](QMessageBox *box) {
        boxText = box->text();
        box->accept();
    }, 1500);
    Orvex w;
    // Built without waiting for anyone; the failure is told in the status bar.
    QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
    QVERIFY2(statusMessage(w).contains(QLatin1String("couldn't load the new language file")),
             qPrintable(statusMessage(w)));
    QVERIFY(fadeIn(w));
    QTRY_VERIFY_WITH_TIMEOUT(answer.isNull(), 3000);
    QVERIFY2(boxText.isEmpty(), qPrintable(boxText));
}

void TstWindowUse::guiSizeRoundTripLooksAsStarted_data()
{
    QTest::addColumn<int>("startSize");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toSize");
    QTest::newRow("Normal, Large, Normal") << 0 << "Large" << "Normal" << 0;
    QTest::newRow("Large, Normal, Large") << 30 << "Normal" << "Large" << 30;
    QTest::newRow("Normal, Normal, Large") << 0 << "Normal" << "Large" << 30;
}

void TstWindowUse::guiSizeRoundTripLooksAsStarted()
{
    QFETCH(int, startSize);
    QFETCH(QString, via);
    QFETCH(QString, to);
    QFETCH(int, toSize);
    QStringList started;
    {
        QVERIFY(dir->writeFile(QStringLiteral("ConfigFile.ini"),
                               "[General]\nGuiSize=" + QByteArray::number(toSize) + "\n"));
        Orvex w;
        QVERIFY(fadeIn(w));
        started = lookOf(w);
    }
    QVERIFY(dir->writeFile(QStringLiteral("ConfigFile.ini"),
                           "[General]\nGuiSize=" + QByteArray::number(startSize) + "\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    chooseGuiSize(w, via);
    chooseGuiSize(w, to);
    const QStringList switched = lookOf(w);
    if (switched != started)
        qWarning().noquote() << differences(started, switched);
    QVERIFY(switched == started);
    // A spin box's text is drawn in the spin box's font.
    for (QAbstractSpinBox *spin : w.topLevel()->findChildren<QAbstractSpinBox *>())
        QCOMPARE(spin->findChild<QLineEdit *>()->font().toString(), spin->font().toString());
}

void TstWindowUse::tabletTopBarDrawsItsBackground()
{
    QVERIFY(dir->writeFile(QStringLiteral("ConfigFile.ini"), "[General]\nGuiSize=30\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QToolBar *bar = topToolBar(w);
    const QImage image = bar->grab().toImage();
    // The picture fades from white at the top to a blue-grey at the bottom;
    // the plain window colour is grey.
    const QColor bottom = image.pixelColor(image.width() - 3, image.height() - 3);
    QVERIFY2(bottom.blue() > bottom.red() + 8, qPrintable(bottom.name()));
    const QColor top = image.pixelColor(image.width() - 3, 2);
    QVERIFY2(top.lightness() > bottom.lightness(), qPrintable(top.name() + " over " + bottom.name()));
}

void TstWindowUse::everyTextFits_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<int>("guiSize");
    QTest::addColumn<bool>("switched");
    for (const char *language : {"English-GB", "German"})
        for (int size : {0, 30, 60})
            QTest::newRow(qPrintable(QStringLiteral("%1, size %2").arg(QLatin1String(language)).arg(size)))
                << QByteArray(language) << size << false;
    // Chosen while the program runs, after an English start at Normal size.
    for (int size : {0, 30, 60})
        QTest::newRow(qPrintable(QStringLiteral("German, size %1, switched").arg(size))) << QByteArray("German") << size
                                                                                          << true;
}

// Every page as a person sees it with a device measuring, in each language
// and at each GUI size.
void TstWindowUse::everyTextFits()
{
    QFETCH(QByteArray, language);
    QFETCH(int, guiSize);
    QFETCH(bool, switched);
    FakeTcpDevice::Config config;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));
    QVERIFY(writeLanguageIni(switched ? QByteArray("English-GB") : language));
    QVERIFY(dir->writeFile(QStringLiteral("ConfigFile.ini"),
                           "[General]\nGuiSize=" + QByteArray::number(switched ? 0 : guiSize) + "\n"));
    Orvex w;
    QVERIFY(fadeIn(w));
    QTRY_VERIFY_WITH_TIMEOUT(w.dataStore()->measurementRunning, 10000);
    SlidingStackedWidget *outer = outerStack(w);
    auto *inner = qobject_cast<SlidingStackedWidget *>(outer->widget(0));
    for (SlidingStackedWidget *stack : {outer, inner})
        stack->setSpeed(1);
    if (switched) {
        // Every page seen once in the start-up look, as a person would have.
        for (int i = 1; i < outer->count(); ++i) {
            QVERIFY(showPage(w, outer->widget(i)->objectName()));
            w.backToMainPage();
            QTRY_COMPARE(outer->currentIndex(), 0);
        }
        QVERIFY(MLanguageHandler::instance()->setNewLanguage(QString::fromLatin1(language)));
        emit w.findChild<MTopBarGui *>()->sendGuiSize(guiSize);
        QTest::qWait(200); // the layouts follow from the event loop
    }
    QStringList clipped;
    const QStringList innerPages{"mainFrame", "plots", "graphics"};
    for (const QString &name : innerPages) {
        w.showPageWithoutHide(name);
        QTRY_VERIFY(!inner->isSliding());
        for (const QString &text : clippedTexts(w.topLevel()))
            clipped << name + QStringLiteral(": ") + text;
    }
    for (int i = 1; i < outer->count(); ++i) {
        const QString name = outer->widget(i)->objectName();
        QVERIFY(showPage(w, name));
        for (const QString &text : clippedTexts(w.topLevel()))
            clipped << name + QStringLiteral(": ") + text;
        w.backToMainPage();
        QTRY_COMPARE(outer->currentIndex(), 0);
    }
    clipped.removeDuplicates();
    if (!clipped.isEmpty())
        qWarning().noquote() << clipped.join(QLatin1Char('\n'));
    QVERIFY(clipped.isEmpty());
}

void TstWindowUse::plainRunPrintsNoDebugLines_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<bool>("debugLines");
    QTest::newRow("plain run") << QByteArray() << false;
    QTest::newRow("QT_LOGGING_RULES turns them on") << QByteArray("orvex.*.debug=true") << true;
}

// The program itself, as make run starts it, measuring the fake device.
void TstWindowUse::plainRunPrintsNoDebugLines()
{
    QFETCH(QByteArray, rules);
    QFETCH(bool, debugLines);
    FakeTcpDevice::Config config;
    config.realTime = true;
    FakeTcpDeviceThread device(config);
    QVERIFY(dir->writeNetworkIni(device.port()));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(rules));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));
    QProcess orvex;
    orvex.setProcessEnvironment(environment);
    orvex.setWorkingDirectory(dir->path());
    orvex.setProcessChannelMode(QProcess::MergedChannels);
    orvex.start(QStringLiteral(ORVEX_EXECUTABLE), QStringList());
    QVERIFY2(orvex.waitForStarted(10000), qPrintable(orvex.errorString()));
    // Measuring: the start-up and the first blocks have been printed by then.
    const bool measuring = device->waitForRequests("b", 3, 30000);
    orvex.kill();
    orvex.waitForFinished(10000);
    const QByteArray output = orvex.readAll();
    QVERIFY2(measuring, output.constData());

    QStringList debug;
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("debug "))
            debug << QString::fromLocal8Bit(line);
    if (debugLines)
        QVERIFY2(debug.contains(QStringLiteral("debug orvex.engine: Conn set true")), output.constData());
    else
        QVERIFY2(debug.isEmpty(), qPrintable(debug.join(QLatin1Char('\n'))));
    QVERIFY2(!output.contains("oqt dll") || debugLines, output.constData());
}

QTEST_MAIN(TstWindowUse)
#include "tst_windowuse.moc"
