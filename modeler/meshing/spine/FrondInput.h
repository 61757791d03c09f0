#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>

struct SMeshAsset;

// What the node gives the frond stages for one part of one level.
struct FrondInput
{
    int m_nPart = 0;       // 0 the spine, 1 and 2 the forks
    float m_fLevel = 0.0f; // 0 the most detailed level, 1 the last
    ZelVector3 m_vAnchor;  // the node's position; leaf-style fronds lie relative to it
    ZelMatrix3 m_mFrame;   // the node's frame; turns a mesh's ripple direction
    float m_fSizeScalar = 1.0f;
    float m_fForkRadiusJitter = 0.0f; // of this fork
    bool m_bGrowth = false;
    float m_fPartLength = 0.0f; // arc length of the part's spine
    float m_fGrownLength = 0.0f;
    float m_fMainGrowth = 1.0f; // grown fraction of the first level's spine: ripples grow with it
    float m_fGrowthFactor = 0.0f;
    bool m_bOrientationFlipped = false;  // the roll turns the other way
    bool m_bNextLevelDrops = false;      // the next level has no fronds: vertices fall onto the spine
    float m_fLeafDirection = 0.0f;       // packed spine direction of leaf-style fronds
    int32_t m_nMaterial = 0;             // samples the displacement
    const SMeshAsset* m_pMesh = nullptr; // the frond mesh, whose aspect shapes a locked strip
    ZelVector3 m_vStartUp;               // the light seam reduction turns normals towards it
    int32_t m_nFirstLevelCount = 0;      // copies on the first level: every level spaces them so
    int32_t m_nNextLevelCount = 0;       // copies on the next level; the others fall onto the spine
};
