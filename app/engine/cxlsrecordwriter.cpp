#include "cxlsrecordwriter.h"

#include "bookmodel.h"
#include "crowaverager.h"

#include <QCoreApplication>
#include <QFile>

namespace {

using RecordTexts::fieldName;
using RecordTexts::title;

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

void CXlsRecordWriter::putValue(int row, int column, bool valid, double value)
{
    if (valid) {
        putNumber(row, column, value, 3);
    } else if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column)) {
        cell->enterTextAlias("OL");
    }
}

bool CXlsRecordWriter::writeHeader(const TRecordHeader &h)
{
    m_layout = h.layout;
    const TRecordLayout &l = m_layout;
    putText(0, 0, title(QT_TRANSLATE_NOOP("QObject", "SETUP")));
    const QString titles[5] = {title(QT_TRANSLATE_NOOP("QObject", "Data Rate")),
                               title(QT_TRANSLATE_NOOP("QObject", "Average type")),
                               title(QT_TRANSLATE_NOOP("QObject", "Measurement Sampling Rate")),
                               title(QT_TRANSLATE_NOOP("QObject", "Average amount")),
                               title(QT_TRANSLATE_NOOP("QObject", "Measurement Range"))};
    const QString values[5] = {h.rateText, h.typeText, h.timeText, h.amountText, h.rangeText};
    for (int i = 0; i < 5; ++i) {
        putText(1, RecordTexts::kSetupColumns[i], titles[i]);
        putText(2, RecordTexts::kSetupColumns[i], values[i]);
    }

    putText(3, 0, title(QT_TRANSLATE_NOOP("QObject", "OFFSET")));
    int column = 4;
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i, ++column) {
            const int k = l.groupBegin(g) + i;
            putWideText(4, column, fieldName(i, h.unit));
            putNumber(5, column, k < h.offsets.size() ? double(h.offsets.at(k)) : 0.0, 4);
        }
    }

    putText(6, 0, title(QT_TRANSLATE_NOOP("QObject", "DATA")));
    const char *timeTitles[4] = {"hh", "min", "sec", "msec"};
    for (int i = 0; i < 4; ++i)
        putText(7, i, QString::fromLatin1(timeTitles[i]));
    column = 4;
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i)
            putWideText(7, column++, fieldName(i, h.unit));
        if (l.temperatures > 0)
            putWideText(7, column++, RecordTexts::temperatureName());
        putWideText(7, column++, RecordTexts::totalName(h.unit));
    }
    // A complete workbook from the start: a file that cannot be written is
    // found before the first row.
    return save(true);
}

bool CXlsRecordWriter::writeRow(const TAveragedRow &row)
{
    if (m_row >= BiffXl::SheetModel::maxRows) {
        m_full = true;
        m_error = QCoreApplication::translate("QObject", "the worksheet is full (%1 rows)")
                      .arg(BiffXl::SheetModel::maxRows);
        return false;
    }
    // the device time as a time of day, wrapping at 24 hours (negative too)
    constexpr qint64 kDay = 86400000;
    const qint64 tod = (qint64(row.time) % kDay + kDay) % kDay;
    const qint64 parts[4] = {tod / 3600000, tod / 60000 % 60, tod / 1000 % 60, tod % 1000};
    for (int i = 0; i < 4; ++i)
        sheet()->entryAt(m_row, i)->enterInt(int32_t(parts[i]));
    const int n = row.values.size();
    int column = 4;
    for (int g = 0; g < m_layout.rowGroups() && column < BiffXl::SheetModel::maxColumns; ++g) {
        const int begin = m_layout.groupBegin(g);
        if (begin >= n)
            break;
        for (int i = begin; i < m_layout.groupEnd(g, n); ++i)
            putValue(m_row, column++, row.valid.at(i), row.values.at(i));
        double total = 0;
        const bool valid = row.total(begin, m_layout.fields, &total);
        putValue(m_row, column++, valid, total);
    }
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
