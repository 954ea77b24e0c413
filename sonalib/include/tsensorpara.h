#pragma once

#include <QString>
#include <QtGlobal>

// Calibration parameters of one sensor module, as one <sensor> element of a
// sensor-parameter file holds them. Axis index 0, 1, 2 is the module's x, y,
// z field sensor.
struct TSensorPara
{
    QString sn;
    float empf[3] = {0.0f, 0.0f, 0.0f};
    float direction[3][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    quint16 dk[3] = {0, 0, 0};
    quint16 tkal = 0;
    float tk[3] = {0.0f, 0.0f, 0.0f};
};
