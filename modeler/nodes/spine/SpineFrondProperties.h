/*
 * Gives each frond property its fixed place in the spine template's list, so settings readers can
 * fetch a node's record by index instead of by name. The numbers are grouped by subject and not by
 * value, which is why 151 follows 72 and 149 sits among the 90s. A wrong number still compiles and
 * reads another property's record, so a constant must move together with the template order it
 * mirrors.
 */
#pragma once

// Template indices of the spine properties that shape fronds and mesh
// fronds, beside those CSpineNode names itself (kFrondShapeWidth,
// kMaterialsFrond, kWindWeight, kWindRotation ...).
struct SpineFrondProperties
{
    static constexpr int kSegmentsFrondShape = 72;
    static constexpr int kSegmentsFrondOptimization = 151;
    static constexpr int kContourStyle = 73;
    static constexpr int kContour = 74;
    static constexpr int kHeight = 76;
    static constexpr int kFlip = 77;
    static constexpr int kLockAspect = 78;
    static constexpr int kSpacing = 83;
    static constexpr int kMapping = 84;
    static constexpr int kAlignment = 85;
    static constexpr int kSpread = 86;
    static constexpr int kRoll = 88;
    static constexpr int kDisplacementSource = 89;
    static constexpr int kDisplacementAmount = 90;
    static constexpr int kDisplacementUTile = 91;
    static constexpr int kDisplacementVTile = 92;
    static constexpr int kDisplacementUOffset = 93;
    static constexpr int kDisplacementVOffset = 94;
    static constexpr int kDisplacementOffset = 149;
    static constexpr int kLodShapeSegments = 104;
    static constexpr int kLodMeshIndex = 178;
    static constexpr int kRippleScale = 137;
    static constexpr int kMeshNormalBias = 158;
    static constexpr int kMeshOffsetDirection = 159;
    static constexpr int kMeshZScale = 160;
    static constexpr int kInvert = 182;
    static constexpr int kTwoSided = 183;
    static constexpr int kLightSeamReduction = 204;

    // "Frond:Mapping" options.
    static constexpr int kMappingCenteredSurface = 0;
    // Option values like these are compared with what the record holds, so they must keep the
    // order of the property's choices.
    static constexpr int kMappingSurface = 1;
    static constexpr int kMappingPlanar = 2;
    // "Frond:Shape:Contour style" options.
    static constexpr int kContourRightSide = 0;
};
