/*
 * Checks the workbook records at byte level, from a record's fields to its bytes and, for several
 * types, back again. Small helpers turn a record or a vector into a QByteArray, which is compared
 * with hex text or cut into the lengths of its pieces. Three rules run through the tests: the size
 * a record announces equals what it writes, a piece carries at most 8224 bytes of data with the
 * rest in CONTINUE records, and reading stops at the end of the bytes given. Tests with a _data
 * method run once per row of its table.
 */
#include "bookmodel.h"
#include "bytes.h"
#include "cellblock.h"
#include "record.h"
#include "rk.h"
#include "workbook.h"
#include "worksheet.h"

#include <QtTest>

#include <vector>

using namespace BiffXl;

// Shared strings as (characters, 16-bit).
using Strings = QList<QPair<int, bool>>;
// Lets QTest store the list in a table column and fetch it again. The alias is needed because the
// macro would take the comma inside the pair type as the start of a second argument.
Q_DECLARE_METATYPE(Strings)

namespace {

// The spaces just group the bytes for the eye, and adjacent literals join into one text before the
// conversion.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

// Allocates exactly what recordSize() announces before write() fills it, so a size that is too
// small would let the write run past the buffer. The result is cut to the count write() returns.
// Tests that compare its length with recordSize() therefore notice a write that is shorter than
// announced.
QByteArray written(Record &r)
{
    std::vector<uint8_t> out(r.recordSize());
    const uint32_t n = r.write(out.data());
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(n));
}

// Copies the whole vector, including bytes a shorter write left untouched. Callers with a larger
// buffer take left(n) of the result.
QByteArray bytesOf(const std::vector<uint8_t> &v) { return QByteArray(reinterpret_cast<const char *>(v.data()), int(v.size())); }

// The pieces of a written record: the lengths of the record and its CONTINUEs.
QList<int> pieceLengths(const QByteArray &bytes)
{
    QList<int> lengths;
    // Walks from header to header: two bytes of code, two of length, then the data. The code is
    // not looked at, and fewer than four bytes at the end are ignored. A record of 8225 data bytes
    // fills 8233 bytes and gives 8224 and 1.
    for (int pos = 0; pos + 4 <= bytes.size();) {
        const int n = getU16(reinterpret_cast<const uint8_t *>(bytes.constData()) + pos + 2);
        lengths << n;
        pos += 4 + n;
    }
    return lengths;
}

// Builds a table whose strings have a given length and width. The counts are set by hand because
// the strings are appended directly to the list; equal strings stay separate entries and are
// counted separately.
Workbook::SharedStringTable tableOf(const Strings &strings)
{
    Workbook::SharedStringTable sst;
    for (const auto &s : strings) {
        XLUnicodeRichExtendedString text;
        // U+0416 does not fit in one byte, so these strings really need 16 bits per character,
        // while the letter a needs 8.
        if (s.second)
            text = std::u16string(size_t(s.first), u'\u0416');
        else
            text = std::string(size_t(s.first), 'a');
        sst.strings_.push_back(text);
    }
    sst.unique_ = sst.total_ = uint32_t(strings.size());
    return sst;
}

} // namespace

class TstBiffRecords : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecords_data();
    void defaultRecords();
    void cellRecords();
    void recordSplitting_data();
    void recordSplitting();
    void continuedRecordRoundTrip();
    void stringEncodings();
    void rkNumbers_data();
    void rkNumbers();
    void sstLayout_data();
    void sstLayout();
    void sstRoundTrip_data();
    void sstRoundTrip();
    void blankGlobalsSize();
    void truncatedRecordsStayInBounds();
    void longFormatAndStyleStrings();
};

// The records are written while the table is filled, and the test itself just compares. Fields not
// set here keep their constructor values, so a changed default shows up as a differing byte.
void TstBiffRecords::defaultRecords_data()
{
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QByteArray>("expected");
    BOF bof;
    QTest::newRow("BOF") << written(bof) << hex("09 08 10 00 00 06 05 00 A0 19 CD 07 C9 C0 00 00 06 03 00 00");
    Workbook::Window1 w1;
    QTest::newRow("WINDOW1") << written(w1)
                             << hex("3D 00 12 00 78 00 78 00 1F 3B 54 24 38 00 00 00 00 00 01 00 58 02");
    Workbook::Font font;
    QTest::newRow("FONT") << written(font)
                          << hex("31 00 1A 00 C8 00 00 00 FF 7F 90 01 00 00 00 00 00 00 05 01"
                                 "41 00 72 00 69 00 61 00 6C 00");
    Workbook::XF xf;
    QTest::newRow("XF") << written(xf)
                        << hex("E0 00 14 00 00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20");
    Workbook::Style style;
    QTest::newRow("STYLE") << written(style) << hex("93 02 04 00 00 80 00 FF");
    Workbook::BoundSheet sheet;
    // Four different bytes make the byte order visible: the position appears as 04 03 02 01.
    sheet.position_ = 0x01020304;
    QTest::newRow("BOUNDSHEET") << written(sheet) << hex("85 00 0E 00 04 03 02 01 00 00 06 00 53 68 65 65 74 31");
    Workbook::SharedStringTable sst;
    QTest::newRow("empty SST") << written(sst) << hex("FC 00 08 00 00 00 00 00 00 00 00 00");
    Worksheet::ColInfo col;
    col.firstColumn_ = col.lastColumn_ = 0;
    // 5000 is 0x1388, found as 88 13 after the two column numbers.
    col.width_ = 5000;
    QTest::newRow("COLINFO") << written(col) << hex("7D 00 0C 00 00 00 00 00 88 13 00 00 00 00 00 00");
    Worksheet::Window2 w2;
    QTest::newRow("WINDOW2") << written(w2)
                             << hex("3E 02 12 00 B6 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00");
    Worksheet::CellTable::RowBlock::Row row;
    row.rowIndex_ = 7;
    row.lastColumnPlus1_ = 5;
    QTest::newRow("ROW") << written(row) << hex("08 02 10 00 07 00 00 00 05 00 FF 00 00 00 00 00 00 01 00 00");
    EofRecord eof;
    QTest::newRow("EOF") << written(eof) << hex("0A 00 00 00");
}

void TstBiffRecords::defaultRecords()
{
    QFETCH(QByteArray, actual);
    QFETCH(QByteArray, expected);
    // Compared as spaced hex text, so that a failure prints readable bytes.
    QCOMPARE(actual.toHex(' '), expected.toHex(' '));
}

void TstBiffRecords::cellRecords()
{
    CellBlock::Number number;
    number.row_ = 2;
    number.column_ = 3;
    number.xfIndex_ = 15;
    number.value_ = 1.5;
    QCOMPARE(written(number), hex("03 02 0E 00 02 00 03 00 0F 00 00 00 00 00 00 00 F8 3F"));
    CellBlock::RK rk;
    rk.column_ = 1;
    // 2.0 needs no scaling: the RK holds the upper half of the double, 0x40000000.
    rk.rk_ = rkFromDouble(2.0);
    QCOMPARE(written(rk), hex("7E 02 0A 00 00 00 01 00 00 00 00 00 00 40"));
    CellBlock::LabelSST label;
    label.row_ = 1;
    label.sstIndex_ = 4;
    QCOMPARE(written(label), hex("FD 00 0A 00 01 00 00 00 00 00 04 00 00 00"));

    CellBlock::MulRK mulrk;
    mulrk.row_ = 5;
    mulrk.column_ = 1;
    mulrk.entries_.assign(3, {0, rkFromInteger(1)});
    mulrk.lastColumn_ = 3;
    const QByteArray m = written(mulrk);
    // Row, first column and last column take 2 bytes each and an entry takes 6, so three entries
    // give 6 + 18 = 24. MULBLANK has the same frame around 2-byte entries: 6 + 20 = 26. The last
    // column stands behind the entries, which is why it is looked for at the end of the bytes.
    QCOMPARE(mulrk.dataSize(), 24u);
    QCOMPARE(m.right(2), hex("03 00"));
    CellBlock::MulBlank mulblank;
    mulblank.xfIndexes_.assign(10, 0);
    mulblank.lastColumn_ = 9;
    QCOMPARE(mulblank.dataSize(), 26u);

    CellBlock::Formula formula;
    // The first two bytes are the length of the three that follow, so the field carries its own
    // count. The record is then 4 bytes of header, 20 fixed bytes and these 5.
    formula.formula_ = {0x03, 0x00, 0x1E, 0x01, 0x00};
    QCOMPARE(formula.recordSize(), 24u + 5u);
    // The text is handed over as 16-bit characters but written with flag 0 and one byte each,
    // since both fit. The STRING record thus takes 4 + 2 + 1 + 2 = 9 bytes behind the FORMULA.
    formula.stringRecord_.setText(u"ab");
    const QByteArray f = written(formula);
    QCOMPARE(f.size(), 29 + 9);
    QCOMPARE(f.right(9), hex("07 02 05 00 02 00 00 61 62"));

    // A FORMULA read back takes its STRING along and writes the same bytes.
    CellBlock holder;
    QCOMPARE(holder.read(reinterpret_cast<const uint8_t *>(f.constData()), uint32_t(f.size())), uint32_t(f.size()));
    QCOMPARE(holder.type(), int32_t(CellBlock::Formula::code));
    std::vector<uint8_t> again(holder.recordSize());
    holder.write(again.data());
    QCOMPARE(bytesOf(again), f);
    CellBlock::Formula *kept = holder.as<CellBlock::Formula>();
    // Asking for the type already held must keep the object, so the pointer fetched before stays
    // the same. A refused code, in contrast, leaves the holder at type -1 and no longer at
    // FORMULA.
    holder.setTypeIfDifferent(CellBlock::Formula::code);
    QCOMPARE(holder.as<CellBlock::Formula>(), kept);
    QVERIFY2(!holder.setType(0x1234), "a holder takes only the eight cell codes");
    QCOMPARE(holder.type(), -1);
}

void TstBiffRecords::recordSplitting_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces");
    // A record without data still writes its header, hence one piece of length 0.
    QTest::newRow("empty") << 0 << QList<int>{0};
    QTest::newRow("one piece") << 8224 << QList<int>{8224};
    QTest::newRow("one byte over") << 8225 << QList<int>{8224, 1};
    QTest::newRow("two full pieces") << 16448 << QList<int>{8224, 8224};
}

void TstBiffRecords::recordSplitting()
{
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);
    Record r;
    r.code_ = 0x00BD;
    r.data_.assign(size_t(size), 0x5A);
    r.dataSize_ = uint32_t(size);
    // Sized from the expected pieces, 4 header bytes for each, so the count returned by write() is
    // checked against the table and not against recordSize().
    std::vector<uint8_t> out(size_t(size) + 4 * pieces.size());
    QCOMPARE(r.write(out.data()), uint32_t(out.size()));
    QCOMPARE(pieceLengths(bytesOf(out)), pieces);
}

void TstBiffRecords::continuedRecordRoundTrip()
{
    QByteArray stream = hex("34 12 03 00 01 02 03");
    stream += hex("3C 00 0A 00") + QByteArray(10, 'x');
    stream += hex("3C 00 14 00") + QByteArray(20, 'y');
    stream += hex("0A 00 00 00");
    Record r;
    // The read joins the two CONTINUE records to the first and stops before the closing EOF
    // record: 33 data bytes and three headers make 45 of the 49 bytes.
    QCOMPARE(r.read(reinterpret_cast<const uint8_t *>(stream.constData()), uint32_t(stream.size())), 3u + 30 + 12);
    QCOMPARE(r.dataSize_, 33u);
    // Offsets in the joined data at which a CONTINUE began: after 3 bytes, and after 3 + 10.
    // Writing cuts at these places again, although 33 bytes would fit in one piece; without them
    // the original bytes would not come back.
    QCOMPARE(r.continueIndices_, (std::vector<uint32_t>{3, 13}));
    QCOMPARE(written(r), stream.left(45));
}

void TstBiffRecords::stringEncodings()
{
    // The short form has a one-byte count and the other form a two-byte count; a flag byte follows
    // in both. "Sheet1" takes 1 + 1 + 6 = 8 bytes. A string assigned as 16-bit stays 16-bit even
    // if its letters would fit in 8, so "Arial" takes 2 + 10 = 12.
    ShortXLUnicodeString sheet;
    sheet = std::string("Sheet1");
    // The buffer is reused and keeps bytes of earlier strings, so just the part written last is
    // compared.
    std::vector<uint8_t> out(64);
    QCOMPARE(sheet.write(out.data()), 8u);
    QCOMPARE(bytesOf(out).left(8), hex("06 00 53 68 65 65 74 31"));
    ShortXLUnicodeString font;
    font = std::u16string(u"Arial");
    QCOMPARE(font.write(out.data()), 12u);
    QCOMPARE(bytesOf(out).left(2), hex("05 01"));

    XLUnicodeRichExtendedString narrow;
    narrow = std::string("abc");
    QCOMPARE(narrow.write(out.data()), 6u);
    QCOMPARE(bytesOf(out).left(6), hex("03 00 00 61 62 63"));
    XLUnicodeRichExtendedString wide;
    wide = std::u16string(u"abc");
    QCOMPARE(wide.write(out.data()), 9u);
    QCOMPARE(bytesOf(out).left(9), hex("03 00 01 61 00 62 00 63 00"));

    // Runs and phonetic data are skipped on reading.
    const QByteArray rich = hex("02 00 0D 01 00 02 00 00 00 41 00 42 00") + QByteArray(4 + 2, '\0');
    // Flag 0D combines 16-bit characters (1), phonetic data (4) and runs (8). The counts, 1 run
    // and 2 phonetic bytes, come before the text; the 4 + 2 bytes themselves come after it. The
    // read must consume them too, or the next string would start in the wrong place.
    XLUnicodeRichExtendedString read;
    QCOMPARE(read.read(reinterpret_cast<const uint8_t *>(rich.constData()), uint32_t(rich.size())),
             uint32_t(rich.size()));
    QCOMPARE(read.wide_, std::u16string(u"AB"));
    // A count of 32768 or more is an empty string.
    XLUnicodeRichExtendedString huge;
    QCOMPARE(huge.read(reinterpret_cast<const uint8_t *>(hex("00 80 00").constData()), 3), 3u);
    QCOMPARE(huge.characterCount(), 0u);
}

void TstBiffRecords::rkNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("2.0") << 2.0 << hex("00 00 00 40");
    // The lowest bit says that the stored number is a hundred times the value. 1.5 is kept as
    // 150.0, whose upper half 0x4062C000 becomes 0x4062C001, and 0.1 likewise as 10.0.
    QTest::newRow("1.5") << 1.5 << hex("01 C0 62 40");
    QTest::newRow("0.1") << 0.1 << hex("01 00 24 40");
    QTest::newRow("12.34") << 12.34 << hex("01 48 93 40");
}

void TstBiffRecords::rkNumbers()
{
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    uint8_t out[4];
    putU32(out, rkFromDouble(value));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), bytes);
    const RkValue decoded = decodeRk(rkFromDouble(value));
    // QCOMPARE allows doubles a tiny relative difference, which covers rounding in the division by
    // 100.
    QCOMPARE(decoded.number, value);

    // An integer is shifted left by two and marked with bit 1: 7 * 4 + 2 = 30 = 0x1E.
    putU32(out, rkFromInteger(7));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), 4), hex("1E 00 00 00"));
    QVERIFY(fitsRk(12.34));
    QVERIFY(fitsRk(3.0));
    QVERIFY(!fitsRk(12.345));
    QVERIFY2(!fitsRk(qInf()) && !fitsRk(qQNaN()) && !fitsRk(1e300), "non-finite or huge values never fit");
    // Neither 0.123 nor 12.3 ends within the bits an RK keeps. 12345678.9 times 100 is 1234567890,
    // beyond the signed 30-bit limit of 536870911 and too long for the shortened double.
    QVERIFY2(!rkRepresents(0.123) && !rkRepresents(12345678.9), "these need a NUMBER");
    QVERIFY(rkRepresents(0.25) && rkRepresents(1.5));
    // Setting the lowest bit by hand makes the integer a count of hundredths. 1234 becomes the
    // fraction 12.34, while 1200 divides evenly and is reported as the integer 12.
    const RkValue fraction = decodeRk(rkFromInteger(1234) | 1u);
    QVERIFY(!fraction.isInteger);
    QCOMPARE(fraction.number, 12.34);
    const RkValue whole = decodeRk(rkFromInteger(1200) | 1u);
    QVERIFY(whole.isInteger);
    QCOMPARE(whole.integer, 12);
}

void TstBiffRecords::sstLayout_data()
{
    // Strings as (characters, 16-bit); the expected piece lengths of the SST
    // record and its CONTINUE records; the first byte of each CONTINUE.
    QTest::addColumn<Strings>("strings");
    QTest::addColumn<QList<int>>("pieces");
    // This byte tells the two kinds of break apart. Behind a cut string the piece opens with a
    // flag byte, 0 for 8-bit or 1 for 16-bit; otherwise it opens with the low byte of the next
    // string's count, such as 8221 & 0xFF = 29.
    QTest::addColumn<QList<int>>("continueFirstBytes");

    // The table starts with 8 bytes of counts, and a string adds 3 bytes before its characters: 3
    // + 100 and 3 + 2 * 50 both give 103.
    QTest::newRow("fits one record") << Strings{{100, false}, {50, true}} << QList<int>{8 + 103 + 103}
                                     << QList<int>{};
    // 8 + 8213 = 8221 bytes used: 3 left, too few to cut into.
    QTest::newRow("room of 3: next string opens a piece")
        << Strings{{8210, false}, {20, false}} << QList<int>{8221, 23} << QList<int>{20};
    // 8 + 8203 = 8211: 13 bytes of room, the string is cut at 8224.
    QTest::newRow("8-bit string cut at the boundary")
        << Strings{{8200, false}, {30, false}} << QList<int>{8224, 1 + 20} << QList<int>{0};
    // 8 + 8202 = 8210: room 14 (even) for a 16-bit string, cut at 8223; the
    // 30 bytes left follow the flag byte.
    QTest::newRow("16-bit string cut one byte early")
        << Strings{{8199, false}, {20, true}} << QList<int>{8223, 1 + 30} << QList<int>{1};
    // A string that ends exactly at a piece's end is not cut.
    QTest::newRow("string ends at the boundary") << Strings{{8213, false}, {5, false}}
                                                 << QList<int>{8224, 8} << QList<int>{5};
    // A string that starts a piece and fills it exactly: its successor opens
    // the next piece with its own count, never after a lone flag byte.
    QTest::newRow("whole piece, next string own count")
        << Strings{{8210, false}, {8221, false}, {4, false}} << QList<int>{8221, 8224, 7}
        << QList<int>{8221 & 0xFF, 4};
    // Cut at 8224, then exactly one full continuation piece: 8223 characters.
    QTest::newRow("long string ends with a full piece")
        << Strings{{10, false}, {8200 + 8223, false}, {2, false}} << QList<int>{8224, 8224, 5}
        << QList<int>{0, 2};
}

void TstBiffRecords::sstLayout()
{
    QFETCH(Strings, strings);
    QFETCH(QList<int>, pieces);
    QFETCH(QList<int>, continueFirstBytes);
    Workbook::SharedStringTable sst = tableOf(strings);
    const uint32_t size = sst.recordSize();
    const QByteArray bytes = written(sst);
    QCOMPARE(uint32_t(bytes.size()), size);
    // This has to come before the loop below, which steps by the expected lengths: on a mismatch
    // the test returns here and does not index past the bytes.
    QCOMPARE(pieceLengths(bytes), pieces);
    QList<int> firsts;
    // Starts at the header of the second piece; its first data byte lies 4 further on.
    for (int pos = 4 + pieces[0], i = 1; i < pieces.size(); pos += 4 + pieces[i], ++i)
        firsts << int(uint8_t(bytes[pos + 4]));
    QCOMPARE(firsts, continueFirstBytes);
}

void TstBiffRecords::sstRoundTrip_data()
{
    QTest::addColumn<Strings>("strings");
    Strings mixed;
    // Gives 400 different lengths from 0 to 499, one of them an empty string, with every third
    // string in 16 bits. Cuts thus fall at many different places.
    for (int i = 0; i < 400; ++i)
        mixed << qMakePair(i * 37 % 500, i % 3 == 0);
    QTest::newRow("many mixed strings") << mixed;
    QTest::newRow("long 8-bit") << Strings{{30000, false}, {7, true}};
    QTest::newRow("long 16-bit") << Strings{{3, false}, {20000, true}, {5, false}};
    QTest::newRow("exact pieces") << Strings{{8210, false}, {8221, false}, {4, false}};
}

void TstBiffRecords::sstRoundTrip()
{
    QFETCH(Strings, strings);
    Workbook::SharedStringTable sst = tableOf(strings);
    const QByteArray bytes = written(sst);
    Workbook::SharedStringTable back;
    QCOMPARE(back.read(reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size())),
             uint32_t(bytes.size()));
    QCOMPARE(back.strings_.size(), sst.strings_.size());
    for (size_t i = 0; i < sst.strings_.size(); ++i) {
        // Both members are compared, so a string that came back with the right text in the other
        // width would also fail.
        QVERIFY2(back.strings_[i].narrow_ == sst.strings_[i].narrow_ && back.strings_[i].wide_ == sst.strings_[i].wide_,
                 qPrintable(QStringLiteral("string %1 differs").arg(i)));
    }
    QCOMPARE(written(back), bytes);
}

void TstBiffRecords::blankGlobalsSize()
{
    BookModel book;
    book.startBlank(1);
    book.buildRecords();
    // The records must be built before they are measured, and the sheet positions follow from that
    // size: the first sheet starts right behind the globals, at 658.
    QCOMPARE(book.globals_.recordSize(), 658u);
    book.assignSheetPositions();
    QCOMPARE(book.globals_.boundSheets_[0].position_, 658u);

    Workbook::Format builtIn;
    builtIn.index_ = 163;
    Workbook::Format own;
    own.index_ = 164;
    // Index 163 adds nothing to the size and 164 adds its full record, so formats below 164 are
    // not written. The write must skip the same ones, as the last check confirms.
    book.globals_.formats_ = {builtIn, own};
    QCOMPARE(book.globals_.recordSize(), 658u + own.recordSize());
    std::vector<uint8_t> out(book.globals_.recordSize());
    QCOMPARE(book.globals_.write(out.data()), uint32_t(out.size()));
}

void TstBiffRecords::truncatedRecordsStayInBounds()
{
    // Each record read from bytes cut short takes only what is there.
    const QByteArray full = hex("FD 00 0A 00 01 00 02 00 03 00 04 00 00 00");
    for (int n = 0; n <= full.size(); ++n) {
        // Holds exactly the first n bytes, from none at all to the complete record, so nothing
        // behind the cut can be read as valid data.
        std::vector<uint8_t> bytes(full.begin(), full.begin() + n);
        CellBlock::LabelSST label;
        const uint32_t consumed = label.read(bytes.data(), uint32_t(bytes.size()));
        QVERIFY(consumed <= uint32_t(n));
    }
    // A MULRK whose last column promises more entries than it holds.
    const QByteArray mulrk = hex("BD 00 0C 00 00 00 00 00 00 00 02 00 00 00 FF 00");
    // The first column is 0 and the last 255, which would mean 256 entries, but the 12 data bytes
    // have room for one.
    CellBlock::MulRK m;
    m.read(reinterpret_cast<const uint8_t *>(mulrk.constData()), uint32_t(mulrk.size()));
    QCOMPARE(m.entries_.size(), size_t(1));
    // An SST that claims far more strings than it holds.
    const QByteArray sst = hex("FC 00 0B 00 FF FF FF FF FF FF FF FF 01 00 00");
    Workbook::SharedStringTable t;
    t.read(reinterpret_cast<const uint8_t *>(sst.constData()), uint32_t(sst.size()));
    // The one string announces a character and ends before it. It still counts as an entry, and
    // the huge total creates no others.
    QCOMPARE(t.strings_.size(), size_t(1));
}

void TstBiffRecords::longFormatAndStyleStrings()
{
    // Strings read from other files can pass one 8224-byte piece; the size
    // must count the CONTINUE headers the write then makes.
    Workbook::Style style;
    style.xfIndex_ = 0x0010;
    style.name_ = std::u16string(5000, u'x');
    QCOMPARE(uint32_t(written(style).size()), style.recordSize());
    // Two bytes of index, three of string header and 10000 of text make 10005, split into 8224 and
    // 1781. Unlike in the string table, no flag byte is repeated at the cut.
    QCOMPARE(pieceLengths(written(style)), (QList<int>{8224, 2 + 3 + 10000 - 8224}));
    Workbook::Format format;
    format.index_ = 200;
    // 18000 bytes of text pass two full pieces, so the size has to include more than one CONTINUE
    // header.
    format.string_ = std::u16string(9000, u'0');
    QCOMPARE(uint32_t(written(format).size()), format.recordSize());
}

QTEST_GUILESS_MAIN(TstBiffRecords)
#include "tst_biffrecords.moc"
