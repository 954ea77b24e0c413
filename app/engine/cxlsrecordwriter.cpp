#include "cxlsrecordwriter.h"

#include "bookmodel.h"
#include "enginelog.h"

#include <QCoreApplication>
#include <QFile>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

} // namespace

struct CXlsRecordWriter::Shared
{
    explicit Shared(std::shared_ptr<BiffXl::BookModel> workbook) : book(std::move(workbook)) {}

    BiffXl::SheetModel *sheet() const { return book->sheetModelAt(0); }
    // Narrow (UTF-8) cells for ASCII texts, wide cells for all others.
    void putText(int row, int column, const QString &text);
    void putWideText(int row, int column, const QString &text);
    void putNumber(int row, int column, double value, int decimals);
    void putRow(int row, const TRecordCell *cells, size_t count);
    // Writes the whole workbook and, when hold, holds the new file.
    bool save(bool hold);
    // Why the book's last save failed: the system's reason where it gives
    // one (the book's text would name the temporary beside the file).
    QString saveFailure() const;
    void run();

    const std::shared_ptr<BiffXl::BookModel> book;
    std::string path;

    // Under mutex.
    std::mutex mutex;
    std::condition_variable wake;     // rows handed over, or the end
    std::condition_variable saved;    // a save has ended
    std::vector<RowRun> handed;       // in order; more than one when the worker is behind
    std::vector<RowRun> spares;       // emptied by the worker, for the next rows
    int handedUpTo = kFirstDataRow;   // sheet row after the rows handed over
    int savedUpTo = kFirstDataRow;    // sheet row after the rows of the last save that ended
    bool ending = false;
    bool ended = false;
    bool lastSaveFailed = false;
    QString saveError;
    int saveErrorCode = 0;
    std::atomic<bool> failureToReport{false};

    // Worker's side.
    int bookRow = kFirstDataRow;
    std::vector<RowRun> working;
};

void CXlsRecordWriter::RowRun::add(const TRecordRow &row)
{
    cells.insert(cells.end(), row.begin(), row.end());
    ends.push_back(cells.size());
}

// Keeps the capacity: the run is used again.
void CXlsRecordWriter::RowRun::clear()
{
    cells.clear();
    ends.clear();
}

CXlsRecordWriter::CXlsRecordWriter(std::shared_ptr<BiffXl::BookModel> &book, int finishTimeoutMs)
    : m_bookSlot(book)
    , m_finishTimeoutMs(finishTimeoutMs)
    , m_shared(std::make_shared<Shared>(book))
{
}

CXlsRecordWriter::~CXlsRecordWriter()
{
    if (m_worker.joinable())
        endWorker();
}

bool CXlsRecordWriter::create(const QString &path)
{
    // Claims the name as the CSV file does: an existing file is never replaced.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_error = file.errorString();
        return false;
    }
    file.close();
    m_shared->path = path.toStdString();
    m_error.clear();
    m_shared->book->releaseFile();
    m_shared->book->startBlank(1);
    m_shared->sheet()->addColumnWidth(0, 5000);
    return true;
}

void CXlsRecordWriter::Shared::putText(int row, int column, const QString &text)
{
    if (!isAscii(text)) {
        putWideText(row, column, text);
        return;
    }
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterText(text.toStdString());
}

void CXlsRecordWriter::Shared::putWideText(int row, int column, const QString &text)
{
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterWideText(text.toStdU16String());
}

void CXlsRecordWriter::Shared::putNumber(int row, int column, double value, int decimals)
{
    // Rounded as the CSV file shows the value: formatted and read back.
    if (BiffXl::CellEntry *cell = sheet()->entryAt(row, column))
        cell->enterDouble(QString::number(value, 'f', decimals).toDouble());
}

void CXlsRecordWriter::Shared::putRow(int row, const TRecordCell *cells, size_t count)
{
    const int columns = int(std::min<size_t>(count, size_t(BiffXl::SheetModel::maxColumns)));
    for (int c = 0; c < columns; ++c) {
        const TRecordCell &cell = cells[c];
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
        m_shared->putRow(int(r), rows[r].data(), rows[r].size());
    // A complete workbook from the start: a file that cannot be written is
    // found before the first row.
    if (!m_shared->save(true)) {
        m_error = m_shared->saveFailure();
        m_errorCode = m_shared->book->lastErrorCode();
        return false;
    }
    m_worker = std::thread([shared = m_shared] { shared->run(); });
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
    m_gathered.add(row);
    ++m_row;
    if (m_row % kSaveEvery == 0)
        handOver(false);
    if (!m_shared->failureToReport.exchange(false))
        return true;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_error = m_shared->saveError;
    m_errorCode = m_shared->saveErrorCode;
    return false;
}

void CXlsRecordWriter::handOver(bool last)
{
    {
        // The run changes hands, and one the worker emptied takes its place.
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->handed.push_back(std::move(m_gathered));
        m_gathered = RowRun();
        if (!m_shared->spares.empty()) {
            std::swap(m_gathered, m_shared->spares.back());
            m_shared->spares.pop_back();
        }
        m_shared->handedUpTo = m_row;
        m_shared->ending = m_shared->ending || last;
    }
    m_shared->wake.notify_one();
}

void CXlsRecordWriter::Shared::run()
{
    // A batch thread does not preempt the GUI thread that wakes it: the
    // hand-over of the rows stays a few microseconds on a busy machine.
    const sched_param batch{};
    if (pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch) != 0)
        qCDebug(lcEngine) << "The XLS saves run at normal priority";
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return !handed.empty() || ending; });
        std::swap(working, handed);
        const int upTo = handedUpTo;
        const bool last = ending;
        lock.unlock();
        for (RowRun &run : working) {
            size_t begin = 0;
            for (size_t end : run.ends) {
                putRow(bookRow++, run.cells.data() + begin, end - begin);
                begin = end;
            }
            run.clear();
        }
        // a few spares are enough for a worker that keeps up; the others
        // are freed without holding the lock
        constexpr size_t kSpares = 2;
        lock.lock();
        for (RowRun &run : working)
            if (spares.size() < kSpares)
                spares.push_back(std::move(run));
        lock.unlock();
        working.clear();
        const bool written = save(!last);
        lock.lock();
        savedUpTo = upTo;
        if (!written) {
            // Reported once: the saves after it keep trying.
            if (!lastSaveFailed)
                failureToReport = true;
            saveError = saveFailure();
            saveErrorCode = book->lastErrorCode();
        }
        lastSaveFailed = !written;
        if (last)
            ended = true;
        saved.notify_all();
        if (last)
            return;
    }
}

bool CXlsRecordWriter::Shared::save(bool hold)
{
    const bool written = book->writeToFile(path);
    for (const std::string &completed : book->takeSalvaged())
        qCInfo(lcEngine).noquote() << "The last save of" << QString::fromStdString(completed)
                                   << "was killed before it ended; its new copy now is the recording";
    book->releaseFile();
    // Only a file just written holds every row; an older one is never read
    // back over the rows in memory.
    if (written && hold)
        book->readFromFile(path);
    return written;
}

bool CXlsRecordWriter::waitForSaves(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->saved.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_shared->savedUpTo >= m_shared->handedUpTo || m_shared->ended;
    });
}

bool CXlsRecordWriter::endWorker()
{
    handOver(true);
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        ended = m_shared->saved.wait_for(lock, std::chrono::milliseconds(m_finishTimeoutMs),
                                         [this] { return m_shared->ended; });
    }
    if (ended) {
        m_worker.join();
        return true;
    }
    // The worker keeps the workbook it is writing; the next recording must
    // not share it.
    m_worker.detach();
    m_bookSlot = std::make_shared<BiffXl::BookModel>();
    qCWarning(lcEngine) << "The last save of" << QString::fromStdString(m_shared->path) << "has not ended after"
                        << m_finishTimeoutMs << "ms; it goes on alone";
    return false;
}

bool CXlsRecordWriter::finish()
{
    if (m_shared->path.empty() || !m_worker.joinable())
        return false;
    if (!endWorker()) {
        m_error = QCoreApplication::translate("QObject", "the last save has not ended after %1 s")
                      .arg(m_finishTimeoutMs / 1000);
        m_errorCode = 0;
        return false;
    }
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->lastSaveFailed) {
        m_error = m_shared->saveError;
        m_errorCode = m_shared->saveErrorCode;
        return false;
    }
    return true;
}

QString CXlsRecordWriter::Shared::saveFailure() const
{
    const int code = book->lastErrorCode();
    return code != 0 ? qt_error_string(code) : QString::fromStdString(book->lastError());
}

QString CXlsRecordWriter::errorString() const { return m_error; }

bool CXlsRecordWriter::sheetFull() const { return m_full; }

int CXlsRecordWriter::columnLimit() const { return BiffXl::SheetModel::maxColumns; }
