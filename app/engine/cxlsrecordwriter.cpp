#include "cxlsrecordwriter.h"

#include "bookmodel.h"
#include "enginelog.h"

#include <QCoreApplication>
#include <QFile>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <iterator>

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

CXlsRecordWriter::~CXlsRecordWriter()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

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
    if (!save(true)) {
        m_error = saveFailure();
        m_errorCode = m_book.lastErrorCode();
        return false;
    }
    m_worker = std::thread(&CXlsRecordWriter::run, this);
    return true;
}

bool CXlsRecordWriter::writeRow(const TRecordRow &row)
{
    if (m_row >= BiffXl::SheetModel::maxRows) {
        m_full = true;
        m_error = QCoreApplication::translate("QObject", "its worksheet is full (%1 rows)")
                      .arg(BiffXl::SheetModel::maxRows);
        m_errorCode = 0;
        return false;
    }
    m_gathered.push_back(row);
    ++m_row;
    if (m_row % kSaveEvery == 0)
        handOver(false);
    if (!m_failureToReport.exchange(false))
        return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_error = m_saveError;
    m_errorCode = m_saveErrorCode;
    return false;
}

void CXlsRecordWriter::handOver(bool last)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::move(m_gathered.begin(), m_gathered.end(), std::back_inserter(m_handed));
        m_handedUpTo = m_row;
        m_ending = m_ending || last;
    }
    m_gathered.clear();
    m_wake.notify_one();
}

void CXlsRecordWriter::run()
{
    // A batch thread does not preempt the GUI thread that wakes it: the
    // hand-over of the rows stays a few microseconds on a busy machine.
    const sched_param batch{};
    if (pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch) != 0)
        qCDebug(lcEngine) << "The XLS saves run at normal priority";
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_handed.empty() || m_ending; });
        std::vector<TRecordRow> rows;
        rows.swap(m_handed);
        const int upTo = m_handedUpTo;
        const bool last = m_ending;
        lock.unlock();
        for (const TRecordRow &row : rows)
            putRow(m_bookRow++, row);
        rows.clear();
        const bool written = save(!last);
        lock.lock();
        m_savedUpTo = upTo;
        if (!written) {
            // Reported once: the saves after it keep trying.
            if (!m_lastSaveFailed)
                m_failureToReport = true;
            m_saveError = saveFailure();
            m_saveErrorCode = m_book.lastErrorCode();
        }
        m_lastSaveFailed = !written;
        if (last)
            m_ended = true;
        m_saved.notify_all();
        if (last)
            return;
    }
}

bool CXlsRecordWriter::save(bool hold)
{
    const std::string path = m_path.toStdString();
    const bool written = m_book.writeToFile(path);
    for (const std::string &completed : m_book.takeSalvaged())
        qCInfo(lcEngine).noquote() << "The last save of" << QString::fromStdString(completed)
                                   << "was killed before it ended; its new copy now is the recording";
    m_book.releaseFile();
    // Only a file just written holds every row; an older one is never read
    // back over the rows in memory.
    if (written && hold)
        m_book.readFromFile(path);
    return written;
}

bool CXlsRecordWriter::waitForSaves(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_saved.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [this] { return m_savedUpTo >= m_handedUpTo || m_ended; });
}

bool CXlsRecordWriter::endWorker(int timeoutMs)
{
    handOver(true);
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_saved.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_ended; });
}

bool CXlsRecordWriter::finish()
{
    if (m_path.isEmpty() || !m_worker.joinable())
        return false;
    if (!endWorker(kFinishTimeoutMs)) {
        m_error = QCoreApplication::translate("QObject", "the last save has not ended after %1 s")
                      .arg(kFinishTimeoutMs / 1000);
        m_errorCode = 0;
        return false;
    }
    m_worker.join();
    if (m_lastSaveFailed) {
        m_error = m_saveError;
        m_errorCode = m_saveErrorCode;
        return false;
    }
    return true;
}

QString CXlsRecordWriter::saveFailure() const
{
    const int code = m_book.lastErrorCode();
    return code != 0 ? qt_error_string(code) : QString::fromStdString(m_book.lastError());
}

QString CXlsRecordWriter::errorString() const { return m_error; }

bool CXlsRecordWriter::sheetFull() const { return m_full; }
