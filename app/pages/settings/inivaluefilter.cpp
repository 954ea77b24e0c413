/*
 * Works on the raw bytes of an INI file and leaves out the logical lines whose value QSettings
 * would decode into an object. withoutSerializedValues splits the content into lines and walks
 * each value character by character, unescaping as it goes, so an '@' written as an escape is
 * found too. ReadableCopy puts the result into a temporary file for reading, while
 * dropSerializedValues rewrites the file itself. Splitting and unescaping have to follow
 * QSettings, or the two would disagree on where a value begins.
 */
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
    // Marks the end of a hex escape for decodeAt.
    return -1;
}

// One character of a value at i as QSettings unescapes it ("\x40", "\100"
// and "\@" are '@' as well); i moves past it.
uint decodeAt(const QByteArray &v, int &i)
{
    // A backslash with nothing after it stands for itself.
    if (v.at(i) != '\\' || i + 1 >= v.size())
        return uchar(v.at(i++));
    const char c = v.at(i + 1);
    i += 2;
    uint u = 0;
    if (c == 'x') {
        // Bounded: the value only has to be compared with '@'.
        for (int digits = 0; i < v.size() && hexValue(v.at(i)) >= 0 && digits < 8; ++digits)
            u = u * 16 + uint(hexValue(v.at(i++)));
        return u;
    }
    if (c >= '0' && c <= '7') {
        // For "\100" u goes 1, 8, 64, and 64 is '@'; the hex branch gets there from "\x40" with 4
        // * 16 + 0.
        u = uint(c - '0');
        for (int digits = 1; i < v.size() && v.at(i) >= '0' && v.at(i) <= '7' && digits < 11; ++digits)
            u = u * 8 + uint(v.at(i++) - '0');
        return u;
    }
    // Escapes such as "\n" return their letter, which is enough for a comparison with '@'.
    return uchar(c);
}

// Whether the value, or one element of the list it forms (elements are
// separated by commas outside quotes), starts with '@' other than "@@".
bool holdsSerializedValue(const QByteArray &value)
{
    bool quoted = false;
    bool atElementStart = true;
    int i = 0;
    while (i < value.size()) {
        const char raw = value.at(i);
        if (atElementStart && (raw == ' ' || raw == '\t')) {
            ++i;
            continue;
        }
        // A quote leaves atElementStart set, so an '@' right behind it still counts as the start
        // of the element.
        if (raw == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && raw == ',') {
            atElementStart = true;
            ++i;
            continue;
        }
        const uint c = decodeAt(value, i);
        // "@Rect(0 0 1 1)", "a, @Rect(0 0 1 1)" and a lone "@" are reported. "@@home" is a text
        // with an escaped '@' and passes, as does "me@home", where '@' is not at the start.
        if (atElementStart && c == '@') {
            if (i >= value.size())
                return true;
            int next = i;
            if (decodeAt(value, next) != '@')
                return true;
            i = next;
        }
        atElementStart = false;
    }
    return false;
}

// The logical lines of an INI file: a backslash at the end of a line
// continues it on the next, as QSettings reads it.
QList<QByteArray> logicalLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    int start = 0;
    int i = 0;
    while (i < content.size()) {
        const char c = content.at(i);
        // The backslash takes the next character with it, and CR LF counts as one line end, hence
        // three bytes.
        if (c == '\\' && i + 1 < content.size()) {
            i += (content.at(i + 1) == '\r' && i + 2 < content.size() && content.at(i + 2) == '\n') ? 3 : 2;
            continue;
        }
        // CR LF gives an extra empty line: "a=1\r\nb=2" becomes "a=1", "" and "b=2". That only
        // adds blank lines to a rewritten file.
        if (c == '\n' || c == '\r') {
            lines.append(content.mid(start, i - start));
            ++i;
            start = i;
            continue;
        }
        ++i;
    }
    if (start < content.size())
        lines.append(content.mid(start));
    return lines;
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

QByteArray withoutSerializedValues(const QByteArray &content, int *dropped)
{
    int left = 0;
    QByteArray out;
    out.reserve(content.size());
    for (const QByteArray &line : logicalLines(content)) {
        const QByteArray trimmed = line.trimmed();
        // Without a key before the '=' a line is no entry and is kept, as are comments and section
        // headings.
        const int eq = line.indexOf('=');
        const bool entry = eq > 0 && !trimmed.startsWith(';') && !trimmed.startsWith('#') && !trimmed.startsWith('[');
        if (entry && holdsSerializedValue(line.mid(eq + 1))) {
            ++left;
            continue;
        }
        out += line;
        out += '\n';
    }
    if (dropped)
        *dropped = left;
    // With nothing dropped the bytes come back unchanged, including their line ends, which the
    // rebuilt text turns into "\n".
    return left == 0 ? content : out;
}

ReadableCopy::ReadableCopy(const QString &fileName)
    : original(fileName)
{
    QFile file(fileName);
    // An unreadable or missing file keeps its own path, and the reader meets the problem itself.
    if (!file.open(QIODevice::ReadOnly))
        return;
    int dropped = 0;
    const QByteArray clean = withoutSerializedValues(file.readAll(), &dropped);
    if (dropped == 0)
        return;
    copy = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("orvex-settings-XXXXXX.ini")));
    if (!copy->open() || copy->write(clean) != clean.size() || !copy->flush()) {
        // Nothing that could be read safely: an empty file, all keys missing.
        copy->resize(0);
    }
    // The closed file stays on disk until this object is destroyed, so the object must outlive the
    // use of path().
    copy->close();
}

bool dropSerializedValues(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    int dropped = 0;
    const QByteArray clean = withoutSerializedValues(file.readAll(), &dropped);
    // Closed before the replacement, since Windows does not replace a file that is still open.
    file.close();
    if (dropped == 0)
        return true;
    QSaveFile out(fileName);
    // QSaveFile replaces the old file only in commit, so a failed write leaves the old content in
    // place.
    return out.open(QIODevice::WriteOnly) && out.write(clean) == clean.size() && out.commit();
}

} // namespace IniValueFilter
