/*
 * Writes a GUID as braced upper-case text; the fixed field widths keep leading zeros, so a Data1
 * of 0xAB becomes "000000AB".
 */
#include "usbiotypes.h"

QString guidToString(const GUID &guid)
{
    QString text = QStringLiteral("{%1-%2-%3-").arg(guid.Data1, 8, 16, QLatin1Char('0'))
                       .arg(guid.Data2, 4, 16, QLatin1Char('0'))
                       .arg(guid.Data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(guid.Data4[i], 2, 16, QLatin1Char('0'));
    }
    text += QLatin1Char('}');
    return text.toUpper();
}
