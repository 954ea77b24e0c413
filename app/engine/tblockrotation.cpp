/*
 * Builds a module's rotation matrix from three angles, recovers angles from a matrix, and applies
 * the matrix to vectors. setAngles feeds calcRotation, which uses the static rotationFromAngles;
 * findAngles tests its candidates with the same function, so both directions share one convention.
 * The free functions bring angles into a range and scale fixed-point numbers.
 */
#include "tblockrotation.h"

#include "chokoord.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;

float degrees(float radians)
{
    return float(double(radians) * 180.0 / kPi);
}

// Flooring can part close neighbours: 0.2999 gives 299 and 0.3001 gives 300. findAngles tolerates
// one mismatch in nine.
bool agreesTo3Decimals(float a, float b)
{
    // compared as doubles: a NaN agrees with nothing and is never converted
    return std::floor(1000.0 * a) == std::floor(1000.0 * b);
}
} // namespace

void TBlockRotation::rotationFromAngles(const float deg[3], float out[9])
{
    float c[3];
    float s[3];
    for (int k = 0; k < 3; ++k) {
        const double r = double(deg[k]) * kPi / 180.0;
        c[k] = float(std::cos(r));
        s[k] = float(std::sin(r));
    }
    // Sines and cosines are rounded to float before the products are formed in double; changing
    // either step can alter the last bits of the result. With angles 90, 0, 0, out[1] is -1 and
    // out[3] is 1, which turns x to -y.
    const double c1 = c[0], c2 = c[1], c3 = c[2];
    const double s1 = s[0], s2 = s[1], s3 = s[2];
    out[0] = float(c1 * c2 * c3 - s1 * s3);
    out[1] = float(-s1 * c2 * c3 - c1 * s3);
    out[2] = float(s2 * c3);
    out[3] = float(c1 * c2 * s3 + s1 * c3);
    out[4] = float(c1 * c3 - s1 * c2 * s3);
    out[5] = float(s2 * s3);
    out[6] = float(-c1 * s2);
    out[7] = float(s1 * s2);
    out[8] = float(c2);
}

void TBlockRotation::calcRotation()
{
    rotationFromAngles(angles, rotation);
}

void TBlockRotation::setAngles(const float pose[6])
{
    angles[0] = pose[3];
    angles[1] = pose[4];
    angles[2] = pose[5];
    calcRotation();
}

// Tries the eight branches of the arc functions; the last that fits wins.
void TBlockRotation::findAngles(float pose[6]) const
{
    pose[3] = pose[4] = pose[5] = 0;
    for (int a : {1, -1}) {
        for (int b : {1, -1}) {
            for (int c : {1, -1}) {
                float w[3];
                // acos yields the middle angle in 0..180; 360 minus it has the same cosine but the
                // opposite sine, which also flips the quotients below.
                w[1] = degrees(std::acos(rotation[8]));
                if (b < 0)
                    w[1] = 360 - w[1];
                const double r2 = double(w[1]) * kPi / 180.0;
                const float s2 = float(std::sin(r2));
                // Entry 7 is s1 * s2, so the quotient is the sine of the first angle; 180 minus
                // the arc has the same sine.
                w[0] = degrees(std::asin(rotation[7] / s2));
                if (a < 0)
                    w[0] = 180 - w[0];
                w[2] = degrees(std::asin(rotation[5] / s2));
                if (c < 0)
                    w[2] = 180 - w[2];
                float r[9];
                rotationFromAngles(w, r);
                int agree = 0;
                for (int k = 0; k < 9; ++k)
                    agree += agreesTo3Decimals(rotation[k], r[k]);
                if (agree >= 8) {
                    pose[3] = w[0];
                    pose[4] = w[1];
                    pose[5] = w[2];
                }
            }
        }
    }
}

void TBlockRotation::rotate(float v[3]) const
{
    float out[3];
    // out is needed because every component reads all three old values of v.
    for (int i = 0; i < 3; ++i)
        out[i] = rotation[i] * v[0] + rotation[3 + i] * v[1] + rotation[6 + i] * v[2];
    v[0] = out[0];
    v[1] = out[1];
    v[2] = out[2];
}

void TBlockRotation::rotatePosDir(float posDir[6]) const
{
    rotate(posDir);
    rotate(posDir + 3);
}

void TBlockRotation::rotationFromHoKoord(const CHoKoord &h)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[3 * c + r] = float(h.at(r, c));
}

// Whole turns at once: a loop of single turns never ends for huge values.
float normAngle(float a, float lo, float hi)
{
    if (!std::isfinite(a) || !std::isfinite(lo) || !std::isfinite(hi))
        return a;
    double v = a;
    // For -400 in [0, 360], ceil(400 / 360) is 2, so 720 is added and 320 results.
    if (v < lo)
        v += 360.0 * std::ceil((double(lo) - v) / 360.0);
    if (v > hi)
        v -= 360.0 * std::ceil((v - double(hi)) / 360.0);
    return float(v);
}

void fixToFloat(float &out, qint16 in, int shift)
{
    // The mask keeps the shift below 32, where it is defined for 32 bits; in = 16384 with shift 14
    // gives 1.
    const quint32 divisor = quint32(1) << (unsigned(shift) & 31u);
    out = float(in) * (1.0f / float(divisor));
}

void fixToFloat(float &out, qint16 in, int shift, int)
{
    fixToFloat(out, in, shift);
}
