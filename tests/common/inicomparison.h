#pragma once

#include "inivaluefilter.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariant>

// What QSettings reads from an INI file beside what IniValueFilter reads in
// it: the first difference, or an empty text when both see the same keys
// with the same values. Only for content the filter keeps whole (no
// serialized value): QSettings decodes those. The content is written to
// scratchPath first.
inline QString iniReadingDifference(const QByteArray &content, const QString &scratchPath)
{
    QFile scratch(scratchPath);
    if (!scratch.open(QIODevice::WriteOnly | QIODevice::Truncate) || scratch.write(content) != content.size())
        return QStringLiteral("cannot write ") + scratchPath;
    scratch.close();

    // QSettings turns a leading "@@" into "@", reads a single "@String(...)"
    // as its text; the last of equal keys wins.
    const auto asRead = [](QString element) { return element.startsWith(QLatin1String("@@")) ? element.mid(1) : element; };
    QMap<QString, QVariant> expected;
    for (const IniValueFilter::Entry &entry : IniValueFilter::entries(content)) {
        QStringList elements;
        for (const QString &element : entry.elements)
            elements << asRead(element);
        QString single = elements.value(0);
        if (single.startsWith(QLatin1String("@String(")) && single.endsWith(QLatin1Char(')')))
            single = single.mid(8, single.size() - 9);
        expected[entry.group + entry.key] = entry.list ? QVariant(elements) : QVariant(single);
    }

    QSettings settings(scratchPath, QSettings::IniFormat);
    const QStringList keys = settings.allKeys();
    if (QSet<QString>(keys.begin(), keys.end()) != QSet<QString>(expected.keyBegin(), expected.keyEnd())) {
        const QStringList wanted = expected.keys();
        return QStringLiteral("keys differ: QSettings [%1], filter [%2]")
            .arg(keys.join(QLatin1Char('|')), wanted.join(QLatin1Char('|')));
    }
    for (const QString &key : keys) {
        // A key QSettings does not hold in its normal form cannot be looked up.
        if (key.isEmpty() || key.startsWith(QLatin1Char('/')) || key.endsWith(QLatin1Char('/'))
            || key.contains(QLatin1String("//")))
            continue;
        const QVariant value = settings.value(key);
        const QVariant &want = expected[key];
        if (value.userType() != want.userType() || value != want) {
            return QStringLiteral("key %1: QSettings %2 [%3], filter [%4]")
                .arg(key, QString::fromLatin1(value.typeName()), value.toStringList().join(QLatin1Char('|')),
                     want.toStringList().join(QLatin1Char('|')));
        }
    }
    return QString();
}
