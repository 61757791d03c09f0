#pragma once

#include "ZelVector3.h"
#include "node/SubDivPoint.h"
#include "meshing/subdiv/SkinPatchCorner.h"

#include <cmath>

// Filling patch corners from control vertices and spine wind data.

inline ZelVector3 CornerPosition(const SkinPatchCorner& corner)
{
    return ZelVector3::Load(corner.m_afPosition);
}

inline ZelVector3 CornerDisplacement(const SkinPatchCorner& corner)
{
    return ZelVector3::Load(corner.m_afDisplacement);
}

// Position, displacement, relax weight, base and detail coordinates.
inline void CopyVertexToCorner(const SubDivPoint& point, SkinPatchCorner& corner)
{
    const float* v = point.m_afValues;
    for (int k = 0; k < 3; ++k)
    {
        corner.m_afPosition[k] = v[SubDivPoint::kPosition + k];
        corner.m_afDisplacement[k] = v[SubDivPoint::kDisplacement + k];
    }
    corner.m_fRelaxWeight = v[SubDivPoint::kRelaxWeight];
    corner.m_afBaseTexCoord[0] = v[SubDivPoint::kBaseTexCoord];
    corner.m_afBaseTexCoord[1] = v[SubDivPoint::kBaseTexCoord + 1];
    corner.m_afDetailTexCoord[0] = v[SubDivPoint::kDetailTexCoord];
    corner.m_afDetailTexCoord[1] = v[SubDivPoint::kDetailTexCoord + 1];
}

// The integer parts, over 1000, of the two packed wind values (the first and
// third of four).
inline void WindPairOf(const float afWind[4], float afPair[2])
{
    afPair[0] = std::trunc(afWind[0]) / 1000.0f;
    afPair[1] = std::trunc(afWind[2]) / 1000.0f;
}
