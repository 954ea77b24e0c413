#pragma once

#include "crecordsheet.h"
#include "crecordwriter.h"

#include <QString>

namespace BiffXl {
class BookModel;
class SheetModel;
}

// The XLS measurement file: the header blocks and rows as cells of the first
// sheet of the data store's workbook, in the columns of the CSV file. The
// whole workbook is written anew whenever the next sheet row is a multiple
// of 30 and when the recording finishes; after each such write the file is
// read back and stays held until the next one. A failed write keeps every
// row in memory (nothing older is read back over them) and is retried at the
// next save. The sheet's last row, 65535, fills it: further rows are refused
// and sheetFull() tells the recorder to end the recording.
class CXlsRecordWriter : public CRecordWriter
{
public:
    static constexpr int kFirstDataRow = RecordSheet::kHeaderRows;
    static constexpr int kSaveEvery = 30;

    explicit CXlsRecordWriter(BiffXl::BookModel &book);
    ~CXlsRecordWriter() override;

    bool create(const QString &path) override;
    bool writeHeader(const std::vector<TRecordRow> &rows) override;
    bool writeRow(const TRecordRow &row) override;
    bool finish() override;
    QString errorString() const override;
    bool sheetFull() const override;

    // The sheet row the next data row goes to.
    int nextRow() const { return m_row; }

private:
    BiffXl::SheetModel *sheet() const;
    // Narrow (UTF-8) cells for ASCII texts, wide cells for all others.
    void putText(int row, int column, const QString &text);
    void putWideText(int row, int column, const QString &text);
    void putNumber(int row, int column, double value, int decimals);
    void putRow(int row, const TRecordRow &cells);
    // Writes the whole workbook and, when reload, reads it back to hold it.
    bool save(bool reload);

    BiffXl::BookModel &m_book;
    QString m_path;
    int m_row = kFirstDataRow;
    bool m_full = false;
    QString m_error;
};
