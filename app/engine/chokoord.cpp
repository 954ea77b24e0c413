/*
 * Converts a pose (position and three angles in degrees) and a 14-float record to and from a 4x4
 * matrix. The rotation sits in the upper left 3x3 part, the position in column 3, and the bottom
 * row stays 0 0 0 1. getAngles reads the matrix itself, so it also works after setFromRecord.
 */
#include "chokoord.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
}

CHoKoord::CHoKoord()
    : CMatrix(4, 4)
{
    std::fill(std::begin(m_rotation.rotation), std::end(m_rotation.rotation), 0.0f);
    std::fill(std::begin(m_rotation.angles), std::end(m_rotation.angles), 0.0f);
}

void CHoKoord::setIdentity()
{
    setZero();
    for (int i = 0; i < 4; ++i)
        at(i, i) = 1;
}

void CHoKoord::setPose(const float pose[6])
{
    m_rotation.setAngles(pose);
    setIdentity();
    for (int r = 0; r < 3; ++r) {
        at(r, 3) = pose[r];
        // The indexes are swapped because rotation is stored by columns: row 0, column 2 comes
        // from element 6.
        for (int c = 0; c < 3; ++c)
            at(r, c) = m_rotation.rotation[3 * c + r];
    }
}

void CHoKoord::getPose(float pose[6]) const
{
    for (int r = 0; r < 3; ++r)
        pose[r] = float(at(r, 3));
    getAngles(pose);
}

void CHoKoord::getAngles(float pose[6]) const
{
    const float b = float(at(2, 2));
    float w1 = 0;
    float w2 = 0;
    float w3 = 0;
    float s = 0;
    const bool inRange = b >= -1 && b <= 1;
    // Rounding can push the cosine just past 1 or -1, where acos would give NaN.
    if (b > 1) {
        w2 = 0;
    } else if (b < -1) {
        w2 = 180;
    } else {
        const float angle = std::acos(b);
        w2 = angle * kDegreesPerRadian;
        s = std::sin(angle);
    }
    // Near w2 = 0 both quotients would divide by almost nothing, and only the sum of w1 and w3 is
    // defined. w1 then stays 0 and w3 takes the whole turn.
    if (inRange && std::fabs(s) > 0.005f) {
        w1 = float(std::atan2(at(1, 2) / s, -at(0, 2) / s)) * kDegreesPerRadian;
        w1 = normAngle(w1, 0, 360);
        w3 = float(std::atan2(at(2, 1) / s, at(2, 0) / s)) * kDegreesPerRadian;
    } else {
        w3 = float(std::atan2(-at(1, 0), at(0, 0))) * kDegreesPerRadian;
    }
    pose[3] = w1;
    pose[4] = w2;
    pose[5] = normAngle(w3, 0, 360);
}

void CHoKoord::setFromRecord(const float record[14])
{
    setIdentity();
    for (int r = 0; r < 3; ++r) {
        // The record holds the rotation by rows in elements 2 to 10 and the position in 11 to 13;
        // row 0, column 2 is element 4.
        for (int c = 0; c < 3; ++c)
            at(r, c) = record[2 + 3 * r + c];
        at(r, 3) = record[11 + r];
    }
}

void CHoKoord::copyToRecord(float record[14]) const
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            record[2 + 3 * r + c] = float(at(r, c));
        record[11 + r] = float(at(r, 3));
    }
}
