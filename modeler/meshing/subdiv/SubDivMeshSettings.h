#pragma once

#include "meshing/TexCoordSettings.h"
#include "meshing/MeshCurve.h"

#include <cstdint>

class AssetLibrary;

// What the subdivision branch's mesh stages read of a node's properties and
// of the compute they run in, read once per geometry compute by the node. A
// record the node lacks reads as 0 (curves as 1), as the node itself reads it.
struct SubDivMeshSettings
{
    // --- texture ------------------------------------------------------------------------------
    TexCoordSettings m_detailLayer; // its V clamp maps every detail V

    // --- end patches --------------------------------------------------------------------------
    float m_fCapBorder = 0.0f; // how far the border ring reaches toward the cap centre
    float m_fCapOffset = 0.0f; // along the axis, in tip radii
    float m_fCapLip = 0.0f;    // lip height, in tip radii times the border
    float m_fCapLipSharpness = 0.0f;
    float m_fCapAngle = 0.0f;       // turns; where the slope lifts the rim most
    float m_fCapSlope = 0.0f;       // in tip radii
    float m_fCapTexCoverage = 0.0f; // of the cap texture's unit disc
    float m_fCapTexAngle = 0.0f;    // turns
    int32_t m_nCapRings = 0;        // below 1 acts as 1
    float m_fCapDisplacementAmount = 0.0f;
    MeshCurve m_capDisplacementAmount;      // read at the rim (0)
    float m_fCapDisplacementAngle = 0.0f;   // turns
    float m_fCapDisplacementTile = 0.0f;
    float m_fCapDisplacementUOffset = 0.0f;
    float m_fCapDisplacementVOffset = 0.0f;
    int32_t m_nCapDisplacementSource = 0;
    int32_t m_nCapMaterial = 0;              // the computed one: 0 takes the parent's
    const AssetLibrary* m_pAssets = nullptr; // samples the displacement; none reads 0.5

    // --- relaxing -----------------------------------------------------------------------------
    float m_fRelaxScale = 0.0f;
    MeshCurve m_relaxScale; // along the spine
};
