#include "ccsvrecordwriter.h"

#include "crowaverager.h"

#include <QTextCodec>

namespace {

using RecordTexts::fieldName;
using RecordTexts::title;

// Five texts at the setup block's columns.
QString setupLine(const QString (&texts)[5])
{
    QString line;
    int at = 0;
    for (int i = 0; i < 5; ++i) {
        line += QString(RecordTexts::kSetupColumns[i] - at, QLatin1Char(';')) + texts[i];
        at = RecordTexts::kSetupColumns[i];
    }
    return line + QLatin1Char('\n');
}

QString valueText(bool valid, double value, const QLocale &locale)
{
    return valid ? locale.toString(value, 'f', 3) : QStringLiteral("OL");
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

bool CCsvRecordWriter::writeHeader(const TRecordHeader &header)
{
    m_layout = header.layout;
    return write(headerText(header));
}

bool CCsvRecordWriter::writeRow(const TAveragedRow &row)
{
    return write(rowText(row, m_layout, m_locale));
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

QString CCsvRecordWriter::headerText(const TRecordHeader &h)
{
    const TRecordLayout &l = h.layout;
    QString t;
    t += title(QT_TRANSLATE_NOOP("QObject", "SETUP")) + QLatin1Char('\n');
    t += setupLine({title(QT_TRANSLATE_NOOP("QObject", "Data Rate")),
                    title(QT_TRANSLATE_NOOP("QObject", "Average type")),
                    title(QT_TRANSLATE_NOOP("QObject", "Measurement Sampling Rate")),
                    title(QT_TRANSLATE_NOOP("QObject", "Average amount")),
                    title(QT_TRANSLATE_NOOP("QObject", "Measurement Range"))});
    t += setupLine({h.rateText, h.typeText, h.timeText, h.amountText, h.rangeText});

    t += title(QT_TRANSLATE_NOOP("QObject", "OFFSET")) + QLatin1Char('\n');
    t += QStringLiteral(";;;");
    for (int g = 0; g < l.groups; ++g)
        for (int i = 0; i < l.fields; ++i)
            t += QLatin1Char(';') + fieldName(i, h.unit);
    t += QLatin1Char('\n');
    t += QStringLiteral(";;;");
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i) {
            const int k = l.groupBegin(g) + i;
            // an offset record shorter than the channels gives zeros
            t += QLatin1Char(';') + offsetText(k < h.offsets.size() ? h.offsets.at(k) : 0.0f);
        }
    }
    t += QLatin1Char('\n');

    t += title(QT_TRANSLATE_NOOP("QObject", "DATA")) + QLatin1Char('\n');
    t += QStringLiteral("hh;min;sec;msec");
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i)
            t += QLatin1Char(';') + fieldName(i, h.unit);
        if (l.temperatures > 0)
            t += QLatin1Char(';') + RecordTexts::temperatureName();
        t += QLatin1Char(';') + RecordTexts::totalName(h.unit);
    }
    t += QLatin1Char('\n');
    return t;
}

QString CCsvRecordWriter::rowText(const TAveragedRow &row, const TRecordLayout &l, const QLocale &locale)
{
    // the device time as a time of day, wrapping at 24 hours (negative too)
    constexpr qint64 kDay = 86400000;
    const qint64 tod = (qint64(row.time) % kDay + kDay) % kDay;
    QString t = QString::number(tod / 3600000) + QLatin1Char(';') + QString::number(tod / 60000 % 60)
        + QLatin1Char(';') + QString::number(tod / 1000 % 60) + QLatin1Char(';')
        + QString::number(tod % 1000);
    const int n = row.values.size();
    for (int g = 0; g < l.rowGroups(); ++g) {
        const int begin = l.groupBegin(g);
        if (begin >= n)
            break;
        for (int i = begin; i < l.groupEnd(g, n); ++i)
            t += QLatin1Char(';') + valueText(row.valid.at(i), row.values.at(i), locale);
        double total = 0;
        const bool valid = row.total(begin, l.fields, &total);
        t += QLatin1Char(';') + valueText(valid, total, locale);
    }
    t += QLatin1Char('\n');
    return t;
}
