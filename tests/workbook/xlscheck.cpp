/*
 * Runs outside programs and brings both their view of a workbook and that of BookModel into one
 * comparable form. check goes through run to the Python script, whose text output parseXlrd turns
 * into the same kind of map that cellsOf takes from a book. The remaining functions supply test
 * books with repeatable contents and the file image of a complete build.
 */
#include "xlscheck.h"

#include "compoundfilewriter.h"

#include <QProcess>

#include <cmath>

using namespace BiffXl;

namespace XlsCheck {

Run run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.start(program, arguments);
    Run r;
    // On a failed start or a timeout exitCode keeps its default of -1, so callers that test for 0
    // see a failure. The second wait reaps the killed process before p is destroyed.
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        r.err = "did not run: " + program.toUtf8();
        p.kill();
        p.waitForFinished();
        return r;
    }
    // exitCode() means nothing after a crash, so a crash counts as -1 too.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

Run check(const QString &command, const QString &file)
{
    return run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLSCHECK_SCRIPT), command, file});
}

Cells parseXlrd(const QByteArray &text)
{
    Cells cells;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        // Skips the empty piece after the final newline and other lines without five fields.
        if (f.size() < 5)
            continue;
        const QString key = QString::fromUtf8(f[0] + ":" + f[1] + ":" + f[2]);
        // Cuts the value out by position, so tabs inside a text survive; the 4 counts the tabs
        // before it. In "0\t12\t3\tn\t2.5" it starts at 1 + 2 + 1 + 1 + 4 = 9.
        const QByteArray value = line.mid(f[0].size() + f[1].size() + f[2].size() + f[3].size() + 4);
        cells[key] = f[3] == "n" ? QString::number(value.toDouble(), 'g', 17) : QString::fromUtf8(value);
    }
    return cells;
}

Cells cellsOf(const BookModel &book)
{
    Cells cells;
    for (int s = 0; s < book.sheetCount(); ++s) {
        const SheetModel *sheet = book.sheetModelAt(s);
        for (int r = 0; r < sheet->rowCount(); ++r) {
            for (int c = 0; c < sheet->columnCount(); ++c) {
                const CellEntry *cell = sheet->cellAt(r, c);
                const QString key = QStringLiteral("%1:%2:%3").arg(s).arg(r).arg(c);
                // Integers go through double as well, so 42 and 42.0 give the same text. Cells of
                // other types get no entry.
                if (cell->type() == CellEntry::INTEGER || cell->type() == CellEntry::DOUBLE)
                    cells[key] = QString::number(cell->doubleValue(), 'g', 17);
                else if (cell->type() == CellEntry::STRING)
                    cells[key] = QString::fromStdString(*cell->text());
                else if (cell->type() == CellEntry::WSTRING)
                    cells[key] = QString::fromStdU16String(*cell->wideText());
            }
        }
    }
    return cells;
}

void fillRecording(BookModel &book, int rows)
{
    book.startBlank(1);
    SheetModel *sheet = book.sheetModelAt(0);
    sheet->addColumnWidth(0, 5000);
    sheet->entryAt(0, 0)->enterText("SETUP");
    sheet->entryAt(4, 4)->enterWideText(u"Bx [µT]");
    sheet->entryAt(5, 4)->enterDouble(-0.0123);
    sheet->entryAt(7, 0)->enterText("hh");
    sheet->entryAt(7, 7)->enterWideText(u"T [°C]");
    sheet->entryAt(6, 1)->enterText("Ω non-Latin-1");
    // Data begins at row 8, below the head; 40 rows end at row 47.
    appendRecordingRows(book, 8, rows);
}

void appendRecordingRows(BookModel &book, int first, int count)
{
    SheetModel *sheet = book.sheetModelAt(0);
    // Values depend on the row number alone, so rows appended in portions equal those written at
    // once. Row 3661 gives 1, 1, 1 and 627.
    for (int r = first; r < first + count; ++r) {
        sheet->entryAt(r, 0)->enterInt(r / 3600 % 24);
        sheet->entryAt(r, 1)->enterInt(r / 60 % 60);
        sheet->entryAt(r, 2)->enterInt(r % 60);
        sheet->entryAt(r, 3)->enterInt(r * 7 % 1000);
        for (int c = 4; c < 9; ++c) {
            // Scatters texts among the numbers: row 90 has one in column 7, since 90 + 7 = 97.
            if ((r + c) % 97 == 0)
                sheet->entryAt(r, c)->enterTextAlias("OL");
            else
                sheet->entryAt(r, c)->enterDouble(std::round((r * 0.731 - c * 13.37) * 1000.0) / 1000.0);
        }
    }
}

QByteArray rebuiltFile(BookModel &book, std::vector<uint8_t> *stream)
{
    CompoundStream whole;
    whole.name = u"Workbook";
    if (!book.buildStream(whole.data))
        return {};
    const std::vector<uint8_t> image = CompoundFileWriter::build({whole});
    // The move has to follow build, which still needs the data. On failure above, stream stays
    // untouched.
    if (stream)
        *stream = std::move(whole.data);
    return QByteArray(reinterpret_cast<const char *>(image.data()), int(image.size()));
}

} // namespace XlsCheck
