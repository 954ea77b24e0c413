#pragma once

#include "inifilestatus.h"
#include "inivaluefilter.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include <vector>

// Shared load/save of the flat settings records. A record lists each key once:
//
//   static const char *iniGroup();
//   template <class Self, class Visit> static void forEachField(Self &self, Visit &&visit)
//   { visit("key", self.member, IniRecord::as<StoredType>); ... }
//
// The table fixes key, member and the type the key is stored as in one line,
// so load and save cannot disagree; a key's default is its member's
// initialiser, read from a default-constructed record.
namespace IniRecord {

template <class T>
struct StoredAs
{
    using type = T;
};
template <class T>
constexpr StoredAs<T> as{};

// A text that is not a number reads as 0; so does a number that is not finite.
template <class T>
T fromVariant(const QVariant &v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return v.toBool();
    } else if constexpr (std::is_same_v<T, QString>) {
        return v.toString();
    } else if constexpr (std::is_floating_point_v<T>) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && std::isfinite(d) ? static_cast<T>(d) : T(0);
    } else if constexpr (std::is_unsigned_v<T>) {
        bool ok = false;
        const qulonglong u = v.toULongLong(&ok);
        return ok && u <= qulonglong(std::numeric_limits<T>::max()) ? static_cast<T>(u) : T(0);
    } else {
        static_assert(std::is_integral_v<T>, "unsupported settings field type");
        bool ok = false;
        const qlonglong i = v.toLongLong(&ok);
        return ok && i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()
            ? static_cast<T>(i) : T(0);
    }
}

template <class Record>
QSettings &write(QSettings &settings, const Record &record)
{
    settings.beginGroup(QString::fromLatin1(Record::iniGroup()));
    Record::forEachField(record, [&settings](const char *key, const auto &member, auto tag) {
        using Stored = typename decltype(tag)::type;
        settings.setValue(QString::fromLatin1(key), QVariant::fromValue(static_cast<Stored>(member)));
    });
    settings.endGroup();
    return settings;
}

// A record may mend values it cannot work with after reading (void afterRead()).
template <class Record, class = void>
struct HasAfterRead : std::false_type
{
};
template <class Record>
struct HasAfterRead<Record, std::void_t<decltype(std::declval<Record &>().afterRead())>> : std::true_type
{
};

// Every field is assigned: a missing key gives its default, not the old value.
template <class Record>
QSettings &read(QSettings &settings, Record &record)
{
    const Record pristine;
    std::vector<QVariant> defaults;
    Record::forEachField(pristine, [&defaults](const char *, const auto &member, auto tag) {
        using Stored = typename decltype(tag)::type;
        defaults.push_back(QVariant::fromValue(static_cast<Stored>(member)));
    });
    settings.beginGroup(QString::fromLatin1(Record::iniGroup()));
    size_t field = 0;
    Record::forEachField(record, [&settings, &defaults, &field](const char *key, auto &member, auto tag) {
        using Stored = typename decltype(tag)::type;
        using Member = std::remove_reference_t<decltype(member)>;
        QVariant v = settings.value(QString::fromLatin1(key), defaults[field]);
        if (!IniValueFilter::isPlain(v))
            v = defaults[field];
        ++field;
        member = static_cast<Member>(fromVariant<Stored>(v));
    });
    settings.endGroup();
    if constexpr (HasAfterRead<Record>::value)
        record.afterRead();
    return settings;
}

// True only when the file was really written. A damaged old file reads as
// a format error while the new content is written all the same: only an
// access error is a failed write (IniFileStatus::writeProblem says why).
template <class Record>
bool saveToFile(const Record &record, const QString &fileName, QSettings::Format format)
{
    if (!IniValueFilter::dropSerializedValues(fileName))
        return false;
    QSettings settings(fileName, format);
    write(settings, record);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

// A missing file leaves the record as it was; so does one that cannot be
// read, which is noted for the window (IniFileStatus).
template <class Record>
bool loadFromFile(Record &record, const QString &fileName, QSettings::Format format)
{
    if (!QFile::exists(fileName))
        return false;
    if (const QString problem = IniFileStatus::readProblem(fileName); !problem.isEmpty()) {
        IniFileStatus::noteUnreadable(fileName, problem);
        return false;
    }
    const IniValueFilter::ReadableCopy source(fileName);
    QSettings settings(source.path(), format);
    read(settings, record);
    return true;
}

// The record's fields in table order, for comparing records.
template <class Record>
QVariantList fieldValues(const Record &record)
{
    QVariantList values;
    Record::forEachField(record, [&values](const char *, const auto &member, auto) {
        values << QVariant::fromValue(member);
    });
    return values;
}

// Gives a record its file operations, its QSettings stream operators and
// field-by-field comparison.
template <class Derived>
struct Base
{
    friend bool operator==(const Derived &a, const Derived &b) { return fieldValues(a) == fieldValues(b); }
    friend bool operator!=(const Derived &a, const Derived &b) { return !(a == b); }
    bool saveToFile(const QString &fileName, QSettings::Format format) const
    {
        return IniRecord::saveToFile(static_cast<const Derived &>(*this), fileName, format);
    }
    bool loadFromFile(const QString &fileName, QSettings::Format format)
    {
        return IniRecord::loadFromFile(static_cast<Derived &>(*this), fileName, format);
    }
    friend QSettings &operator<<(QSettings &settings, const Derived &record)
    {
        return IniRecord::write(settings, record);
    }
    friend QSettings &operator>>(QSettings &settings, Derived &record)
    {
        return IniRecord::read(settings, record);
    }
};

} // namespace IniRecord
