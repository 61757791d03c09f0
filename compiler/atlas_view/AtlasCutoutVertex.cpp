/*
 * Interpolates between two opposite corners, with the two fractions exchanged for a turned image.
 */
#include "atlas_view/AtlasCutoutVertex.h"

ZelVector2 AtlasCutoutVertex(const ZelVector2& c0, const ZelVector2& c2, float fU, float fV, bool bRotated)
{
    const float fT1 = bRotated ? fV : fU;
    const float fT2 = bRotated ? fU : fV;
    return ZelVector2(c0.x + (c2.x - c0.x) * fT1, c0.y + (c2.y - c0.y) * fT2);
}
