#pragma once

#include <cstdint>

// RK numbers: bit 0 divides by 100, bit 1 marks a 30-bit integer in bits
// 2..31; without bit 1, bits 2..31 are the top 30 bits of a double.
namespace BiffXl {

constexpr int32_t rkIntegerMin = -(1 << 29);
constexpr int32_t rkIntegerMax = (1 << 29) - 1;

uint32_t rkFromInteger(int32_t value);
// True when the third and fourth decimals of x are zero and x × 10000 lies
// in the signed 32-bit range; false for non-finite values.
bool fitsRk(double x);
uint32_t rkFromDouble(double x);
// True when x can be written as an RK number that decodes to exactly x.
bool rkRepresents(double x);

// The value an RK number stands for: an integer (isInteger) or a double.
struct RkValue
{
    bool isInteger = false;
    int32_t integer = 0;
    double number = 0.0;
};
RkValue decodeRk(uint32_t rk);

} // namespace BiffXl
