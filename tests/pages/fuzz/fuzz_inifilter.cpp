// libFuzzer target: the settings filter, and every settings record loading
// and saving an INI file. The filter reads a file as QSettings does (the two
// are compared on what the filter keeps, so QSettings never decodes a
// serialized value), filtering that again changes nothing, and a record
// reads back what it saved.
#include "cconfigfile.h"
#include "fuzzsetup.h"
#include "inicomparison.h"
#include "inivaluefilter.h"
#include "malarmsettingsstruct.h"
#include "mchannelstruct.h"
#include "mdatasettingsstruct.h"
#include "mnetworkconfigstruct.h"
#include "mplotconfigstruct.h"
#include "msaveconfigstruct.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

bool writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The fields of a record, in its table's order.
template <class Record>
QVariantList fieldsOf(const Record &record)
{
    QVariantList fields;
    Record::forEachField(record, [&fields](const char *, const auto &member, auto) { fields << QVariant::fromValue(member); });
    return fields;
}

// A record loads the file, saves over it and loads what it saved: the same
// values come back.
template <class Record>
void loadAndSave(const QString &name, const QByteArray &content)
{
    if (!writeFile(name, content))
        std::abort();
    Record record;
    record.loadFromFile(name, QSettings::IniFormat);
    record.saveToFile(name, QSettings::IniFormat);
    Record again;
    again.loadFromFile(name, QSettings::IniFormat);
    if (fieldsOf(again) != fieldsOf(record))
        qFatal("%s does not read back what was saved", qPrintable(name));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setUpFuzzer<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), int(size));
    const QByteArray kept = IniValueFilter::withoutSerializedValues(content);
    int changed = -1;
    if (IniValueFilter::withoutSerializedValues(kept, &changed) != kept || changed != 0)
        qFatal("filtering what the filter kept changed it");
    const QString difference = iniReadingDifference(kept, QStringLiteral("kept.ini"));
    if (!difference.isEmpty())
        qFatal("the filter and QSettings differ: %s", qPrintable(difference));

    loadAndSave<MNetworkConfigStruct>(QStringLiteral("network.ini"), content);
    loadAndSave<MDataSettingsStruct>(QStringLiteral("dataConfig.ini"), content);
    loadAndSave<MPlotConfigStruct>(QStringLiteral("plot.ini"), content);
    loadAndSave<MAlarmSettingsStruct>(QStringLiteral("alarm.ini"), content);
    loadAndSave<MSaveConfigStruct>(QStringLiteral("conf.ini"), content);
    // "channels.ini" keeps serialized colours, rewritten as QSettings writes them.
    if (!writeFile(QStringLiteral("channels.ini"), content))
        std::abort();
    MChannelStruct channels(8);
    channels.loadFromFile(QStringLiteral("channels.ini"), QSettings::IniFormat);
    channels.saveToFile(QStringLiteral("channels.ini"), QSettings::IniFormat);
    MChannelStruct(8).loadFromFile(QStringLiteral("channels.ini"), QSettings::IniFormat);
    if (!writeFile(CConfigFile::fileName(), content))
        std::abort();
    CConfigFile config;
    config.value(QStringLiteral("GuiSize"));
    config.groupValue(QStringLiteral("SavePlot"), QStringLiteral("Folder"));
    config.setValue(QStringLiteral("LogFileCount"), 3);
    config.sync();
    return 0;
}
