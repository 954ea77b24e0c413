/*
 * Reads the resources compiled into the program through their ":/" paths and checks their content,
 * not just their presence: pictures, flags, translation catalogues, the digit font and the style
 * sheets. Tables list the paths and what to expect, and the matching slots open one path per row.
 * A renamed or dropped resource therefore fails under its own row name.
 */
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTest>
#include <QTranslator>

class TestShellResources : public QObject
{
    Q_OBJECT
private slots:
    void picturesAreThere_data();
    void picturesAreThere();
    void germanFlagIsBlackRedGold();
    void catalogueLoads_data();
    void catalogueLoads();
    void digitFontLoads();
    void styleSheetsAreLatin1Text_data();
    void styleSheetsAreLatin1Text();
};

void TestShellResources::picturesAreThere_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("svg");
    // The paths carry no file suffix, so the test has to judge the type from the content, and the
    // svg column says which check applies.
    for (const char *icon : {"store", "default", "cancel", "accept", "back", "globe", "plots", "values"})
        QTest::newRow(icon) << QStringLiteral(":/Pictures/") + icon << true;
    QTest::newRow("splash") << ":/Pictures/splash" << false;
    QTest::newRow("splash-5KLV") << ":/Pictures/splash-5KLV" << false;
    for (const char *picture : {"arrow_up", "arrow_down", "arrow_left", "arrow_right", "accept"})
        QTest::newRow(picture) << QStringLiteral(":/m_applicationstyle/") + picture << true;
    QTest::newRow("menubar2") << ":/m_applicationstyle/menubar2" << false;
    for (const char *flag : {"English-GB", "English-US", "French", "German", "Spanish"})
        QTest::newRow(flag) << QStringLiteral(":/m_languagegui/") + flag << false;
}

void TestShellResources::picturesAreThere()
{
    QFETCH(QString, path);
    QFETCH(bool, svg);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is missing"));
    if (svg) {
        // The match is on the first bytes: an XML declaration or a comment ahead of the tag fails
        // here, even though the renderer would accept the file.
        QVERIFY2(file.readAll().startsWith("<svg xmlns="), "an icon must start with <svg xmlns=");
        QVERIFY(QSvgRenderer(path).isValid());
    } else {
        QImageReader reader(path);
        // With no suffix to go by, the format is detected from the data, so a picture in another
        // format under this path is caught before it is decoded.
        QCOMPARE(reader.format(), QByteArray("png"));
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
    }
}

void TestShellResources::germanFlagIsBlackRedGold()
{
    const QImage flag(QStringLiteral(":/m_languagegui/German"));
    QVERIFY(!flag.isNull());
    // Samples the middle column at the centre of each stripe: for a height of 60 these are rows
    // 10, 30 and 50, well away from the stripe borders.
    const int x = flag.width() / 2;
    const QColor top = flag.pixelColor(x, flag.height() / 6);
    const QColor middle = flag.pixelColor(x, flag.height() / 2);
    // The multiplication must come first: 5 / 6 on its own is 0 in integer arithmetic and would
    // sample the top row.
    const QColor bottom = flag.pixelColor(x, flag.height() * 5 / 6);
    // The limits are ranges, so slightly different shades pass, while swapped stripes fail; the
    // message names the colour that was found.
    QVERIFY2(top.lightness() < 40, qPrintable(top.name()));
    QVERIFY2(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));
    QVERIFY2(bottom.red() > 200 && bottom.green() > 160 && bottom.blue() < 60, qPrintable(bottom.name()));
}

void TestShellResources::catalogueLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation");
    QTest::newRow("program, German") << ":/lang/German" << "QSettingsSlide" << "Discard" << "Verwerfen";
    // An empty translation marks the catalogue of the source language, which takes the other path
    // in the test.
    QTest::newRow("program, English") << ":/lang/English-GB" << "QSettingsSlide" << "Discard" << "";
    QTest::newRow("Qt's own, German") << ":/m_languagehandler/German" << "QPlatformTheme" << "Cancel"
                                      << "Abbrechen";
}

void TestShellResources::catalogueLoads()
{
    QFETCH(QString, path);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QVERIFY2(QFile::exists(path), qPrintable(path + " is missing"));
    QTranslator translator;
    // Such a catalogue may fail to load or may load without entries; both are accepted, and there
    // is nothing to translate afterwards.
    if (translation.isEmpty()) {
        // The source language's catalogue holds no texts.
        QVERIFY(!translator.load(path) || translator.isEmpty());
        return;
    }
    QVERIFY(translator.load(path));
    // A text missing from the catalogue comes back as a null string, so the comparison fails
    // instead of falling back to the source text.
    QCOMPARE(translator.translate(qPrintable(context), qPrintable(source)), translation);
}

void TestShellResources::digitFontLoads()
{
    // Returns -1 when the data is not a usable font.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Fonts/Digit.ttf"));
    QVERIFY2(id >= 0, "the digit font cannot be loaded");
    QVERIFY(!QFontDatabase::applicationFontFamilies(id).isEmpty());
}

void TestShellResources::styleSheetsAreLatin1Text_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("nostyle") << ":/m_applicationstyle/nostyle";
    QTest::newRow("style_tablet") << ":/m_applicationstyle/style_tablet";
    QTest::newRow("style_x86x64") << ":/m_applicationstyle/style_x86x64";
}

void TestShellResources::styleSheetsAreLatin1Text()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Without this check an empty file would pass, as the loop below would have no byte to look
    // at.
    QVERIFY(!text.isEmpty());
    // Plain char may be signed: the byte 0xE4 would then be -28 and pass as smaller than 0x80,
    // hence the cast. Pure ASCII reads the same as Latin-1 and as UTF-8.
    for (char c : text)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, "a style sheet holds a byte outside ASCII");
}

QTEST_MAIN(TestShellResources)
#include "tst_shellresources.moc"
