/*
 * Converts big-endian device bytes to integers: swapuint1 reads backwards from src, swapanz
 * forwards.
 */
#include "byteorder.h"

#include "cdevicelib.h"

void swapuint1(unsigned long *dst, unsigned char *src)
{
    // A 32-bit temporary, since unsigned long may be wider than the four bytes written.
    quint32 value = 0;
    CDeviceLib::swapuint(reinterpret_cast<unsigned char *>(&value), src);
    *dst = value;
}

void swapanz(int *dst, unsigned char *src, int width)
{
    if (width == 4)
        *dst = qint32(quint32(src[0]) << 24 | quint32(src[1]) << 16 | quint32(src[2]) << 8 | quint32(src[3]));
    else if (width == 2)
        *dst = qint16(quint16(src[0] << 8 | src[1]));
}
