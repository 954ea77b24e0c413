/*
 * Default position and unit direction, three floats each, per axis.
 */
#include "defaultposdir.h"

const float defaultPosDir[3][6] = {
    {0.0187f, 0.0306f, -0.0018f, 1.0f, 0.0f, 0.0f},
    {0.0189f, 0.0333f, -0.0009f, 0.0f, 1.0f, 0.0f},
    {0.0177f, 0.0226f, -0.0028f, 0.0f, 0.0f, 1.0f},
};
