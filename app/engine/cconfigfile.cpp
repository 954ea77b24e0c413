#include "cconfigfile.h"

#include <QFile>

namespace {
const QString kGeneral = QStringLiteral("General");

QString generalKey(const QString &key)
{
    return kGeneral + QLatin1Char('/') + key;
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
    : m_settings(fileName(), QSettings::IniFormat)
{
}

bool CConfigFile::contains(const QString &key) const
{
    return m_settings.contains(key) || m_settings.contains(generalKey(key));
}

QVariant CConfigFile::value(const QString &key, const QVariant &defaultValue) const
{
    if (m_settings.contains(key))
        return m_settings.value(key);
    return m_settings.value(generalKey(key), defaultValue);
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
    return m_settings.value(group + QLatin1Char('/') + key, defaultValue);
}

void CConfigFile::setGroupValue(const QString &group, const QString &key, const QVariant &value)
{
    m_settings.setValue(group + QLatin1Char('/') + key, value);
}

bool CConfigFile::sync()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}
