#pragma once

#include <QtGlobal>

class CHoKoord;

// The rotation of a sensor module: a 3 x 3 matrix M stored column by column,
// M(i, j) = rotation[3j + i], and the angles w1, w2, w3 (degrees) it was
// computed from. M = Rz(-w1) Ry(-w2) Rz(-w3).
//
// Six-float arguments: a pose is x, y, z, w1, w2, w3; a position-direction
// is a position x, y, z and a direction x, y, z.
struct TBlockRotation
{
    float rotation[9];
    float angles[3];

    // Leaves both arrays as they are; TBlockConfig zero-fills them.
    TBlockRotation() {}

    // rotation from angles.
    void calcRotation();
    // angles := pose[3..5], then calcRotation.
    void setAngles(const float pose[6]);
    // pose[3..5] := angles that reproduce rotation to 0.001 in at least eight
    // of nine entries; 0 when none does. pose[0..2] is not touched.
    void findAngles(float pose[6]) const;
    // v := M v
    void rotate(float v[3]) const;
    // Rotates the position and the direction.
    void rotatePosDir(float posDir[6]) const;
    // rotation := the rotation part of h; angles untouched.
    void rotationFromHoKoord(const CHoKoord &h);

    // The nine entries for three angles in degrees, in the order of rotation.
    static void rotationFromAngles(const float degrees[3], float out[9]);
};

// a brought into [lo, hi] by whole turns: 360 is added while a < lo, then
// subtracted while a > hi. A value that is not finite is returned as it is.
float normAngle(float a, float lo, float hi);

// out := in / 2^(shift mod 32).
void fixToFloat(float &out, qint16 in, int shift);
void fixToFloat(float &out, qint16 in, int shift, int unused);
