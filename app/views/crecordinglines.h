#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDecoder;

namespace BiffXl {
class BookModel;
}

// The lines of a recording as the plot's loader reads them, one at a time:
// a CSV file streamed line by line, or the first sheet of an XLS recording
// with each row given as its cells joined by ";".
class CRecordingLines
{
public:
    CRecordingLines();
    ~CRecordingLines();
    CRecordingLines(const CRecordingLines &) = delete;
    CRecordingLines &operator=(const CRecordingLines &) = delete;

    // Windows-1252, or UTF-8 when the header bytes are valid UTF-8 holding
    // non-ASCII characters. False with errorString() when it cannot be read.
    bool openCsv(const QString &path);
    bool openXls(const QString &path);

    // The next line without its line end; false at the end or on a read error.
    bool next(QString &line);
    QString errorString() const { return m_error; }

private:
    bool readRawLine(QByteArray &bytes);
    QString cellText(int row, int column) const;

    QFile m_file;
    // One decoder for the whole file: a codec's one-shot conversion sets up
    // a converter for every line.
    std::unique_ptr<QTextDecoder> m_decoder;
    QByteArrayList m_header;   // raw header lines, handed out first
    std::unique_ptr<BiffXl::BookModel> m_book;
    int m_row = 0;
    QString m_error;
};
