#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

// QSettings decodes values of the forms "@Variant(...)", "@Rect(...)" and
// the like when it parses a file, whatever key they stand under: a crafted
// "@Variant(" value makes it build a list of 2^31 entries. The settings
// files hold only plain values, so such lines are left out before QSettings
// sees the file, and their keys read as missing. The file is split into
// sections and entries and their values unescaped exactly as QSettings does
// it, so that no spelling of '@' (an escape, a quote or a backslash across
// lines, a byte order mark) slips through.
namespace IniValueFilter {

// A value as the settings files hold them: a text, or a number or truth
// value still held as written. A list or any other type counts as missing.
bool isPlain(const QVariant &value);

// One entry of a file as QSettings reads it.
struct Entry
{
    QString group;        // the section's group and '/', empty at the top level
    QString key;          // unescaped, groups separated by '/', without the section
    QStringList elements; // the value unescaped: one element, or those of a list
    bool list = false;
};

// Every entry of an INI file's content, in file order.
QVector<Entry> entries(const QByteArray &content);

// Whether QSettings would decode the value, or one element of its list, as
// a serialized one ("@..." other than "@@..."; a single "@String(...)" is
// the text QSettings writes so when it holds a NUL character).
bool isSerialized(const Entry &entry);

// What a file keeps of an entry: nothing (the entry is left out), or the
// value's text to write after "key=".
using Rule = std::function<std::optional<QByteArray>(const Entry &entry, const QByteArray &rawValue)>;

// Leaves out the entries holding a serialized value, keeps the others as written.
std::optional<QByteArray> plainValuesOnly(const Entry &entry, const QByteArray &rawValue);

// "@Variant(...)" holding the given QDataStream bytes, escaped as QSettings
// writes it, so that a value rewritten from it reads back as QSettings's own.
QByteArray escapedVariant(const QByteArray &streamed);

// The content with the rule applied to every entry; *changed tells how many
// entries were left out or rewritten.
QByteArray withoutSerializedValues(const QByteArray &content, int *changed = nullptr,
                                   const Rule &rule = Rule(plainValuesOnly));

// A path QSettings may read in place of fileName: the file itself when the
// rule changes nothing, else a temporary copy with the rule applied.
class ReadableCopy
{
public:
    explicit ReadableCopy(const QString &fileName, const Rule &rule = Rule(plainValuesOnly));
    QString path() const { return copy ? copy->fileName() : original; }

private:
    QString original;
    std::unique_ptr<QTemporaryFile> copy;
};

// Applies the rule to the file itself, before QSettings opens it for
// writing (it reads the old content back when it saves). False when the
// rule changed something and the file could not be rewritten.
bool dropSerializedValues(const QString &fileName, const Rule &rule = Rule(plainValuesOnly));

} // namespace IniValueFilter
