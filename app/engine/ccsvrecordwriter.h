#pragma once

#include "crecordwriter.h"

#include <QFile>
#include <QLocale>

class QTextCodec;

// The CSV measurement file: ";" between columns, LF line ends, Windows-1252.
// Values use the system decimal separator without digit grouping, so that
// the program's own loader reads them back. Every row is handed to the system
// before the next sample, and a failed write ends the writing: what was
// written stays.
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
    bool write(const QString &text);

    QFile m_file;
    QTextCodec *m_codec = nullptr;
    QLocale m_locale;
    QString m_error;
    bool m_failed = false;
};
