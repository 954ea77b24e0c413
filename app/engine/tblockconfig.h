#pragma once

#include "tblockrotation.h"

#include <QString>

class CHoKoord;

// Placement of one sensor module as one <block> of a module-layout file
// holds it. The angles are kept as read; rotation and angles (of the base)
// are what the rotation was last computed from.
struct TBlockConfig : TBlockRotation
{
    QString snr;
    float boxx = 0, boxy = 0, boxz = 0;
    float posx = 0, posy = 0, posz = 0;
    float w1 = 0, w2 = 0, w3 = 0;

    // Starts zero-filled, rotation and angles included.
    TBlockConfig();

    // H := [rotation position; 0 0 0 1].
    void toHoKoord(CHoKoord &h) const;
    // rotation and position from H; angles untouched.
    void fromHoKoord(const CHoKoord &h);
    // Rotates the position and the direction, then moves the position by
    // the module's position.
    void transformPosDir(float posDir[6]) const;
};
