#pragma once

#include "meshing/FlarePlacement.h"
#include "meshing/MeshCurve.h"
#include "meshing/TexCoordSettings.h"

#include <cstdint>

class AssetLibrary;
class HostConsole;

// Texture V per unit of length on a relative layer.
const float kSubDivVPerLength = 0.075f;

// The flare settings of a subdivision branch's skin.
struct SubDivFlareSettings
{
    FlareSettings m_placement; // a count of 0 places none
    uint32_t m_uiSeed = 0;     // their own stream: the flares stay whatever the displacement
    bool m_bInternal = false;  // grooves carved between the ridges instead of ridges pushed out
    float m_fPinch = 0.0f;
    float m_fTwist = 0.0f;             // turns at the tip, times the spine parameter
    MeshCurve m_across;                // the ridge's shape around the ring
    MeshCurve m_along;                 // its fading up the spine
    MeshCurve m_contribution;          // along the spine
    HostConsole* m_pConsole = nullptr; // curve faults go here
};

// What the subdivision branch's mesh stages read of a node's properties and
// of the compute they run in, read once per geometry compute by the node. A
// record the node lacks reads as 0 (curves as 1), as the node itself reads it.
struct SubDivMeshSettings
{
    // --- texture ------------------------------------------------------------------------------
    TexCoordSettings m_baseLayer;   // its twist already turned for the sibling
    TexCoordSettings m_detailLayer; // its V clamp maps every detail V
    MeshCurve m_baseVTile;          // along the spine, for an absolute base V
    bool m_bDetailFromTop = false;  // detail V measured from the tip down
    float m_fTextureDensity = 0.0f; // how far the junction's V reaches below ring 0
    float m_fTexturePull = 0.0f;    // of the junction's branch-side blend coordinates

    // --- skin spine ---------------------------------------------------------------------------
    bool m_bAbsoluteSegments = false;
    int32_t m_nAbsoluteSegments = 0;    // below 2 acts as 2
    float m_fRelativeSegments = 0.0f;   // per 25 units of unscaled length
    MeshCurve m_segmentSpacing;         // the chosen style's curve spaces the rings
    float m_fIntersectionSmooth = 0.0f; // in parent radii, out of a parent's skin
    float m_fSizeScalar = 1.0f;

    // --- control skin -------------------------------------------------------------------------
    int32_t m_nRadialSegments = 0;
    MeshCurve m_radius; // the chosen radius style's profile
    float m_fDisplacementAmount = 0.0f;
    MeshCurve m_displacementAmount;
    float m_fDisplacementOffset = 0.0f;
    float m_fDisplacementUOffset = 0.0f;
    float m_fDisplacementVOffset = 0.0f;
    float m_fDisplacementUTile = 0.0f; // a whole number
    float m_fDisplacementVTile = 0.0f;
    bool m_bDisplacementOverride = false; // maps over ring fraction and parameter, not the base texture
    int32_t m_nDisplacementSource = 0;
    float m_fDirectionOffset = 0.0f;
    MeshCurve m_directionOffset;
    float m_fSqueeze = 0.0f;
    MeshCurve m_squeeze;
    float m_fSqueezeDampening = 0.0f;
    MeshCurve m_squeezeDampening;
    int32_t m_nBranchMaterial = 0; // the computed one: 0 takes the parent's
    SubDivFlareSettings m_flares;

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
