#include "ccsvrecordwriter.h"

#include "crecordsheet.h"

#include <QTextCodec>

namespace {

void appendCell(QString &line, const TRecordCell &cell, const QLocale &locale)
{
    switch (cell.kind) {
    case TRecordCell::Empty:
        break;
    case TRecordCell::Text:
    case TRecordCell::WideText:
        line += cell.text;
        break;
    case TRecordCell::Integer:
        line += QString::number(qint64(cell.number));
        break;
    case TRecordCell::Value:
        line += locale.toString(cell.number, 'f', 3);
        break;
    case TRecordCell::Offset:
        line += CCsvRecordWriter::offsetText(float(cell.number));
        break;
    case TRecordCell::Overload:
        line += QLatin1String("OL");
        break;
    }
}

} // namespace

CCsvRecordWriter::CCsvRecordWriter()
    : m_codec(QTextCodec::codecForName("Windows-1252"))
{
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

CCsvRecordWriter::~CCsvRecordWriter() = default;

bool CCsvRecordWriter::create(const QString &path)
{
    m_file.close();
    m_failed = false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    m_locale = QLocale();
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return true;
}

bool CCsvRecordWriter::writeHeader(const std::vector<TRecordRow> &rows)
{
    QString text;
    for (const TRecordRow &row : rows)
        text += lineText(row, m_locale);
    return write(text);
}

bool CCsvRecordWriter::writeRow(const TRecordRow &row)
{
    return write(lineText(row, m_locale));
}

bool CCsvRecordWriter::finish()
{
    if (!m_file.isOpen())
        return !m_failed;
    const bool flushed = m_file.flush();
    if (!flushed && !m_failed)
        m_error = m_file.errorString();
    m_file.close();
    return flushed && !m_failed;
}

QString CCsvRecordWriter::errorString() const
{
    return m_error;
}

bool CCsvRecordWriter::write(const QString &text)
{
    if (m_failed || !m_file.isOpen())
        return false;
    const QByteArray bytes = m_codec->fromUnicode(text);
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

QString CCsvRecordWriter::offsetText(float value)
{
    return QString::number(double(value), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString CCsvRecordWriter::lineText(const TRecordRow &row, const QLocale &locale)
{
    QString line;
    for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += QLatin1Char(';');
        appendCell(line, row[c], locale);
    }
    line += QLatin1Char('\n');
    return line;
}
