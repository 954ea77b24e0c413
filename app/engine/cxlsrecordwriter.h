#pragma once

#include "crecordsheet.h"
#include "crecordwriter.h"

#include <QString>

#include <memory>
#include <thread>
#include <vector>

namespace BiffXl {
class BookModel;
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
// once. The rows travel as runs of cells that the two threads pass back and
// forth, so that neither the rows nor the hand-over allocate or copy in the
// caller's thread once the first runs have grown. A failed save keeps every
// row in memory and is reported once (by the next writeRow), naming the
// system's reason, never the temporary beside the file; the recorder then
// ends the recording, and the final save tries once more. finish() waits a
// bounded time for the last save. The sheet's last row, 65535, fills it:
// further rows are refused and sheetFull() tells the recorder to end the
// recording. Cells beyond the sheet's 256 columns are left out
// (columnLimit()).
//
// A save that hangs (a network disk that stopped answering) is waited for
// no longer than finish() waits; its worker is then let go with the workbook
// and everything else it uses, and the data store gets a fresh workbook.
class CXlsRecordWriter : public CRecordWriter
{
public:
    static constexpr int kFirstDataRow = RecordSheet::kHeaderRows;
    static constexpr int kSaveEvery = 30;
    // How long finish() waits for the last save.
    static constexpr int kFinishTimeoutMs = 30000;

    // book: the data store's workbook, replaced when a worker is let go;
    // finishTimeoutMs: how long the end waits for the last save.
    explicit CXlsRecordWriter(std::shared_ptr<BiffXl::BookModel> &book, int finishTimeoutMs = kFinishTimeoutMs);
    // Ends the worker as finish() does, if it still runs.
    ~CXlsRecordWriter() override;

    bool create(const QString &path) override;
    bool writeHeader(const std::vector<TRecordRow> &rows) override;
    bool writeRow(const TRecordRow &row) override;
    bool finish() override;
    QString errorString() const override;
    bool sheetFull() const override;
    int columnLimit() const override;
    bool waitForSaves(int timeoutMs) override;

private:
    // Rows one after another: row i is cells [ends[i - 1], ends[i]).
    struct RowRun
    {
        std::vector<TRecordCell> cells;
        std::vector<size_t> ends;

        void add(const TRecordRow &row);
        void clear();
    };
    // The workbook and what the worker shares with the caller; the worker
    // holds it as long as it runs.
    struct Shared;
    // Hands the rows gathered since the last save to the worker.
    void handOver(bool last);
    // Asks the worker to end after the rows handed over and waits at most
    // finishTimeoutMs: joined when it ended, else let go.
    bool endWorker();

    std::shared_ptr<BiffXl::BookModel> &m_bookSlot;
    const int m_finishTimeoutMs;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    // Caller's side.
    int m_row = kFirstDataRow;
    bool m_full = false;
    QString m_error;
    RowRun m_gathered;
};
