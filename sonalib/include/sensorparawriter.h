#pragma once

#include "sonalib_global.h"
#include "tsensorpara.h"

#include <QList>
#include <QString>

// The two layouts in which sensor-parameter files are written: the program's
// (root element "root", one value per line) and the library's (root element
// "volra", the six values of an axis on one line; not readable back, its
// root is not "root").
enum class SensorParaLayout { Program, Library };

// Writes every record of list, in list order, to path: UTF-8 without BOM or
// declaration, CR LF line ends, floats with six significant digits in the C
// locale, "&", "<" and ">" escaped. The previous file stays untouched unless
// the whole new file was written. False when the file cannot be written.
SONALIB_EXPORT bool writeSensorParaFile(const QString &path, const QList<TSensorPara *> &list,
                                        SensorParaLayout layout);

// The text with "&", "<" and ">" escaped, as the XML writers of sensor and
// module files put text into their elements.
SONALIB_EXPORT QString escapedXmlText(const QString &text);
