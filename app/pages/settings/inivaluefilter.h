#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <QVariant>

#include <memory>

// QSettings decodes values of the forms "@Variant(...)", "@Rect(...)" and
// the like when it parses a file, whatever key they stand under: a crafted
// "@Variant(" value makes it build a list of 2^31 entries. The settings
// files hold only plain values, so such lines are left out before QSettings
// sees the file, and their keys read as missing.
namespace IniValueFilter {

// A value as the settings files hold them: a text, or a number or truth
// value still held as written. A list or any other type counts as missing.
bool isPlain(const QVariant &value);

// The content without the lines whose value (or one value of a list) is a
// serialized one; *dropped tells how many were left out.
QByteArray withoutSerializedValues(const QByteArray &content, int *dropped = nullptr);

// A path QSettings may read in place of fileName: the file itself when it is
// clean, else a temporary copy without the serialized values.
class ReadableCopy
{
public:
    explicit ReadableCopy(const QString &fileName);
    QString path() const { return copy ? copy->fileName() : original; }

private:
    QString original;
    std::unique_ptr<QTemporaryFile> copy;
};

// Removes serialized values from the file itself, before QSettings opens
// it for writing (it reads the old content back when it saves). False when
// the file held some and could not be rewritten.
bool dropSerializedValues(const QString &fileName);

} // namespace IniValueFilter
