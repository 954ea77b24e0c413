#include "ccsvrecordwriter.h"

#include "crowaverager.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QTime>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

QString fieldName(int i, const QString &unit)
{
    static const char axes[] = {'x', 'y', 'z'};
    return QStringLiteral("B") + QLatin1Char(axes[i % 3]) + QStringLiteral(" [") + unit
        + QLatin1Char(']');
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
    t += tr("SETUP") + QLatin1Char('\n');
    t += QLatin1Char(';') + tr("Data Rate") + QLatin1Char(';') + tr("Average type")
        + QStringLiteral(";;") + tr("Measurement Sampling Rate") + QStringLiteral(";;;")
        + tr("Average amount") + QStringLiteral(";;") + tr("Measurement Range") + QLatin1Char('\n');
    t += QLatin1Char(';') + h.rateText + QLatin1Char(';') + h.typeText + QStringLiteral(";;")
        + h.timeText + QStringLiteral(";;;") + h.amountText + QStringLiteral(";;") + h.rangeText
        + QLatin1Char('\n');

    t += tr("OFFSET") + QLatin1Char('\n');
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

    t += tr("DATA") + QLatin1Char('\n');
    t += QStringLiteral("hh;min;sec;msec");
    for (int g = 0; g < l.groups; ++g) {
        for (int i = 0; i < l.fields; ++i)
            t += QLatin1Char(';') + fieldName(i, h.unit);
        if (l.temperatures > 0)
            t += QStringLiteral(";T [\u00B0C]");
        t += QStringLiteral(";BTotal [") + h.unit + QLatin1Char(']');
    }
    t += QLatin1Char('\n');
    return t;
}

QString CCsvRecordWriter::rowText(const TAveragedRow &row, const TRecordLayout &l, const QLocale &locale)
{
    const QTime tod = QTime(0, 0).addMSecs(row.time);
    QString t = QString::number(tod.hour()) + QLatin1Char(';') + QString::number(tod.minute())
        + QLatin1Char(';') + QString::number(tod.second()) + QLatin1Char(';')
        + QString::number(tod.msec());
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
