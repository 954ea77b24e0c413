/*
 * Packs doubles and integers into 32-bit RK numbers and unpacks them. Callers test a double with
 * rkRepresents first, because rkFromDouble drops the low bits without notice.
 */
#include "rk.h"

#include <cmath>
#include <cstring>

namespace BiffXl {

namespace {

constexpr double int32Limit = 2147483648.0;

// The lower bound lies one below the int32 minimum because conversion truncates toward zero:
// -2147483648.5 still converts.
bool inInt32(double v) { return std::isfinite(v) && v > -int32Limit - 1.0 && v < int32Limit; }

uint32_t highWord(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return uint32_t(bits >> 32);
}

} // namespace

// Unsigned arithmetic keeps negative values defined: -1 becomes 0xFFFFFFFE, which decodes to -1.
uint32_t rkFromInteger(int32_t value) { return uint32_t(value) * 4u + 2u; }

bool fitsRk(double x)
{
    const double b = x * 10000.0;
    if (!inInt32(b))
        return false;
    const int32_t a = int32_t(x * 100.0);
    // 1.25 gives 12500 on both sides and fits; 1.125 gives 11200 against 11250 and does not.
    return int32_t(uint32_t(a) * 100u) == int32_t(b);
}

uint32_t rkFromDouble(double x)
{
    const double scaled = x * 100.0;
    // A value with no hundredths is stored as it is; 1.25 (100 against 125) is stored as 125 with
    // the divide bit.
    if (inInt32(x) && inInt32(scaled) && int64_t(int32_t(x)) * 100 == int64_t(int32_t(scaled)))
        return highWord(x) & ~3u;
    return (highWord(scaled) & ~3u) | 1u;
}

bool rkRepresents(double x)
{
    if (!fitsRk(x))
        return false;
    const RkValue v = decodeRk(rkFromDouble(x));
    return !v.isInteger && v.number == x;
}

RkValue decodeRk(uint32_t rk)
{
    RkValue v;
    const bool divide = (rk & 1u) != 0;
    if (rk & 2u) {
        const int32_t i = int32_t(rk) >> 2;
        if (!divide) {
            v.isInteger = true;
            v.integer = i;
        } else if (i % 100 == 0) {
            v.isInteger = true;
            v.integer = i / 100;
        } else {
            v.number = i / 100.0;
        }
        return v;
    }
    const uint64_t bits = uint64_t(rk & ~3u) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    v.number = divide ? d / 100.0 : d;
    return v;
}

} // namespace BiffXl
