#pragma once

#include "meshing/FlarePlacement.h"
#include "meshing/TexCoordSettings.h"
#include "meshing/spine/SpineFrondSettings.h"
#include "meshing/MeshCurve.h"

#include <cstdint>

class AssetLibrary;
class HostConsole;
class NodePropertyRecord;

// What the spine's mesh stages read of a node's properties and of the
// compute they run in, read once per geometry compute by the node. A record
// the node lacks reads as 0 (curves as 1), as the node itself reads it.
struct SpineMeshSettings
{
    // --- resampling ------------------------------------------------------------------------------
    int32_t m_nLengthSegments = 0;           // styles 2 and 3: a fixed sample count
    float m_fLengthSegments = 0.0f;          // else samples per 25 units of spine
    float m_fSampleMultiplier = 0.0f;        // the segment multiplier, unscaled
    float m_fInteractiveSampleScalar = 1.0f; // an interaction that degrades the compute scales the samples
    MeshCurve m_lodLengthSegments;           // over the level value
    // Where the samples fall along the spine; none: the spine's two ends.
    const NodePropertyRecord* m_pLengthDistribution = nullptr;
    int32_t m_nWeldSegments = 0; // samples of the weld zone
    int32_t m_nWeldingStyle = 0; // above 0 growth friendly
    bool m_bWeldingEnabled = false;
    float m_fBifurcationDistance = 0.0f; // the gap after the fork, in fork radii
    float m_fFrondStart = 0.0f;          // along the spine
    float m_fFrondEnd = 0.0f;
    bool m_bAdjustFrondStart = false; // a forked spine's frond range lies beyond the fork
    bool m_bFrondGeometry = false;    // the frond material picks a geometry
    bool m_bBranch = false;           // the node builds a branch surface
    bool m_bFronds = false;           // the node builds fronds

    // --- levels of detail ------------------------------------------------------------------------
    int32_t m_nLodKeepOverride = 0; // the edit: 1 keeps every level, 2 drops all but the first
    bool m_bLodKeepFronds = false;  // no level drops its fronds by size
    float m_fLodBranchVolumeThreshold = 0.0f;
    MeshCurve m_lodBranchVolumeThreshold; // over the level value
    float m_fLodFrondAreaThreshold = 0.0f;
    MeshCurve m_lodFrondAreaThreshold; // over the level value
    int32_t m_nFrondCount = 0;
    MeshCurve m_lodFrondCount; // over the level value

    // --- rings ---------------------------------------------------------------------------------
    int32_t m_nSegmentsStyle = 0;          // 1 and 3: a fixed radial count
    int32_t m_nRadialSegments = 0;         // the fixed count, less one
    float m_fRadialSegments = 0.0f;        // else segments per unit of root radius
    float m_fSegmentsMultiplier = 0.0f;    // already scaled by a degraded compute
    MeshCurve m_lodRadialSegments;         // over the level value
    MeshCurve m_lodSegmentMultiplier;      // over the level value
    MeshCurve m_radialSegments;            // along the spine
    MeshCurve m_branchRadius;              // along the spine
    float m_fBranchRoll = 0.0f;            // half turns of the seam about the spine
    float m_fForkRadiusScale = 0.0f;       // of both forks
    float m_afForkSideRadiusScale[2] = {}; // left, right fork
    bool m_bCap = false;                   // a ring's room is reserved for the cap border
    bool m_bQuads = false;                 // the model draws branches as quads
    // The flares' shape across and along the spine, and where curve faults go.
    const NodePropertyRecord* m_pFlareAcross = nullptr;
    const NodePropertyRecord* m_pFlareAlong = nullptr;
    HostConsole* m_pConsole = nullptr;

    // --- normals -------------------------------------------------------------------------------
    float m_fLightSeamReduction = 0.0f;  // 0 normals follow the surface, 1 the spine
    MeshCurve m_lightSeamReduction;      // along the spine

    // --- texture coordinates and displacement ------------------------------------------------
    TexCoordSettings m_baseLayer;
    TexCoordSettings m_detailLayer;
    MeshCurve m_baseVTile;      // along the spine
    bool m_bBaseULock = false;  // U tiles round to whole repeats
    bool m_bDetailULock = false;
    int32_t m_nUCorrection = 0;  // 1 U by path length before the displacement, 2 after
    bool m_bPullTexture = false; // a growing spine's V is pulled to its tip
    float m_fDisplacementAmount = 0.0f;
    MeshCurve m_displacementAmount; // along the spine
    float m_fJaggedness = 0.0f;
    MeshCurve m_jaggedness; // along the spine
    float m_fJaggednessTile = 0.0f;
    float m_fDisplacementOffset = 0.0f;
    float m_fDisplacementUOffset = 0.0f;
    float m_fDisplacementVOffset = 0.0f;
    float m_fDisplacementUTile = 0.0f; // whole repeats
    float m_fDisplacementVTile = 0.0f;
    bool m_bDisplacementOverride = false; // the displacement maps by ring and spine, not by the texture
    bool m_bAnimateDisplacement = false;  // a growing spine's displacement follows its moving V
    int32_t m_nDisplacementSource = 0;
    const AssetLibrary* m_pAssets = nullptr; // samples the displacement; none reads 0.5

    // --- spine-point thinning --------------------------------------------------------------------
    float m_fOptimization = 0.0f;    // the bend threshold, in units of 15 degrees
    MeshCurve m_optimization;        // along the spine: scales the threshold per point
    float m_fLodOptimization = 0.0f; // the level threshold, in units of 15 degrees
    MeshCurve m_lodOptimization;     // over the level value

    // --- fork joins ----------------------------------------------------------------------------
    float m_fWebSpread = 0.0f;    // how far the trunk's end ring is pulled towards the forks
    float m_fWebThickness = 0.0f; // 0 spaces the web's vertices evenly, 1 gathers them at its ends
    float m_fWebAngle = 0.0f;     // how far the web bulges towards the ridge between the join points

    // --- welding -------------------------------------------------------------------------------
    bool m_bGrowthFriendlyWeld = false; // only the weld samples' ring is tried
    MeshCurve m_weldDistanceFlare;      // the flare from the base to the weld ring: "Classic"
    MeshCurve m_weldRatioFlare;         // and "Growth friendly"
    float m_fWeldTexturePull = 0.0f;    // 1 keeps the parent's texture at the base ring
    float m_fWeldBlendOffset = 0.0f;
    int32_t m_nWeldBlendStyle = 0; // 0 blends onto a spine parent, 1 always, else never
    int32_t m_nWeldKeptPoints = 0; // the first spine points that stay inside the parent

    // --- flares --------------------------------------------------------------------------------
    FlareSettings m_flares;     // a count of 0 where the generator lacks the dimension curves
    FlareCurves m_flareCurves;  // the generator's, when there are flares
    uint32_t m_uiFlareSeed = 0; // the same flares at every level and recompute

    // --- end caps ------------------------------------------------------------------------------
    float m_fCapBranchRadius = 0.0f;       // the radius property: the end radius is read in its units
    float m_fLodCapThreshold = 0.0f;       // ends below this share of the basis radius go
    MeshCurve m_lodCapThreshold;           // over the level value
    int32_t m_nCapSegments = 0;            // the fixed count (segment styles 1 and 3)
    float m_fCapSegments = 0.0f;           // else per unit of start radius
    MeshCurve m_lodCapRings;               // over the level value
    float m_fCapSegmentsMultiplier = 0.0f; // unscaled by a degraded compute
    float m_fCapTextureScale = 0.0f;
    float m_fCapBorder = 0.0f;
    float m_fCapOffset = 0.0f; // before the size scalar
    float m_fCapAngle = 0.0f;  // turns
    float m_fCapSlope = 0.0f;
    float m_fCapDisplacementUOffset = 0.0f;
    float m_fCapDisplacementVOffset = 0.0f;
    float m_fCapDisplacementTile = 0.0f;
    float m_fCapDisplacementAngle = 0.0f;
    const NodePropertyRecord* m_pCapDisplacementAmount = nullptr; // along the spokes
    int32_t m_nCapDisplacementSource = 0;
    uint32_t m_uiForkCapSeed = 0; // the second fork's cap varies from the first's
    float m_fForkCapVariance = 0.0f;
    TexCoordSettings m_capDetailLayer; // the detail layer read over the base layer's values

    SpineFrondSettings m_fronds;

    // --- wind ----------------------------------------------------------------------------------
    bool m_bWindApply = false;    // the spine may start a wind level of its own
    float m_fWindWeight = 0.0f;   // the branch weight
    MeshCurve m_windWeight;       // along the spine
    float m_fWindRotation = 0.0f; // turns of the wind direction about the spine

    // --- growth trimming -------------------------------------------------------------------------
    int32_t m_nGrowthSyncWith = 0;                      // 2: the spine grows as far as its parent has
    float m_fGrowthStartSize = 0.0f;                    // the share of the length grown at the start
    float m_fGrowthSpeed = 0.0f;                        // the speed scale
    MeshCurve m_growthSpeed;                            // over the share of the length grown
    const NodePropertyRecord* m_pGrowthSpeed = nullptr; // the slope of its own curve, not the edit's
    MeshCurve m_growthRadius;                           // over the share grown

    float m_fLodFrondSizeScalar = 0.0f; // the fronds' size at the last level
};
