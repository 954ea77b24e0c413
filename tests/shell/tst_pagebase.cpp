/*
 * Checks what the settings page base class does for its subclasses: the button row, the texts, the
 * layout, the way back and the icon. A recording subclass writes the virtual calls and the signal
 * for going back into one list, so a test can compare both the calls and their order. Buttons are
 * found by their text and have none until updateLanguage() has run, so tests that use them call it
 * first.
 */
#include "qsettingsslide.h"
#include "testworkdir.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A settings page that records the order in which the base class drives it.
class RecordingPage : public QSettingsSlide
{
    Q_OBJECT
public:
    explicit RecordingPage(QWidget *parent = nullptr)
        : QSettingsSlide(parent)
    {
        // The signal goes into the same list as the overrides. The connection is direct, so the
        // entry is made at the moment of sending and its place among the calls is meaningful.
        connect(this, &QSlide::sendBackToMain, this, [this] { calls << "sendBackToMain"; });
    }
    QStringList calls;

public slots:
    void updateGui() override { calls << "updateGui"; }
    // The argument becomes part of the entry, so a reload with the wrong flag fails the
    // comparison.
    void loadConfig(bool withEmit) override { calls << QStringLiteral("loadConfig(%1)").arg(withEmit ? "true" : "false"); }

private slots:
    void prepareConfig() override { calls << "prepareConfig"; }
    void discardConfig() override { calls << "discardConfig"; }
    void saveConfig() override { calls << "saveConfig"; }
    void restoreDefaultConfig() override { calls << "restoreDefaultConfig"; }
};

// Compares the whole text and returns null if no button has it, as for a page that has not had its
// texts set yet.
QPushButton *buttonWithText(QWidget *page, const QString &text)
{
    for (QPushButton *button : page->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}
} // namespace

class TestPageBase : public QObject
{
    Q_OBJECT
private slots:
    void buttonsDriveThePage_data();
    void buttonsDriveThePage();
    void buttonTextsComeFromUpdateLanguage();
    void contentStaysAboveTheButtonRow_data();
    void contentStaysAboveTheButtonRow();
    void backToMainReloadsTheFile();
    void slideImageOfUnreadableFileIsTransparent_data();
    void slideImageOfUnreadableFileIsTransparent();
};

void TestPageBase::buttonsDriveThePage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");
    // The button only starts prepareConfig(). The base class does not call saveConfig() itself at
    // this point.
    QTest::newRow("save") << "Save" << QStringList{"prepareConfig"};
    QTest::newRow("default stays on the page") << "Default" << QStringList{"restoreDefaultConfig"};
    // The slide back starts before the file is read again.
    QTest::newRow("discard") << "Discard" << QStringList{"sendBackToMain", "loadConfig(false)"};
}

void TestPageBase::buttonsDriveThePage()
{
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    RecordingPage page;
    // Without this the buttons have no text and the lookup below finds none.
    page.updateLanguage();
    QPushButton *pressed = buttonWithText(&page, button);
    QVERIFY2(pressed, qPrintable("no button " + button));
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The full list is compared, so an extra call fails as well as a missing one; for "Default"
    // this also proves that the page is not left.
    QCOMPARE(page.calls, calls);
}

void TestPageBase::buttonTextsComeFromUpdateLanguage()
{
    RecordingPage page;
    for (QPushButton *button : page.findChildren<QPushButton *>())
        QVERIFY2(button->text().isEmpty(), "a button has a text before updateLanguage()");
    page.updateLanguage();
    QPushButton *save = buttonWithText(&page, "Save");
    QPushButton *def = buttonWithText(&page, "Default");
    QPushButton *discard = buttonWithText(&page, "Discard");
    // Checked before the pointers are used, so a missing button ends the test instead of crashing
    // it.
    QVERIFY(save && def && discard);
    QCOMPARE(save->toolTip(), QString("Save settings persistent"));
    QCOMPARE(save->statusTip(), save->toolTip());
    QCOMPARE(def->toolTip(), QString("Reset the settings to default values"));
    QCOMPARE(def->statusTip(), def->toolTip());
    QCOMPARE(discard->toolTip(), QString("Discard any changes"));
    QCOMPARE(discard->statusTip(), discard->toolTip());
    QVERIFY2(!save->icon().isNull() && !def->icon().isNull() && !discard->icon().isNull(),
             "button icons missing from the resources");
    // Default, Save, Discard from left to right.
    page.resize(800, 600);
    // The layout places the buttons only once the page is shown, so their positions are read after
    // that.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(def->x() < save->x() && save->x() < discard->x());
}

void TestPageBase::contentStaysAboveTheButtonRow_data()
{
    QTest::addColumn<int>("stretch");
    QTest::newRow("stretch 0") << 0;
    QTest::newRow("stretch 1") << 1;
    QTest::newRow("stretch 10") << 10;
}

void TestPageBase::contentStaysAboveTheButtonRow()
{
    QFETCH(int, stretch);
    RecordingPage page;
    page.updateLanguage();
    auto *content = new QVBoxLayout;
    auto *label = new QLabel("content");
    content->addWidget(label);
    // The layout and its label go to the page here. The rows vary the stretch because it decides
    // how the height is shared between content and buttons.
    page.setLayout(content, stretch);
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QPushButton *save = buttonWithText(&page, "Save");
    // Label and button may sit in different parent widgets, so both edges are converted to page
    // coordinates before they are compared.
    const int labelBottom = label->mapTo(&page, QPoint(0, label->height())).y();
    const int buttonTop = save->mapTo(&page, QPoint(0, 0)).y();
    QVERIFY2(labelBottom <= buttonTop, "content below the button row");
    // The icon column stays at the left of the content.
    auto *icon = page.findChild<QWidget *>("iconWidget");
    QVERIFY(icon);
    QVERIFY(icon->mapTo(&page, QPoint(icon->width(), 0)).x() <= label->mapTo(&page, QPoint(0, 0)).x());
}

void TestPageBase::backToMainReloadsTheFile()
{
    RecordingPage page;
    QSignalSpy back(&page, &QSlide::sendBackToMain);
    page.backToMain();
    // Called directly, it only reads the file again. The Discard button sends the signal as well,
    // so sending it here too would ask for the way back twice.
    QCOMPARE(page.calls, QStringList{"loadConfig(false)"});
    QCOMPARE(back.count(), 0);
}

void TestPageBase::slideImageOfUnreadableFileIsTransparent_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << "no-such-picture.svg";
    // A valid picture in the wrong format, so the file exists and can be opened but not be read as
    // SVG.
    QTest::newRow("PNG instead of SVG") << "picture.png";
    QTest::newRow("garbage") << "garbage.svg";
}

void TestPageBase::slideImageOfUnreadableFileIsTransparent()
{
    QFETCH(QString, path);
    TestWorkDir work;
    QVERIFY(work.isValid());
    QImage png(8, 8, QImage::Format_ARGB32);
    png.fill(Qt::red);
    QVERIFY(png.save(work.filePath("picture.png")));
    // The markup breaks off inside a tag, so it looks like SVG at the start but does not parse.
    QVERIFY(work.writeFile("garbage.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"));

    RecordingPage page;
    page.setSlideImage(work.filePath(path));
    auto *icon = page.findChild<QWidget *>("iconWidget");
    auto *label = icon->findChild<QLabel *>();
    QVERIFY(label);
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    // The label gets an image of full size even when nothing could be drawn, so the icon column
    // keeps its width.
    QCOMPARE(shown.size(), QSize(64, 64));
    // Each pixel is checked, because a new pixmap has undefined content until it is filled;
    // skipping the fill could leave stray pixels anywhere.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(qAlpha(shown.pixel(x, y)) == 0, "icon of an unreadable file is not transparent");

    // The counter-check: the same label must show something for a readable icon, or a page that
    // never draws would pass the loop above. It also shows that a failed load does not block the
    // next one.
    page.setSlideImage(":/Pictures/back");
    const QImage back = label->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(back.size(), QSize(64, 64));
    QVERIFY2(qAlpha(back.pixel(32, 32)) > 0, "the back icon renders empty");
}

// Both classes with Q_OBJECT in this .cpp file get their meta-object code from the .moc include
// below.
QTEST_MAIN(TestPageBase)
#include "tst_pagebase.moc"
