/*
 * Tests the about page from outside, by finding its child labels by object name and reading what
 * they show after the page's setters ran. One group of tests covers texts, logos and the picture;
 * the other covers geometry, because the content widget is not managed by the page's layout and
 * has to be given the page's size by the page itself. Renaming a label in the page breaks the
 * lookup here.
 */
#include "maboutgui.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {
QLabel *label(MAboutGui &page, const char *name)
{
    auto *found = page.findChild<QLabel *>(QLatin1String(name));
    // QVERIFY returns without a value when it fails, so it can't be used in a function that
    // returns a pointer. qFatal ends the whole test program instead, which spares callers a null
    // check.
    if (!found)
        qFatal("about page has no %s", name);
    return found;
}

// The content widget is reached through a label known to be its direct child. Nesting that label
// deeper in the page would make this return the wrong widget.
QWidget *content(MAboutGui &page)
{
    return label(page, "applicationName")->parentWidget();
}
} // namespace

class TestAboutPage : public QObject
{
    Q_OBJECT
private slots:
    void emptyUntilFilled();
    void firmwareText_data();
    void firmwareText();
    void textsAreShownAsGiven();
    void logoLinks();
    void pictureFitsContent();
    void contentFollowsPageSize_data();
    void contentFollowsPageSize();
    void backToMainChangesNothing();
};

void TestAboutPage::emptyUntilFilled()
{
    MAboutGui page(nullptr);
    QCOMPARE(page.windowTitle(), QStringLiteral("About"));
    for (const char *name : {"applicationName", "versionNumber", "firmwareVersion", "contactQuenlo", "contactPradix",
                             "contactTovarn", "notice"})
        QVERIFY2(label(page, name)->text().isEmpty(), name);
    QVERIFY(label(page, "aboutPicture")->pixmap(Qt::ReturnByValue).isNull());
    // A negative index means the layout does not hold the widget. The size tests below rest on
    // this.
    QVERIFY2(content(page)->parentWidget() == &page && page.layout()->indexOf(content(page)) < 0,
             "the content is a child of the page, outside its layout");
}

// The lower case "fw" is removed wherever it occurs, not just at the start: "2.0fw1" loses its
// middle and becomes "2.01". "FW2" stays whole because the search heeds case.
void TestAboutPage::firmwareText_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fw prefix removed") << "fw2.0.1" << "Firmware: 2.0.1";
    QTest::newRow("upper case kept") << "FW2" << "Firmware: FW2";
    QTest::newRow("every occurrence removed") << "fwfw3" << "Firmware: 3";
    QTest::newRow("inside the text") << "2.0fw1" << "Firmware: 2.01";
    QTest::newRow("empty reply") << "" << "Firmware: ";
    QTest::newRow("markup from the device") << "<b>fw1</b>" << "Firmware: <b>1</b>";
}

void TestAboutPage::firmwareText()
{
    QFETCH(QString, reported);
    QFETCH(QString, shown);
    MAboutGui page(nullptr);
    // A first value is set so that the comparison also proves that a second call replaces the text
    // instead of adding to it.
    page.setFirmwareVersion(QStringLiteral("fw9"));
    page.setFirmwareVersion(reported);
    QCOMPARE(label(page, "firmwareVersion")->text(), shown);
    QCOMPARE(label(page, "firmwareVersion")->textFormat(), Qt::PlainText);
}

void TestAboutPage::textsAreShownAsGiven()
{
    MAboutGui page(nullptr);
    page.setVersionNumber(QStringLiteral("0.1.6.21"));
    // Markup and the trailing line break must both come through unchanged, so the setter may
    // neither strip nor trim.
    page.setApplicationName(QStringLiteral("<img src='x'>Orvex\n"));
    page.setContactDetails(QStringLiteral("Quenlo\nPhone: +00 1"), QStringLiteral("Pradix"), QStringLiteral("Tovarn"));
    page.setCopyright(QStringLiteral("(c) Quenlo"));
    QCOMPARE(label(page, "versionNumber")->text(), QStringLiteral("Version: 0.1.6.21"));
    QCOMPARE(label(page, "applicationName")->text(), QStringLiteral("<img src='x'>Orvex\n"));
    QCOMPARE(label(page, "contactQuenlo")->text(), QStringLiteral("Quenlo\nPhone: +00 1"));
    QCOMPARE(label(page, "contactPradix")->text(), QStringLiteral("Pradix"));
    QCOMPARE(label(page, "contactTovarn")->text(), QStringLiteral("Tovarn"));
    QCOMPARE(label(page, "notice")->text(), QStringLiteral("(c) Quenlo"));
    for (const char *name : {"applicationName", "versionNumber", "contactQuenlo", "notice"})
        QVERIFY2(label(page, name)->textFormat() == Qt::PlainText, name);
}

void TestAboutPage::logoLinks()
{
    MAboutGui page(nullptr);
    const QList<QLabel *> logos = page.findChildren<QLabel *>(QStringLiteral("companyLogo"));
    QCOMPARE(logos.size(), 3);
    QStringList firms;
    // Captures 1 to 4 are the link target, the firm in its host name, the resource path of the
    // picture and the picture's name. Comparing 2 with 4 catches a logo that links to another
    // firm.
    const QRegularExpression anchor(QStringLiteral("^<a href='(https://(\\w+)\\.example/)'><img src='(:/logos/(\\w+))'></a>$"));
    for (QLabel *logo : logos) {
        const QRegularExpressionMatch m = anchor.match(logo->text());
        QVERIFY2(m.hasMatch(), qPrintable(logo->text()));
        QCOMPARE(m.captured(2), m.captured(4));
        // The path starts with ":/", so this looks into the resources built into the program, not
        // on disk. A mistyped name would otherwise just show a broken picture.
        QVERIFY2(QFile::exists(m.captured(3)), qPrintable(m.captured(3)));
        QVERIFY(logo->openExternalLinks());
        QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(logo->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(logo->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY2(logo->statusTip().contains(m.captured(1)), qPrintable(logo->statusTip()));
        QCOMPARE(logo->toolTip(), logo->statusTip());
        firms << m.captured(2);
    }
    // findChildren order is not part of the check, so the names are sorted first. With exactly
    // three logos, the comparison also rules out a firm shown twice.
    firms.sort();
    QCOMPARE(firms, (QStringList{QStringLiteral("pradix"), QStringLiteral("quenlo"), QStringLiteral("tovarn")}));
}

void TestAboutPage::pictureFitsContent()
{
    MAboutGui page(nullptr);
    // The page is not shown in this test, and Qt holds back the resize event of a hidden widget
    // until it is shown. The content must therefore reach 1000 by 700 without that event.
    page.resize(1000, 700);
    page.setAboutImage(QStringLiteral(":/Pictures/aboutImage"));
    QLabel *picture = label(page, "aboutPicture");
    QVERIFY(!picture->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(picture->size(), QSize(120, 120));
    QCOMPARE(picture->alignment(), Qt::AlignCenter);
    QCOMPARE(content(page)->size(), QSize(1000, 700));
    // An unknown picture has to clear the label; keeping the earlier image would fail here.
    page.setAboutImage(QStringLiteral(":/Pictures/no-such-picture"));
    QVERIFY(picture->pixmap(Qt::ReturnByValue).isNull());
}

void TestAboutPage::contentFollowsPageSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("window size") << QSize(1300, 760);
    QTest::newRow("smaller than the content wants") << QSize(300, 200);
    QTest::newRow("large") << QSize(2400, 1500);
}

void TestAboutPage::contentFollowsPageSize()
{
    QFETCH(QSize, size);
    QWidget window;
    // The page is a child of the window, so the window system does not limit its size, and sizes
    // larger than the screen are possible. The window also deletes it.
    auto *page = new MAboutGui(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->resize(size);
    // Retries while events are processed, as the content may follow the page a little later.
    QTRY_COMPARE(content(*page)->size(), size);
    page->hide();
    // Resized while hidden, for example from 1300 by 760 to 1310 by 770. showAbout() has to bring
    // the content up to date before it returns, which is why the comparison below does not wait.
    page->resize(size + QSize(10, 10));
    page->showAbout();
    QVERIFY(page->isVisible());
    QCOMPARE(content(*page)->size(), size + QSize(10, 10));
}

void TestAboutPage::backToMainChangesNothing()
{
    MAboutGui page(nullptr);
    page.setFirmwareVersion(QStringLiteral("fw1.2"));
    page.show();
    // The spy records signals from its creation on, so it has to exist before backToMain() is
    // called. On this page the call emits nothing and leaves page and texts as they were.
    QSignalSpy back(&page, &QSlide::sendBackToMain);
    page.backToMain();
    QVERIFY(back.isEmpty());
    QVERIFY(page.isVisible());
    QCOMPARE(label(page, "firmwareVersion")->text(), QStringLiteral("Firmware: 1.2"));
}

// Widgets need a QApplication, which this macro creates, so a Qt platform plugin has to be
// available when the tests run.
QTEST_MAIN(TestAboutPage)
#include "tst_maboutgui.moc"
