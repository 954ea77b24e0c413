/*
 * Drives the plot export page through its own widgets and checks what comes out: the image file,
 * the message boxes and the stored settings. Most tests build an ExportFixture, set the path and
 * options, click save, then look at the file in the work folder and at sendBackToMain, which is
 * expected once after a finished export and not at all after a refused one. A ModalAnswer is
 * created before a click that may raise a message box, because the click doesn't return while the
 * box is open. Files in the work folder outlive a test, so leftovers are removed where they would
 * change the result.
 */
#include "msaveplotgui.h"
#include "plotfixture.h"
#include "testworkdir.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// A page holding the live plot's save copy and the frequency plot, wired as
// the main window wires them.
struct ExportFixture
{
    PlotFixture plot{3, 1};
    // Declared before page so that it is destroyed after it. The page is built on this window as
    // its parent, and a window that went first would delete a page the unique_ptr still owns.
    QWidget window;
    std::unique_ptr<MSavePlotGui> page;

    ExportFixture()
    {
        page = std::make_unique<MSavePlotGui>(&window);
        page->appendPlot(QStringLiteral("DataPlot"), plot.plot->getDataPlot());
        page->appendPlot(QStringLiteral("FFT"), plot.plot->getFftPlot());
        // The page asks for fresh graphs through updatePlots, and the plot answers by filling the
        // data plot handed over above. The export test counts on this when it finds 30 points
        // there.
        QObject::connect(page.get(), &MSavePlotGui::updatePlots, plot.plot.get(), &CCustomPlot::updateDataPlot);
        plot.live()->resize(640, 400);
        plot.plot->clearPlot();
        for (int k = 0; k < 30; ++k)
            plot.plot->replot(sample(100 * k, {float(k), 2, 3, 20}));
    }
};

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Compares the eight signature bytes only, so the content has to be decoded separately. Empty
// input gives false.
bool isPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n");
}

} // namespace

class TstMSavePlotGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void exportsPngWhateverTheName_data();
    void exportsPngWhateverTheName();
    void openBoxOpensTheImage();
    void emptyPathIsReported();
    void existingFileNeedsConsent();
    void failedRenderIsReported();
    void noPlotIsReported();
    void settingsRoundTrip_data();
    void settingsRoundTrip();

private:
    // One folder for the whole run. The settings file lies in it too, beside the exported images.
    TestWorkDir m_work;
};

void TstMSavePlotGui::initTestCase()
{
    QVERIFY(m_work.isValid());
}

void TstMSavePlotGui::init()
{
    // Runs before each test and each data row. A page stores its path when it is destroyed, so
    // without this emptyPathIsReported could start with the path of an earlier test.
    QFile::remove(m_work.filePath("ConfigFile.ini"));
}

void TstMSavePlotGui::exportsPngWhateverTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("originalSize");
    QTest::addColumn<QSize>("size");
    QTest::newRow("png, plot size") << "plot.png" << true << QSize(640, 400);
    QTest::newRow("png, 800 x 600") << "plot.png" << false << QSize(800, 600);
    // The suffix must not choose the format: the bytes are checked for PNG under a .jpg name as
    // well.
    QTest::newRow("jpg still PNG") << "plot.jpg" << false << QSize(300, 200);
}

void TstMSavePlotGui::exportsPngWhateverTheName()
{
    QFETCH(QString, name);
    QFETCH(bool, originalSize);
    QFETCH(QSize, size);
    // Two rows write plot.png. A file left by the first would raise the "File exists" question in
    // the second and break the count of 0 message boxes.
    QFile::remove(m_work.filePath(name));
    ExportFixture f;
    QSignalSpy back(f.page.get(), &QSlide::sendBackToMain);
    f.page->pathField()->setText(m_work.filePath(name));
    f.page->sizeBox()->setChecked(originalSize);
    // The window is never shown, so isVisible() would be false in either case. isVisibleTo() tells
    // whether the row itself is hidden.
    QCOMPARE(f.page->widthField()->isVisibleTo(f.page.get()), !originalSize);
    f.page->widthField()->setValue(size.width());
    f.page->heightField()->setValue(size.height());
    ModalAnswer answer;
    f.page->saveButton()->click();
    QCOMPARE(answer.count, 0);
    QCOMPARE(back.count(), 1);

    const QByteArray bytes = m_work.readFile(name);
    QVERIFY(isPng(bytes));
    QImage image;
    QVERIFY(image.loadFromData(bytes));
    QCOMPARE(image.size(), size);
    // the save copy holds the live graphs
    QCOMPARE(f.plot.plot->getDataPlot()->graph(0)->data()->size(), 30);
    // the plot is drawn, not a blank image
    QSet<QRgb> colours;
    // Every seventh pixel is enough: a 640 x 400 image gives 92 x 58 probes. A blank image would
    // yield a single colour.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 2);
}

void TstMSavePlotGui::openBoxOpensTheImage()
{
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    ExportFixture f;
    QSignalSpy back(f.page.get(), &QSlide::sendBackToMain);
    QFile::remove(m_work.filePath("open.png"));
    f.page->pathField()->setText(m_work.filePath("open.png"));
    f.page->openBox()->setChecked(true);
    f.page->saveButton()->click();
    // Taken off before the comparisons, since a failing QCOMPARE leaves the function at once and
    // would skip this call.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(m_work.filePath("open.png"))});
    QCOMPARE(back.count(), 1);
}

void TstMSavePlotGui::emptyPathIsReported()
{
    ExportFixture f;
    QSignalSpy back(f.page.get(), &QSlide::sendBackToMain);
    ModalAnswer answer;
    f.page->saveButton()->click();
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.title, QStringLiteral("Couldn't save"));
    QCOMPARE(answer.text, QStringLiteral("You haven't chosen a file path!"));
    QCOMPARE(back.count(), 0);
}

void TstMSavePlotGui::existingFileNeedsConsent()
{
    QVERIFY(m_work.writeFile("old.png", "keep me"));
    ExportFixture f;
    QSignalSpy back(f.page.get(), &QSlide::sendBackToMain);
    f.page->pathField()->setText(m_work.filePath("old.png"));
    {
        // Lives in this block only. Still waiting at the second save, it could close the question
        // before the timer below presses Yes.
        ModalAnswer answer; // closing the question is a No
        f.page->saveButton()->click();
        QCOMPARE(answer.count, 1);
        QCOMPARE(answer.title, QStringLiteral("File exists"));
    }
    QCOMPARE(m_work.readFile("old.png"), QByteArray("keep me"));
    QCOMPARE(back.count(), 0);

    QTimer yes;
    // The second click blocks inside the question's own event loop, so the answer has to come from
    // a timer. It repeats every 20 ms and does nothing until a message box is the active modal
    // widget.
    connect(&yes, &QTimer::timeout, this, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    yes.start(20);
    f.page->saveButton()->click();
    QVERIFY(isPng(m_work.readFile("old.png")));
    QCOMPARE(back.count(), 1);
}

void TstMSavePlotGui::failedRenderIsReported()
{
    ExportFixture f;
    QSignalSpy back(f.page.get(), &QSlide::sendBackToMain);
    // The parent folders don't exist, so the path is accepted but writing the image fails.
    f.page->pathField()->setText(m_work.filePath("no/such/folder/plot.png"));
    ModalAnswer answer;
    f.page->saveButton()->click();
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.title, QStringLiteral("Couldn't save"));
    QCOMPARE(answer.text, QStringLiteral("The plot image couldn't be saved!"));
    QCOMPARE(back.count(), 0);
}

void TstMSavePlotGui::noPlotIsReported()
{
    QWidget window;
    MSavePlotGui page(&window);
    page.pathField()->setText(m_work.filePath("none.png"));
    ModalAnswer answer;
    page.saveButton()->click();
    QCOMPARE(answer.count, 1);
    QCOMPARE(answer.text, QStringLiteral("The plot image couldn't be saved!"));
    QVERIFY(!QFile::exists(m_work.filePath("none.png")));
}

void TstMSavePlotGui::settingsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("sizeRows");
    QTest::addColumn<int>("width");
    QTest::newRow("not original size") << QByteArray("[SavePlot]\nplotOriginalSize=false\nplotWidth=800\n") << true
                                       << 800;
    // Stored widths are forced into the field's range: 0 becomes 100 and 7000 becomes 5000.
    // Without a plotOriginalSize key the size rows stay hidden.
    QTest::newRow("width 0") << QByteArray("[SavePlot]\nplotWidth=0\n") << false << 100;
    QTest::newRow("width 7000") << QByteArray("[SavePlot]\nplotWidth=7000\n") << false << 5000;
    QTest::newRow("no file") << QByteArray() << false << 100;
}

void TstMSavePlotGui::settingsRoundTrip()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, sizeRows);
    QFETCH(int, width);
    // GuiSize stands before the first section, so QSettings reads it without a group name. With
    // nothing stored no file is written, and the page starts from its defaults.
    if (!stored.isEmpty())
        QVERIFY(m_work.writeFile("ConfigFile.ini", "GuiSize=30\n" + stored));
    {
        QWidget window;
        MSavePlotGui page(&window);
        QCOMPARE(page.windowTitle(), QStringLiteral("Save Plot"));
        QCOMPARE(page.widthField()->isVisibleTo(&page), sizeRows);
        QCOMPARE(page.widthField()->value(), width);
        QVERIFY(page.sizeBox()->isChecked() != sizeRows);
        page.pathField()->setText(QStringLiteral("/tmp/x.png"));
        page.openBox()->setChecked(true);
    }
    // written when the page goes; other keys of the file stay
    QSettings file(m_work.filePath("ConfigFile.ini"), QSettings::IniFormat);
    QCOMPARE(file.value("SavePlot/plotPath").toString(), QStringLiteral("/tmp/x.png"));
    QCOMPARE(file.value("SavePlot/openPlot").toBool(), true);
    // The corrected width is what gets stored, so a 0 in the file has become 100 after one round.
    QCOMPARE(file.value("SavePlot/plotWidth").toInt(), width);
    QCOMPARE(file.value("SavePlot/plotOriginalSize").toBool(), !sizeRows);
    if (!stored.isEmpty())
        QCOMPARE(file.value("GuiSize").toInt(), 30);
}

QTEST_MAIN(TstMSavePlotGui)
#include "tst_msaveplotgui.moc"
