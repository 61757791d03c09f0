#pragma once

#include "meshing/MeshCurve.h"

#include <cstdint>

// What the frond stages read of a spine node's properties and of the compute
// they run in, beside the settings they share with the branch surface
// (segment style and multiplier, fork scales). Curves are over the frond
// (0 its first row, 1 its last) unless noted.
struct SpineFrondSettings
{
    // --- the strip -------------------------------------------------------------------------------
    bool m_bLeafStyle = false;
    int32_t m_nMeshRecord = 0; // the frond mesh named by the node; 0 none
    bool m_bLockAspect = false;
    float m_fWidth = 0.0f;
    MeshCurve m_width;
    float m_fHeight = 0.0f;
    MeshCurve m_height;
    int32_t m_nShapeSegments = 0; // vertices across a row for a fixed segment style
    float m_fShapeSegments = 0.0f;
    MeshCurve m_lodShapeSegments;      // over the level value
    bool m_bContourRightSide = false;  // the contour's right half mirrored across the frond
    MeshCurve m_contour;               // across the frond
    float m_fRoll = 0.0f;
    MeshCurve m_roll;
    float m_fOptimization = 0.0f; // rows bending less than 15 times this many degrees go
    MeshCurve m_optimization;
    float m_fDisplacementAmount = 0.0f;
    MeshCurve m_displacementAmount;
    float m_fDisplacementOffset = 0.0f;
    float m_fDisplacementUTile = 0.0f;
    float m_fDisplacementUOffset = 0.0f;
    float m_fDisplacementVTile = 0.0f;
    float m_fDisplacementVOffset = 0.0f;
    int32_t m_nDisplacementSource = 0;
    float m_fRippleScale = 0.0f;
    MeshCurve m_rippleScale;
    float m_fWindWeight = 0.0f;
    MeshCurve m_windWeight; // along the spine
    int32_t m_nMapping = 0;
    bool m_bMirrorU = false;        // this node's fronds run U the other way
    bool m_bReverseContour = false; // and lay their contour mirrored
    int32_t m_nInvalidFlipEdit = 0; // a flip edit out of range, reported once per strip; 0 none
    uint32_t m_uiWindSeed = 0;      // of the per-vertex random blend values
    float m_fGrowthValue = 0.0f;    // the timeline's, in growth mode

    // --- normals ---------------------------------------------------------------------------------
    float m_fAlignment = 0.0f; // quarter turns
    MeshCurve m_alignment;
    float m_fSpread = 0.0f; // quarter turns
    MeshCurve m_spread;
    float m_fLightSeamReduction = 0.0f;
    MeshCurve m_lightSeamReduction;

    // --- mesh fronds ------------------------------------------------------------------------------
    float m_fLodMeshIndex = 0.0f;        // picks the mesh's level
    MeshCurve m_lodMeshIndex;            // over the level value
    bool m_bLowestMeshLevel = false;     // a degraded interaction asks for the coarsest mesh level
    float m_fMeshNormalBias = 0.0f;      // 0 normals follow the strip, 1 the mesh
    bool m_bMeshOffsetFromSpine = false; // the mesh's z runs away from the spine, not off the strip
    float m_fMeshZScale = 0.0f;
    MeshCurve m_meshZScale;

    // --- copies and lists ------------------------------------------------------------------------
    float m_fSpacing = 0.0f; // half turns shared by the copies
    MeshCurve m_spacing;
    bool m_bFlipCopies = false; // every other copy runs U the other way
    bool m_bQuadLeaves = false; // the model draws fronds as quads
    bool m_bTwoSided = false;
    bool m_bInvert = false;
};
