#pragma once

#include "crecordsheet.h"
#include "crecordwriter.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace BiffXl {
class BookModel;
class SheetModel;
}

// The XLS measurement file: the header blocks and rows as cells of the first
// sheet of the data store's workbook, in the columns of the CSV file. The
// whole workbook is written anew whenever the next sheet row is a multiple
// of 30 and when the recording finishes; after each such write the file is
// held until the next one.
//
// The header is written in the caller's thread, so that a file that cannot
// be written is found at the start. From then on the workbook belongs to a
// worker thread of the writer: the caller hands over each 30 rows and never
// waits for a disk write; the worker puts every row handed over into the
// sheet and saves, so a worker that falls behind saves the newest rows at
// once. A failed save keeps every row in memory, is reported once (by the
// next writeRow) and is retried by the next save. finish() waits a bounded
// time for the last save. The sheet's last row, 65535, fills it: further
// rows are refused and sheetFull() tells the recorder to end the recording.
class CXlsRecordWriter : public CRecordWriter
{
public:
    static constexpr int kFirstDataRow = RecordSheet::kHeaderRows;
    static constexpr int kSaveEvery = 30;
    // How long finish() waits for the last save.
    static constexpr int kFinishTimeoutMs = 30000;

    explicit CXlsRecordWriter(BiffXl::BookModel &book);
    // Waits for a save still running: the workbook must outlive it.
    ~CXlsRecordWriter() override;

    bool create(const QString &path) override;
    bool writeHeader(const std::vector<TRecordRow> &rows) override;
    bool writeRow(const TRecordRow &row) override;
    bool finish() override;
    QString errorString() const override;
    bool sheetFull() const override;
    bool waitForSaves(int timeoutMs) override;

private:
    BiffXl::SheetModel *sheet() const;
    // Narrow (UTF-8) cells for ASCII texts, wide cells for all others.
    void putText(int row, int column, const QString &text);
    void putWideText(int row, int column, const QString &text);
    void putNumber(int row, int column, double value, int decimals);
    void putRow(int row, const TRecordRow &cells);
    // Writes the whole workbook and, when hold, holds the new file.
    bool save(bool hold);
    // Why the book's last save failed: the system's reason where it gives
    // one (the book's text would name the temporary beside the file).
    QString saveFailure() const;
    // Hands the rows gathered since the last save to the worker.
    void handOver(bool last);
    void run();
    // Asks the worker to end after the rows handed over; false when it has
    // not ended within timeoutMs.
    bool endWorker(int timeoutMs);

    BiffXl::BookModel &m_book;
    QString m_path;
    // Caller's side.
    int m_row = kFirstDataRow;
    bool m_full = false;
    QString m_error;
    std::vector<TRecordRow> m_gathered;
    std::thread m_worker;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;     // rows handed over, or the end
    std::condition_variable m_saved;    // a save has ended
    std::vector<TRecordRow> m_handed;
    int m_handedUpTo = kFirstDataRow;   // sheet row after the rows handed over
    int m_savedUpTo = kFirstDataRow;    // sheet row after the rows of the last save that ended
    bool m_ending = false;
    bool m_ended = false;
    bool m_lastSaveFailed = false;
    QString m_saveError;
    int m_saveErrorCode = 0;
    std::atomic<bool> m_failureToReport{false};

    // Worker's side.
    int m_bookRow = kFirstDataRow;
};
