#include "cconfigfile.h"

#include "enginelog.h"
#include "inifilestatus.h"

#include <QFile>

namespace {
const QString kGeneral = QStringLiteral("General");

QString generalKey(const QString &key)
{
    return kGeneral + QLatin1Char('/') + key;
}

// The file without serialized values; where it cannot be rewritten, the
// readable copy reads it without them all the same.
QString cleanedFileName()
{
    if (const QString problem = IniFileStatus::readProblem(CConfigFile::fileName()); !problem.isEmpty())
        IniFileStatus::noteUnreadable(CConfigFile::fileName(), problem);
    if (!IniValueFilter::dropSerializedValues(CConfigFile::fileName()))
        qCWarning(lcEngine) << "Cannot remove serialized values from" << CConfigFile::fileName();
    return CConfigFile::fileName();
}

QVariant plain(const QVariant &stored, const QVariant &defaultValue)
{
    return IniValueFilter::isPlain(stored) ? stored : defaultValue;
}
} // namespace

QString CConfigFile::fileName()
{
    return QStringLiteral("ConfigFile.ini");
}

bool CConfigFile::exists()
{
    return QFile::exists(fileName());
}

CConfigFile::CConfigFile()
    : m_source(cleanedFileName())
    , m_settings(m_source.path(), QSettings::IniFormat)
{
}

bool CConfigFile::contains(const QString &key) const
{
    return m_settings.contains(key) || m_settings.contains(generalKey(key));
}

QVariant CConfigFile::value(const QString &key, const QVariant &defaultValue) const
{
    if (m_settings.contains(key))
        return plain(m_settings.value(key), defaultValue);
    if (m_settings.contains(generalKey(key)))
        return plain(m_settings.value(generalKey(key)), defaultValue);
    return defaultValue;
}

// The old copy in a "General" group is dropped so that the file holds one value.
void CConfigFile::setValue(const QString &key, const QVariant &value)
{
    m_settings.remove(generalKey(key));
    m_settings.setValue(key, value);
}

QVariant CConfigFile::groupValue(const QString &group, const QString &key,
                                 const QVariant &defaultValue) const
{
    const QString path = group + QLatin1Char('/') + key;
    return m_settings.contains(path) ? plain(m_settings.value(path), defaultValue) : defaultValue;
}

void CConfigFile::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    m_settings.setValue(group + QLatin1Char('/') + key, value);
}

bool CConfigFile::sync()
{
    m_settings.sync();
    // A damaged old file reads as a format error; the new one is written.
    return m_settings.status() != QSettings::AccessError;
}
