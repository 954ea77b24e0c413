/*
 * Converts the eight-byte serial number field to and from text; a full field has no terminator, so
 * reading stops at eight bytes.
 */
#include "tslaverom.h"

#include <algorithm>

QString TSlaveRom::serialNumber() const
{
    int n = 0;
    while (n < kSnrSize && snr[n] != 0 && static_cast<unsigned char>(snr[n]) < 0x80)
        ++n;
    return QString::fromLatin1(snr, n);
}

void TSlaveRom::setSerialNumber(const QString &text)
{
    const QByteArray bytes = text.left(kSnrSize).toLatin1();
    std::fill(std::begin(snr), std::end(snr), 0);
    std::copy(bytes.cbegin(), bytes.cend(), snr);
}
