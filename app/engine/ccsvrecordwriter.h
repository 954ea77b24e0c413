#pragma once

#include "crecordwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include <string>

class QTextCodec;

// The CSV measurement file: ";" between columns, LF line ends, Windows-1252.
// Values use the system decimal separator without digit grouping, so that
// the program's own loader reads them back. Every row is handed to the system
// in one write before the next sample, and a failed write ends the writing:
// the file ends at its last complete row. A file that was removed (or whose
// folder can no longer be written) while it is recorded fails the same way.
class CCsvRecordWriter : public CRecordWriter
{
public:
    CCsvRecordWriter();
    ~CCsvRecordWriter() override;

    bool create(const QString &path) override;
    bool writeHeader(const std::vector<TRecordRow> &rows) override;
    bool writeRow(const TRecordRow &row) override;
    bool finish() override;
    QString errorString() const override;

    // A row's line as it is written.
    static QString lineText(const TRecordRow &row, const QLocale &locale);
    // An offset: four decimals and always a decimal comma.
    static QString offsetText(float value);

private:
    void appendCell(const TRecordCell &cell);
    bool write(const std::string &bytes);
    // False (with the reason) once the file is no longer the one created
    // at the path, or its folder takes no more writes.
    bool stillInPlace();

    QFile m_file;
    QTextCodec *m_codec = nullptr;
    QLocale m_locale;
    // The locale writes values as the C formatting does, but for these two
    // characters (Windows-1252); else every value goes through the locale.
    bool m_plainNumbers = false;
    char m_decimalPoint = '.';
    char m_minus = '-';
    std::string m_line; // kept: its capacity serves every row
    qint64 m_size = 0;  // bytes of the complete rows written
    QString m_folder;
    QElapsedTimer m_sinceCheck;
    QString m_error;
    bool m_failed = false;
};
