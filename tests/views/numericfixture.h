#pragma once

#include "cdata.h"
#include "cdevices.h"
#include "rawdlldata.h"

#include <QVector>

#include <initializer_list>
#include <memory>

// A data store laid out like a device with one three-axis module and one
// temperature channel, and samples built from plain lists.
namespace NumericFixture {

inline void setGeometry(CData &data, quint16 field, quint16 temperature)
{
    data.blockGeometry.fieldChannels = field;
    data.blockGeometry.temperatureChannels = temperature;
}

inline RawDllData sample(const QVector<float> &values, const QVector<qint16> &status = {},
                         qint32 time = 0)
{
    RawDllData d;
    d.resize(values.size());
    d.time = time;
    for (int i = 0; i < values.size(); ++i) {
        d.values[i] = values[i];
        d.status[i] = i < status.size() ? status[i] : qint16(RawDllData::Valid);
    }
    return d;
}

// One listed device with the given sensor and channels-per-temperature
// counts; leaving the scope takes it off the registry again.
inline std::unique_ptr<CDevices> listDevice(quint16 sensors, quint16 perTemperature)
{
    auto entry = std::make_unique<CDevices>(QStringLiteral("Sim"), CDevices::UsbDevice);
    entry->anzSens = sensors;
    entry->chanPerTemp = perTemperature;
    CDevices::select(CDevices::listed().indexOf(entry.get()));
    return entry;
}

} // namespace NumericFixture
