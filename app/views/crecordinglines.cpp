/*
 * Turns either kind of recording into the same stream of text lines. openCsv reads the header rows
 * ahead to choose the decoder and keeps their raw bytes; next hands those out before it goes on
 * reading the file. openXls sets m_book instead, whose presence makes next build its lines from
 * sheet 0, with m_row as the position. One of the two has to return true before next is called.
 */
#include "crecordinglines.h"

#include "bookmodel.h"
#include "crecordsheet.h"

#include <QCoreApplication>
#include <QTextCodec>

namespace {

bool hasNonAscii(const QByteArray &bytes)
{
    // char may be signed, so without the cast 0xE4 could compare as -28 and pass for ASCII.
    for (char c : bytes)
        if (uchar(c) > 0x7F)
            return true;
    return false;
}

bool isValidUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars covers a sequence cut off at the very end of the bytes.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

QString fromUtf16(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), int(text.size()));
}

} // namespace

CRecordingLines::CRecordingLines() = default;
CRecordingLines::~CRecordingLines()
{
    if (m_book)
        m_book->releaseFile();
}

bool CRecordingLines::openCsv(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    // The header alone decides the code page: data rows are plain ASCII.
    QByteArray line;
    QByteArray headerBytes;
    while (m_header.size() < RecordSheet::kHeaderRows && readRawLine(line)) {
        m_header.append(line);
        headerBytes += line;
    }
    // The loop also ends at the end of a short file, which is accepted; only a set m_error means
    // failure.
    if (!m_error.isEmpty())
        return false;
    // A degree sign stored as the single byte B0 is invalid UTF-8 and selects Windows-1252, while
    // C2 B0 selects UTF-8.
    const bool utf8 = hasNonAscii(headerBytes) && isValidUtf8(headerBytes);
    m_decoder.reset(QTextCodec::codecForName(utf8 ? "UTF-8" : "Windows-1252")->makeDecoder());
    return true;
}

bool CRecordingLines::openXls(const QString &path)
{
    m_book = std::make_unique<BiffXl::BookModel>();
    if (!m_book->readFromFile(path.toStdString()) || m_book->sheetCount() < 1) {
        m_error = m_book->lastError().empty()
            ? QCoreApplication::translate("CRecordingLines", "not a workbook")
            : QString::fromStdString(m_book->lastError());
        m_book->releaseFile();
        return false;
    }
    // The cells are in memory now; the file is not needed any longer.
    m_book->releaseFile();
    m_row = 0;
    return true;
}

bool CRecordingLines::readRawLine(QByteArray &bytes)
{
    if (m_file.atEnd())
        return false;
    bytes = m_file.readLine();
    // A blank line still holds its line end here, so it is not mistaken for a failed read.
    if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return false;
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return true;
}

QString CRecordingLines::cellText(int row, int column) const
{
    const BiffXl::CellEntry *cell = m_book->sheetModelAt(0)->cellAt(row, column);
    if (!cell)
        return QString();
    switch (cell->type()) {
    case BiffXl::CellEntry::INTEGER:
        return QString::number(cell->intValue());
    case BiffXl::CellEntry::DOUBLE:
        // Seventeen significant digits let a double survive the trip through text; 0.1 becomes
        // 0.10000000000000001.
        return QString::number(cell->doubleValue(), 'g', 17);
    case BiffXl::CellEntry::STRING:
        return QString::fromStdString(cell->text().value_or(std::string()));
    case BiffXl::CellEntry::WSTRING:
        return fromUtf16(cell->wideText().value_or(std::u16string()));
    default:
        return QString();
    }
}

bool CRecordingLines::next(QString &line)
{
    if (m_book) {
        const BiffXl::SheetModel *sheet = m_book->sheetModelAt(0);
        if (m_row >= sheet->rowCount())
            return false;
        QStringList cells;
        // A missing cell still adds an empty string, which keeps the columns aligned: 1, nothing,
        // 3 gives "1;;3".
        for (int c = 0; c < sheet->columnCount(); ++c)
            cells.append(cellText(m_row, c));
        ++m_row;
        line = cells.join(QLatin1Char(';'));
        return true;
    }
    if (!m_header.isEmpty()) {
        line = m_decoder->toUnicode(m_header.takeFirst());
        return true;
    }
    QByteArray bytes;
    if (!m_decoder || !readRawLine(bytes))
        return false;
    line = m_decoder->toUnicode(bytes);
    return true;
}
