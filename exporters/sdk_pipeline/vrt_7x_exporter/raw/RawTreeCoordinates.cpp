/*
 * Turns a loaded tree in place into the requested frame. ConvertRawTreeCoordinates walks collision
 * objects, bounds and levels, and their vectors go through ConvertVector, which swaps or negates Y
 * and Z and leaves X alone. Directions packed into one float are unpacked, converted and packed
 * again, and index lists may have their winding reversed. Nothing records that a tree was
 * converted, so a second run would turn it again: with system 1, (1, 2, 3) becomes (1, 3, -2) and
 * then (1, -2, -3).
 */
#include "raw/RawTreeCoordinates.h"

#include "raw/RawTree.h"

#include <cmath>
#include <utility>

namespace
{
bool ConvertsVectors(int nCoordSys)
{
    // 4 passes this test too, but ConvertVector has no case for it and leaves its vectors as they
    // are.
    return nCoordSys >= 1 && nCoordSys <= 5;
}

bool ReversesWinding(int nCoordSys)
{
    return nCoordSys == 1 || nCoordSys == 2 || nCoordSys == 5;
}

float Frac(float fValue)
{
    // Rounding down keeps the result at or above 0 for negative values as well: -0.25 gives 0.75.
    return fValue - std::floor(fValue);
}

void ConvertVertexVectors(SRawVertex& sVertex, int nCoordSys, bool bWithOffset)
{
    ConvertVector(sVertex.m_afAnchor, nCoordSys);
    if (bWithOffset)
        ConvertVector(sVertex.m_afOffset, nCoordSys);
    ConvertVector(sVertex.m_afLodOffset, nCoordSys);
    ConvertVector(sVertex.m_afNormal, nCoordSys);
    ConvertVector(sVertex.m_afBinormal, nCoordSys);
    ConvertVector(sVertex.m_afTangent, nCoordSys);
}

void ConvertBounds(float* afMin, float* afMax, int nCoordSys)
{
    ConvertVector(afMin, nCoordSys);
    ConvertVector(afMax, nCoordSys);
    // A negated axis swaps its ends. Swapping instead of taking the smaller
    // and larger value keeps an empty box (Min above Max) empty.
    float afSigns[3] = {1.0f, 1.0f, 1.0f};
    // Converting (1, 1, 1) shows which target axes were negated. System 1 gives (1, 1, -1): a Y
    // range of 2 to 5 arrives on Z as -2 to -5 and is swapped to -5 to -2.
    ConvertVector(afSigns, nCoordSys);
    for (int nAxis = 0; nAxis < 3; ++nAxis)
        if (afSigns[nAxis] < 0.0f)
            std::swap(afMin[nAxis], afMax[nAxis]);
}
} // namespace

int RecordedCoordinateFrame(int nCoordSys)
{
    if (nCoordSys >= 0 && nCoordSys <= 3)
        return nCoordSys;
    return nCoordSys == 5 ? 1 : 0;
}

void ConvertVector(float* afVector, int nCoordSys)
{
    // Both are copied first, since the cases overwrite one component before the other is computed.
    const float fY = afVector[1];
    const float fZ = afVector[2];
    switch (nCoordSys)
    {
    case 1:
    case 5:
        afVector[1] = fZ;
        afVector[2] = -fY;
        break;
    case 2:
        afVector[1] = -fY;
        break;
    case 3:
        afVector[1] = fZ;
        afVector[2] = fY;
        break;
    default:
        break;
    }
}

void ConvertPackedDirection(float& fPacked, int nCoordSys)
{
    const float fValue = fPacked;
    // Each factor moves one code just behind the decimal point. 75.5025 holds the codes 75, 50 and
    // 25 and unpacks to about (0.51, 0.005, -0.5); the lower codes remain as a small residue.
    float afDirection[3] = {Frac(fValue * 0.01f) * 2.0f - 1.0f, Frac(fValue) * 2.0f - 1.0f,
                            Frac(fValue * 100.0f) * 2.0f - 1.0f};
    ConvertVector(afDirection, nCoordSys);

    const float fA = std::floor((afDirection[0] + 1.0f) * 0.5f * 100.0f);
    // The factor 0.99 keeps this code and the next at 99 or less. A Y code of 0 unpacks to -1 and
    // may be negated to 1; unscaled, that would pack as 100 and carry into the X code.
    const float fB = std::floor((afDirection[1] * 0.99f + 1.0f) * 0.5f * 100.0f);
    const float fC = std::floor((afDirection[2] * 0.99f + 1.0f) * 0.5f * 100.0f);
    fPacked = fC / 10000.0f + (fA + fB / 100.0f);
}

void FlipWinding(std::vector<uint32_t>& vTriangles, std::vector<uint32_t>& vQuads, int nCoordSys)
{
    if (!ReversesWinding(nCoordSys))
        return;
    for (size_t i = 0; i + 3 <= vTriangles.size(); i += 3)
        std::swap(vTriangles[i + 1], vTriangles[i + 2]);
    // Quad 0 1 2 3 becomes 0 3 2 1, the same ring walked backwards from the same corner; swapping
    // two neighbours would make its edges cross.
    for (size_t i = 0; i + 4 <= vQuads.size(); i += 4)
        std::swap(vQuads[i + 1], vQuads[i + 3]);
}

void ConvertGeometryItem(VerdaxionExporter::SGeometry& sItem, int nCoordSys)
{
    FlipWinding(sItem.m_vIndices, sItem.m_vQuadIndices, nCoordSys);
    const bool bFrond = sItem.m_nKind == RAW_GEOMETRY_FROND;
    for (SRawVertex& sVertex : sItem.m_vVertices)
    {
        if (ConvertsVectors(nCoordSys))
            ConvertVertexVectors(sVertex, nCoordSys, true);
        // Packed directions stand outside the test above, so they are re-encoded even when the
        // vectors stay unchanged.
        ConvertPackedDirection(sVertex.m_afWindBranch[1], nCoordSys);
        ConvertPackedDirection(sVertex.m_afWindBranch[3], nCoordSys);
        // Fronds have their packed direction in slot 0, the other kinds have theirs in slots 1 and
        // 2. The remaining slots are left untouched.
        if (bFrond)
        {
            ConvertPackedDirection(sVertex.m_afWindNonBranch[0], nCoordSys);
        }
        else
        {
            ConvertPackedDirection(sVertex.m_afWindNonBranch[1], nCoordSys);
            ConvertPackedDirection(sVertex.m_afWindNonBranch[2], nCoordSys);
        }
    }
}

void ConvertFacingLeafItem(VerdaxionExporter::SGeometry& sItem, int nCoordSys)
{
    for (SRawVertex& sVertex : sItem.m_vVertices)
    {
        if (ConvertsVectors(nCoordSys))
            ConvertVertexVectors(sVertex, nCoordSys, false);
        ConvertPackedDirection(sVertex.m_afWindBranch[1], nCoordSys);
        ConvertPackedDirection(sVertex.m_afWindBranch[3], nCoordSys);
        ConvertPackedDirection(sVertex.m_afWindNonBranch[1], nCoordSys);
        ConvertPackedDirection(sVertex.m_afWindNonBranch[2], nCoordSys);
    }
}

void ConvertBone(SRawBone& sBone, int nCoordSys)
{
    if (!ConvertsVectors(nCoordSys))
        return;
    ConvertVector(sBone.m_afStart, nCoordSys);
    ConvertVector(sBone.m_afEnd, nCoordSys);
}

void ConvertSpine(SRawSpine& sSpine, int nCoordSys)
{
    if (!ConvertsVectors(nCoordSys))
        return;
    for (SRawSpineVertex& sVertex : sSpine.m_vVertices)
    {
        ConvertVector(sVertex.m_afPosition, nCoordSys);
        ConvertVector(sVertex.m_afUp, nCoordSys);
        ConvertVector(sVertex.m_afRight, nCoordSys);
        ConvertVector(sVertex.m_afOut, nCoordSys);
    }
}

void ConvertLodGeometry(SRawLod& sLod, int nCoordSys, bool bFacingLeavesApart)
{
    for (std::vector<VerdaxionExporter::SGeometry>* pList :
         {&sLod.m_vBranches, &sLod.m_vFronds, &sLod.m_vCaps, &sLod.m_vLeaves, &sLod.m_vMeshes})
        for (VerdaxionExporter::SGeometry& sItem : *pList)
            ConvertGeometryItem(sItem, nCoordSys);
    for (SRawBone& sBone : sLod.m_vBones)
        ConvertBone(sBone, nCoordSys);
    for (SRawSpine& sSpine : sLod.m_vSpines)
        ConvertSpine(sSpine, nCoordSys);
    for (VerdaxionExporter::SGeometry& sItem : sLod.m_vFacingLeaves)
    {
        if (bFacingLeavesApart)
            ConvertFacingLeafItem(sItem, nCoordSys);
        else
            ConvertGeometryItem(sItem, nCoordSys);
    }
}

void ConvertRawTreeCoordinates(SRawTree& sTree, int nCoordSys)
{
    // No ConvertsVectors test is needed here, because ConvertVector does nothing for a value it
    // has no case for.
    for (SRawCollisionObject& sObject : sTree.m_vCollisionObjects)
    {
        ConvertVector(sObject.m_afPosition, nCoordSys);
        ConvertVector(sObject.m_afPosition2, nCoordSys);
    }
    ConvertBounds(sTree.m_afBoundsMin, sTree.m_afBoundsMax, nCoordSys);
    for (SRawLod& sLod : sTree.m_aLods)
        ConvertLodGeometry(sLod, nCoordSys, true);
}
