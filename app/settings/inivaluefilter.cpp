#include "inivaluefilter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || isLineEnd(c);
}

bool hasUtf8Bom(const QByteArray &data)
{
    return data.startsWith("\xef\xbb\xbf");
}

// One logical line of the file, as QSettings splits it: a quote may span
// line ends, a backslash takes the character after it (a line end with its
// partner), ';' outside quotes ends it, and a line that begins with ';' is a
// comment.
struct Line
{
    int start = 0;
    int end = 0;
    int equals = -1; // first '=' outside quotes, or -1
};

// The next line of data[pos, end), or false at the end.
bool nextLine(const QByteArray &data, int end, int &pos, Line &line)
{
    int start = pos;
    while (start < end && isSpace(data.at(start)))
        ++start;
    bool quoted = false;
    int equals = -1;
    int i = start;
    while (i < end) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (isLineEnd(c)) {
            if (i == start + 1) {
                ++start;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < end) {
                const char next = data.at(i++);
                if (i < end && isLineEnd(next) && isLineEnd(data.at(i)) && data.at(i) != next)
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                // A comment: QSettings skips it and starts the line after it.
                while (i < end && !isLineEnd(data.at(i)))
                    ++i;
                while (i < end && isSpace(data.at(i)))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    if (i <= start)
        return false;
    line.start = start;
    line.end = i;
    line.equals = equals;
    return true;
}

// A key or group name of data[from, to) as QSettings unescapes it: '\'
// separates groups, "%XX" and "%UXXXX" are characters (read as QSettings
// reads them, with QByteArray::toInt).
QString unescapedKey(const QByteArray &data, int from, int to)
{
    QString key;
    int i = from;
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != '%' || i == to - 1) {
            key += QLatin1Char(c);
            ++i;
            continue;
        }
        const int digits = data.at(i + 1) == 'U' ? 4 : 2;
        const int first = i + 1 + (digits == 4 ? 1 : 0);
        bool ok = false;
        const int code = first + digits <= to ? data.mid(first, digits).toInt(&ok, 16) : 0;
        if (ok) {
            key += QChar(code);
            i = first + digits;
        } else {
            key += QLatin1Char('%');
            ++i;
        }
    }
    return key;
}

// The group that a section header line names, as QSettings names it: empty
// for the top level, else the name and '/'.
QString sectionGroup(const QByteArray &data, const Line &line)
{
    const int close = data.indexOf(']', line.start);
    const int nameEnd = close < 0 || close >= line.end ? line.end : close;
    const QByteArray name = data.mid(line.start + 1, nameEnd - line.start - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
    return unescapedKey(name, 0, name.size()) + QLatin1Char('/');
}

void chopTrailingSpaces(QString &s, int limit)
{
    int n = s.size();
    while (n > limit && (s.at(n - 1) == QLatin1Char(' ') || s.at(n - 1) == QLatin1Char('\t')))
        --n;
    s.truncate(n);
}

char simpleEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': case '?': case '\'': case '\\': return c;
    default: return 0;
    }
}

// The value of data[from, to) as QSettings unescapes it. An unknown escape
// drops its character, a backslash before a line end drops the line end
// (both characters of a pair); a numeric escape keeps the low 16 bits of
// any number of digits. Elements are separated by commas outside quotes.
// Trailing blanks are dropped, except when the value ends inside an escape.
// The text between escapes goes through the file's codec (UTF-8 after a
// byte order mark, which the codec also drops at the start of a piece).
void unescapeValue(const QByteArray &data, int from, int to, QTextCodec *codec, IniValueFilter::Entry &entry)
{
    QString current;
    bool quoted = false;
    bool currentQuoted = false;
    bool endedInEscape = false;
    int i = from;
    const auto skipSpaces = [&] {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    // A numeric escape's digits from i on; false when they run to the end.
    const auto numericEscape = [&](uint code, int base) {
        for (; i < to && hexValue(data.at(i)) >= 0 && hexValue(data.at(i)) < base; ++i)
            code = (code * uint(base) + uint(hexValue(data.at(i)))) & 0xffffu;
        current += QChar(ushort(code));
        return i < to;
    };
    skipSpaces();
    int chopLimit = 0;
    while (i < to && !endedInEscape) {
        const char c = data.at(i);
        if (c == '\\') {
            if (++i >= to) {
                endedInEscape = true;
                break;
            }
            const char e = data.at(i++);
            if (const char mapped = simpleEscape(e)) {
                current += QLatin1Char(mapped);
            } else if (e == 'x') {
                if (i >= to)
                    endedInEscape = true;
                else if (hexValue(data.at(i)) >= 0)
                    endedInEscape = !numericEscape(0, 16);
            } else if (e >= '0' && e <= '7') {
                endedInEscape = !numericEscape(uint(e - '0'), 8);
            } else if (isLineEnd(e)) {
                if (i < to && isLineEnd(data.at(i)) && data.at(i) != e)
                    ++i;
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            quoted = !quoted;
            if (!quoted) {
                skipSpaces();
                chopLimit = current.size();
            }
        } else if (c == ',' && !quoted) {
            if (!currentQuoted)
                chopTrailingSpaces(current, chopLimit);
            entry.list = true;
            entry.elements.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
        } else {
            int j = i + 1;
            while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
                ++j;
            current += codec ? codec->toUnicode(data.constData() + i, j - i)
                             : QString::fromLatin1(data.constData() + i, j - i);
            i = j;
        }
    }
    if (!currentQuoted && !endedInEscape)
        chopTrailingSpaces(current, chopLimit);
    entry.elements.append(current);
}

// An entry and where its line stands in the file.
struct Located
{
    IniValueFilter::Entry entry;
    Line line;
};

// Every entry of the file in file order, found as QSettings finds them: a
// first pass over the file (after a UTF-8 byte order mark) finds the section
// headers; the lines between two headers are then read on their own, the
// ones before the first from the file's first byte on.
QVector<Located> locatedEntries(const QByteArray &data)
{
    QTextCodec *codec = hasUtf8Bom(data) ? QTextCodec::codecForName("UTF-8") : nullptr;
    QVector<Located> out;
    const auto readSection = [&](const QString &group, int from, int to) {
        int pos = from;
        Line line;
        while (nextLine(data, to, pos, line)) {
            if (line.equals < 0)
                continue;
            Located located;
            located.line = line;
            located.entry.group = group;
            int keyEnd = line.equals;
            while (keyEnd > line.start && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t'))
                --keyEnd;
            located.entry.key = unescapedKey(data, line.start, keyEnd);
            unescapeValue(data, line.equals + 1, line.end, codec, located.entry);
            out.append(located);
        }
    };
    QString group;
    int sectionStart = 0;
    int pos = codec ? 3 : 0;
    Line line;
    while (nextLine(data, data.size(), pos, line)) {
        if (data.at(line.start) != '[')
            continue;
        readSection(group, sectionStart, line.start);
        group = sectionGroup(data, line);
        sectionStart = line.end;
    }
    readSection(group, sectionStart, data.size());
    return out;
}

} // namespace

namespace IniValueFilter {

bool isPlain(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isSerialized(const Entry &entry)
{
    // A text holding a NUL character is written "@String(...)" and read back
    // as that text; in a list it makes QSettings read a variant list.
    if (!entry.list && entry.elements.value(0).startsWith(QLatin1String("@String(")))
        return false;
    for (const QString &element : entry.elements) {
        if (element.startsWith(QLatin1Char('@')) && !element.startsWith(QLatin1String("@@")))
            return true;
    }
    return false;
}

std::optional<QByteArray> plainValuesOnly(const Entry &entry, const QByteArray &rawValue)
{
    if (isSerialized(entry))
        return std::nullopt;
    return rawValue;
}

QByteArray escapedVariant(const QByteArray &streamed)
{
    QByteArray out("@Variant(");
    bool quotes = false;
    bool escapeNextIfHex = false;
    for (const char c : streamed) {
        const uchar u = uchar(c);
        if (c == ';' || c == ',' || c == '=')
            quotes = true;
        if (escapeNextIfHex && hexValue(c) >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case '\0': out += "\\0"; escapeNextIfHex = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (u <= 0x1f || u >= 0x7f) {
                out += "\\x" + QByteArray::number(u, 16);
                escapeNextIfHex = true;
            } else {
                out += c;
            }
        }
    }
    out += ')';
    return quotes ? '"' + out + '"' : out;
}

QVector<Entry> entries(const QByteArray &content)
{
    QVector<Entry> out;
    for (const Located &located : locatedEntries(content))
        out.append(located.entry);
    return out;
}

QByteArray withoutSerializedValues(const QByteArray &content, int *changed, const Rule &rule)
{
    int count = 0;
    QByteArray out;
    int copied = 0;
    for (const Located &located : locatedEntries(content)) {
        const Line &line = located.line;
        const QByteArray raw = content.mid(line.equals + 1, line.end - line.equals - 1);
        const std::optional<QByteArray> kept = rule(located.entry, raw);
        if (kept && *kept == raw)
            continue;
        ++count;
        out += content.mid(copied, line.start - copied);
        if (kept)
            out += content.mid(line.start, line.equals + 1 - line.start) + *kept;
        copied = line.end;
    }
    if (changed)
        *changed = count;
    if (count == 0)
        return content;
    return out + content.mid(copied);
}

ReadableCopy::ReadableCopy(const QString &fileName, const Rule &rule)
    : original(fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    int changed = 0;
    const QByteArray clean = withoutSerializedValues(file.readAll(), &changed, rule);
    if (changed == 0)
        return;
    copy = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("orvex-settings-XXXXXX.ini")));
    if (!copy->open() || copy->write(clean) != clean.size() || !copy->flush()) {
        // Nothing that could be read safely: an empty file, all keys missing.
        copy->resize(0);
    }
    copy->close();
}

bool dropSerializedValues(const QString &fileName, const Rule &rule)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    int changed = 0;
    const QByteArray clean = withoutSerializedValues(file.readAll(), &changed, rule);
    file.close();
    if (changed == 0)
        return true;
    QSaveFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(clean) == clean.size() && out.commit();
}

} // namespace IniValueFilter
