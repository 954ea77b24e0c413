#include "cxlsrecordwriter.h"

#include "bookmodel.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

CXlsRecordWriter::CXlsRecordWriter(BiffXl::BookModel &book) : m_book(book) {}

CXlsRecordWriter::~CXlsRecordWriter() = default;

BiffXl::SheetModel *CXlsRecordWriter::sheet() const { return m_book.sheetModelAt(0); }

bool CXlsRecordWriter::create(const QString &path)
{
    // Claims the name as the CSV file does: an existing file is never replaced.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.close();
    m_path = path;
    m_row = kFirstDataRow;
    m_full = false;
    m_error.clear();
    m_book.releaseFile();
    m_book.startBlank(1);
    sheet()->addColumnWidth(0, 5000);
    return true;
}

void CXlsRecordWriter::putText(int row, int column, const QString &text)
{
    if (!isAscii(text)) {
        putWideText(row, column, text);
        return;
    }
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterText(text.toStdString());
}

void CXlsRecordWriter::putWideText(int row, int column, const QString &text)
{
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterWideText(text.toStdU16String());
}

void CXlsRecordWriter::putNumber(int row, int column, double value, int decimals)
{
    // Rounded as the CSV file shows the value: formatted and read back.
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterDouble(QString::number(value, 'f', decimals).toDouble());
}

void CXlsRecordWriter::putRow(int row, const TRecordRow &cells)
{
    const int columns = int(std::min<size_t>(cells.size(), size_t(BiffXl::SheetModel::maxColumns)));
    for (int c = 0; c < columns; ++c) {
        const TRecordCell &cell = cells[size_t(c)];
        switch (cell.kind) {
        case TRecordCell::Empty:
            break;
        case TRecordCell::Text:
            putText(row, c, cell.text);
            break;
        case TRecordCell::WideText:
            putWideText(row, c, cell.text);
            break;
        case TRecordCell::Integer:
            if (BiffXl::CellEntry *entry = sheet()->entryAt(row, c))
                entry->enterInt(int32_t(cell.number));
            break;
        case TRecordCell::Value:
            putNumber(row, c, cell.number, 3);
            break;
        case TRecordCell::Offset:
            putNumber(row, c, cell.number, 4);
            break;
        case TRecordCell::Overload:
            if (BiffXl::CellEntry *entry = sheet()->entryAt(row, c))
                entry->enterTextAlias("OL");
            break;
        }
    }
}

bool CXlsRecordWriter::writeHeader(const std::vector<TRecordRow> &rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        putRow(int(r), rows[r]);
    // A complete workbook from the start: a file that cannot be written is
    // found before the first row.
    return save(true);
}

bool CXlsRecordWriter::writeRow(const TRecordRow &row)
{
    if (m_row >= BiffXl::SheetModel::maxRows) {
        m_full = true;
        m_error = QCoreApplication::translate("QObject", "the worksheet is full (%1 rows)")
                      .arg(BiffXl::SheetModel::maxRows);
        return false;
    }
    putRow(m_row, row);
    ++m_row;
    if (m_row % kSaveEvery == 0)
        return save(true);
    return true;
}

bool CXlsRecordWriter::save(bool reload)
{
    const std::string path = m_path.toStdString();
    const bool written = m_book.writeToFile(path);
    if (!written)
        m_error = QString::fromStdString(m_book.lastError());
    m_book.releaseFile();
    // Only a file just written holds every row; an older one is never read
    // back over the rows in memory.
    if (written && reload)
        m_book.readFromFile(path);
    return written;
}

bool CXlsRecordWriter::finish()
{
    if (m_path.isEmpty())
        return false;
    return save(false);
}

QString CXlsRecordWriter::errorString() const { return m_error; }

bool CXlsRecordWriter::sheetFull() const { return m_full; }
