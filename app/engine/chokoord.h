#pragma once

#include "cmatrix.h"
#include "tblockrotation.h"

// A 4 x 4 homogeneous transform [M t; 0 0 0 1]: rotation M in rows and
// columns 0 to 2, translation t in column 3.
class CHoKoord : public CMatrix
{
public:
    CHoKoord();

    void setIdentity();
    // Translation := pose[0..2], rotation from the angles pose[3..5].
    void setPose(const float pose[6]);
    // pose[0..2] := translation, pose[3..5] := getAngles.
    void getPose(float pose[6]) const;
    // pose[3..5] := w1, w2, w3 (degrees, w1 and w3 in [0, 360]) of the rotation.
    void getAngles(float pose[6]) const;
    // Rotation from elements 2..10 (row by row), translation from 11..13;
    // elements 0 and 1 are not used.
    void setFromRecord(const float record[14]);
    void copyToRecord(float record[14]) const;

private:
    TBlockRotation m_rotation;
};
