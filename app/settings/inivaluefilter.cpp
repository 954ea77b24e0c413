#include "inivaluefilter.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

// One logical line of the file, as QSettings splits it: a quote may span
// line ends, a backslash continues the line, ';' outside quotes ends it.
struct Line
{
    int start = 0;
    int end = 0;
    int equals = -1; // first '=' outside quotes, or -1
};

bool nextLine(const QByteArray &data, int &pos, Line &line)
{
    const int size = data.size();
    int start = pos;
    while (start < size && (data.at(start) == ' ' || data.at(start) == '\t' || isLineEnd(data.at(start))))
        ++start;
    bool quoted = false;
    int equals = -1;
    int i = start;
    while (i < size) {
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
            if (i < size) {
                const char next = data.at(i++);
                if (i < size && isLineEnd(next) && isLineEnd(data.at(i)) && data.at(i) != next)
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                // A comment: QSettings skips it and starts the line after it.
                while (i < size && !isLineEnd(data.at(i)))
                    ++i;
                while (i < size && (data.at(i) == ' ' || data.at(i) == '\t' || isLineEnd(data.at(i))))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    if (start >= size)
        return false;
    line.start = start;
    line.end = i;
    line.equals = equals;
    pos = i;
    return true;
}

// The key of data[from, to) as QSettings unescapes it: '\' separates
// groups, "%XX" and "%UXXXX" are characters.
QString unescapedKey(const QByteArray &data, int from, int to)
{
    while (to > from && (data.at(to - 1) == ' ' || data.at(to - 1) == '\t'))
        --to;
    QString key;
    int i = from;
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        const int digits = (c == '%' && i + 1 < to && data.at(i + 1) == 'U') ? 4 : 2;
        const int first = i + 1 + (digits == 4 ? 1 : 0);
        bool ok = false;
        const uint code = (c == '%' && first + digits <= to) ? data.mid(first, digits).toUInt(&ok, 16) : 0;
        if (ok) {
            key += QChar(ushort(code));
            i = first + digits;
        } else {
            key += QLatin1Char(c);
            ++i;
        }
    }
    return key;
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
// drops its character; a numeric one keeps the low 16 bits of any number of
// digits. Elements are separated by commas outside quotes.
void unescapeValue(const QByteArray &data, int from, int to, IniValueFilter::Entry &entry)
{
    QString current;
    bool quoted = false;
    bool currentQuoted = false;
    int i = from;
    const auto skipSpaces = [&] {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    skipSpaces();
    int chopLimit = 0;
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            if (++i >= to)
                break;
            const char e = data.at(i++);
            if (const char mapped = simpleEscape(e)) {
                current += QLatin1Char(mapped);
            } else if ((e == 'x' && i < to && hexValue(data.at(i)) >= 0) || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                uint code = e == 'x' ? 0 : uint(e - '0');
                for (; i < to && hexValue(data.at(i)) >= 0 && hexValue(data.at(i)) < base; ++i)
                    code = (code * uint(base) + uint(hexValue(data.at(i)))) & 0xffffu;
                current += QChar(ushort(code));
            }
            chopLimit = current.size();
        } else if (c == '"') {
            ++i;
            currentQuoted = true;
            quoted = !quoted;
            if (!quoted)
                skipSpaces();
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
            current += QString::fromLatin1(data.constData() + i, j - i);
            i = j;
        }
    }
    if (!currentQuoted)
        chopTrailingSpaces(current, chopLimit);
    entry.elements.append(current);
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

QByteArray withoutSerializedValues(const QByteArray &content, int *changed, const Rule &rule)
{
    int count = 0;
    QByteArray out;
    int copied = 0;
    int pos = 0;
    Line line;
    while (nextLine(content, pos, line)) {
        if (line.equals < 0 || content.at(line.start) == '[')
            continue;
        Entry entry;
        entry.key = unescapedKey(content, line.start, line.equals);
        unescapeValue(content, line.equals + 1, line.end, entry);
        const QByteArray raw = content.mid(line.equals + 1, line.end - line.equals - 1);
        const std::optional<QByteArray> kept = rule(entry, raw);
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
