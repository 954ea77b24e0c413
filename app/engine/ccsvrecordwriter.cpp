/*
 * Writes a measurement recording as semicolon-separated Windows-1252 lines. create() opens a new
 * file and reads the locale's number signs, writeHeader() encodes whole lines through the codec,
 * and writeRow() builds each row in one reused byte buffer, formatting plain numbers directly and
 * leaving the rest to the locale. Both end in write(), which counts the bytes of complete writes
 * and cuts a partial one off. The first failed write sets a flag that refuses further ones until
 * create() runs again, and finish() reports it.
 */
#include "ccsvrecordwriter.h"

#include "crecordsheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextCodec>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>

namespace {

// How often a running recording looks whether its file is still in place:
// one look per row would cost as much as the row itself.
constexpr qint64 kPlaceCheckMs = 250;
// Values beyond it are left to the locale (the fixed notation of to_chars
// and of the locale may part there).
constexpr double kPlainLimit = 1e15;

// A value exactly halfway between two of three decimals: an odd number of
// sixteenths, the only such values a double holds. The locale rounds these
// away from zero, to_chars to even.
bool isTie(double value)
{
    // 0.0625 is 1 sixteenth, so it lies halfway between 0.062 and 0.063; 0.125 is 2 sixteenths,
    // even, and needs no rounding at three decimals.
    const double sixteenths = value * 16;
    return sixteenths == std::floor(sixteenths) && std::fmod(sixteenths, 2.0) != 0;
}

// The one Windows-1252 byte of a character, or 0 when it has none.
char singleByte(QTextCodec *codec, const QString &text)
{
    if (text.size() != 1)
        return 0;
    const QByteArray bytes = codec->fromUnicode(text);
    // The codec puts "?" in place of a character it cannot encode, so that result counts as having
    // no byte.
    return bytes.size() == 1 && bytes != "?" ? bytes.at(0) : 0;
}

void appendCellText(QString &line, const TRecordCell &cell, const QLocale &locale)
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
    m_size = 0;
    m_file.setFileName(path);
    // Unbuffered: each row goes to the system in one write of our own.
    m_errorCode = 0;
    // NewOnly makes opening fail on an existing path, so an earlier file is not overwritten.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    m_folder = QFileInfo(path).absolutePath();
    m_sinceCheck.start();
    // Takes the default locale as it is now, not as it was at construction; the new object brings
    // its own number options, so grouping has to be switched off again.
    m_locale = QLocale();
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
    m_decimalPoint = singleByte(m_codec, m_locale.decimalPoint());
    m_minus = singleByte(m_codec, m_locale.negativeSign());
    // The C formatting's digits and layout, checked on one value.
    m_plainNumbers = m_decimalPoint != 0 && m_minus != 0 && m_locale.zeroDigit() == QLatin1Char('0')
                     && m_locale.toString(-1234.5, 'f', 3)
                            == QLatin1Char(m_minus) + QStringLiteral("1234") + QLatin1Char(m_decimalPoint)
                                   + QStringLiteral("500");
    return true;
}

bool CCsvRecordWriter::writeHeader(const std::vector<TRecordRow> &rows)
{
    QString text;
    for (const TRecordRow &row : rows)
        text += lineText(row, m_locale);
    // All header lines go out as one write, so a partial header is cut off as a whole.
    const QByteArray bytes = m_codec->fromUnicode(text);
    return write(std::string(bytes.constData(), size_t(bytes.size())));
}

void CCsvRecordWriter::appendCell(const TRecordCell &cell)
{
    // Neither direct route needs more than 20 characters: a 64-bit integer has up to 19 digits and
    // a sign, a value below 1e15 has 15 digits, sign, point and three decimals.
    char digits[64];
    switch (cell.kind) {
    case TRecordCell::Integer: {
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(cell.number)).ptr;
        m_line.append(digits, size_t(end - digits));
        return;
    }
    case TRecordCell::Value:
        // Ties, very large and non-finite values fall through to the locale, so that a value reads
        // the same whichever route wrote it.
        if (m_plainNumbers && std::isfinite(cell.number) && std::fabs(cell.number) < kPlainLimit
            && !isTie(cell.number)) {
            // The locale writes negative zero as "0,000" (but -0.0004 as "-0,000").
            const double value = cell.number == 0 ? 0.0 : cell.number;
            const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3).ptr;
            for (char *c = digits; c != end; ++c) {
                if (*c == '.')
                    *c = m_decimalPoint;
                else if (*c == '-')
                    *c = m_minus;
            }
            m_line.append(digits, size_t(end - digits));
            return;
        }
        break;
    case TRecordCell::Overload:
        m_line += "OL";
        return;
    case TRecordCell::Empty:
        return;
    // Text and offsets take the slower way through QString and the codec.
    default:
        break;
    }
    QString text;
    appendCellText(text, cell, m_locale);
    const QByteArray bytes = m_codec->fromUnicode(text);
    m_line.append(bytes.constData(), size_t(bytes.size()));
}

bool CCsvRecordWriter::writeRow(const TRecordRow &row)
{
    m_line.clear();
    for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0)
            m_line += ';';
        appendCell(row[c]);
    }
    m_line += '\n';
    return write(m_line);
}

bool CCsvRecordWriter::finish()
{
    if (!m_file.isOpen())
        return !m_failed;
    // After a failed write the check is skipped, since it could replace the first reason in
    // m_error with a later one.
    const bool inPlace = m_failed || stillInPlace();
    m_file.close();
    return inPlace && !m_failed;
}

QString CCsvRecordWriter::errorString() const
{
    return m_error;
}

bool CCsvRecordWriter::stillInPlace()
{
    // Compares the open descriptor with what the path names now: no links left means the file was
    // deleted, another device or inode means it was moved away or replaced.
    struct stat open {};
    struct stat named {};
    if (::fstat(m_file.handle(), &open) != 0 || open.st_nlink == 0
        || ::stat(QFile::encodeName(m_file.fileName()).constData(), &named) != 0 || named.st_dev != open.st_dev
        || named.st_ino != open.st_ino) {
        m_error = QCoreApplication::translate("QObject", "the file was removed");
        m_errorCode = 0;
        return false;
    }
    if (::access(QFile::encodeName(m_folder).constData(), W_OK) != 0) {
        m_errorCode = errno;
        m_error = qt_error_string(m_errorCode);
        return false;
    }
    return true;
}

bool CCsvRecordWriter::write(const std::string &bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    // Rows between two looks go out unchecked; finish() looks once more, whatever the time, to
    // cover the last of them.
    if (m_sinceCheck.elapsed() >= kPlaceCheckMs) {
        m_sinceCheck.restart();
        if (!stillInPlace()) {
            m_failed = true;
            return false;
        }
    }
    const int fd = m_file.handle();
    size_t done = 0;
    while (done < bytes.size()) {
        // The system may take only part: if 60 of 100 bytes go out, the next turn goes on from
        // byte 60.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so it is reported as a full disk.
        m_errorCode = n < 0 ? errno : ENOSPC;
        m_error = qt_error_string(m_errorCode);
        m_failed = true;
        // No cut line: the file ends at its last complete row.
        if (done > 0 && ::ftruncate(fd, m_size) != 0)
            m_error += QStringLiteral("; ") + qt_error_string(errno);
        return false;
    }
    // Advances only after a complete write, which makes m_size the length to cut back to when the
    // next one breaks off.
    m_size += qint64(done);
    return true;
}

QString CCsvRecordWriter::offsetText(float value)
{
    return QString::number(double(value), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Text counterpart of writeRow(): each cell goes through appendCellText(), which appendCell() also
// falls back on, so a new cell kind has to be handled there.
QString CCsvRecordWriter::lineText(const TRecordRow &row, const QLocale &locale)
{
    QString line;
    for (size_t c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += QLatin1Char(';');
        appendCellText(line, row[c], locale);
    }
    line += QLatin1Char('\n');
    return line;
}
