/*
 * Converts vertex positions and Extents of levels 1 and 2 in place, by factors taken from the
 * levels' OrigScale values. SetMeshUnitized switches between level 0's unit and their own;
 * RestoreLodFileUnits and ApplyLodBaseScale go on either side of a change to level 0's OrigScale,
 * as each uses the value current at its call.
 */
#include "assets/MeshLodUnits.h"

namespace
{
void ScaleLod(SMeshLod& lod, float k)
{
    for (SMeshVertex& vertex : lod.Vertices)
        vertex.Position = vertex.Position * k;
    for (float& fExtent : lod.Extents)
        fExtent *= k;
}

float Ratio(float fNumerator, float fDivisor)
{
    return fDivisor == 0.0f ? 0.0f : fNumerator / fDivisor;
}
} // namespace

void MeshLodUnits::SetMeshUnitized(SMeshAsset& mesh, bool bUnitized)
{
    // Scaling accumulates, so a repeated request must not multiply the levels a second time.
    if (mesh.Unitized == bUnitized)
        return;
    mesh.Unitized = bUnitized;
    // Level 0 is the unit either way; levels 1 and 2 move between level 0's
    // divisor and their own.
    for (int nLevel = 1; nLevel < SMeshAsset::kLodCount; ++nLevel)
    {
        if (bUnitized)
            RescaleLodToOwnUnit(mesh, nLevel);
        else
            RescaleLodToBaseUnit(mesh, nLevel);
    }
}

void MeshLodUnits::RescaleLodToOwnUnit(SMeshAsset& mesh, int nLevel)
{
    // With OrigScale 4 on level 0 and 2 on this level, a file coordinate of 8 is held as 2; times
    // 4 / 2 it becomes 4, which is 8 / 2.
    ScaleLod(mesh.Lods[nLevel], Ratio(mesh.Lods[0].OrigScale, mesh.Lods[nLevel].OrigScale));
}

void MeshLodUnits::RescaleLodToBaseUnit(SMeshAsset& mesh, int nLevel)
{
    ScaleLod(mesh.Lods[nLevel], Ratio(mesh.Lods[nLevel].OrigScale, mesh.Lods[0].OrigScale));
}

void MeshLodUnits::RestoreLodFileUnits(SMeshAsset& mesh, int nLevel)
{
    if (nLevel < 1 || nLevel >= SMeshAsset::kLodCount)
        return;
    ScaleLod(mesh.Lods[nLevel], mesh.Lods[0].OrigScale);
}

void MeshLodUnits::ApplyLodBaseScale(SMeshAsset& mesh, int nLevel)
{
    if (nLevel < 1 || nLevel >= SMeshAsset::kLodCount)
        return;
    ScaleLod(mesh.Lods[nLevel], Ratio(1.0f, mesh.Lods[0].OrigScale));
}
