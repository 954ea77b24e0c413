/*
 * Moves a module's placement between its fields and a homogeneous matrix, and applies it to a
 * position and direction.
 */
#include "tblockconfig.h"

#include "chokoord.h"

#include <algorithm>

TBlockConfig::TBlockConfig()
{
    std::fill(std::begin(rotation), std::end(rotation), 0.0f);
    std::fill(std::begin(angles), std::end(angles), 0.0f);
}

void TBlockConfig::toHoKoord(CHoKoord &h) const
{
    h.setIdentity();
    const float pos[3] = {posx, posy, posz};
    // The rotation is stored by columns, so row r, column c is entry 3c + r: h.at(0, 1) takes
    // rotation[3].
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            h.at(r, c) = rotation[3 * c + r];
        h.at(r, 3) = pos[r];
    }
}

void TBlockConfig::fromHoKoord(const CHoKoord &h)
{
    rotationFromHoKoord(h);
    posx = float(h.at(0, 3));
    posy = float(h.at(1, 3));
    posz = float(h.at(2, 3));
}

void TBlockConfig::transformPosDir(float posDir[6]) const
{
    rotatePosDir(posDir);
    posDir[0] += posx;
    posDir[1] += posy;
    posDir[2] += posz;
}
