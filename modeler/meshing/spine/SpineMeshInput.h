#pragma once

#include "ZelVector3.h"
#include "meshing/spine/BranchWeldInput.h"
#include "meshing/spine/CapBuildInput.h"
#include "meshing/spine/SpineBreak.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <vector>

class HostConsole;
class WeldSurface;
struct SMeshAsset;

// What a spine node knows that its mesher reads, gathered once per geometry
// compute: the skeleton, the node's placement and sizes, its state, and the
// model and parent values the stages take. The node keeps all of it; the
// mesher only reads it.
struct SpineMeshInput
{
    // --- skeleton --------------------------------------------------------------------------------
    // 0 the spine, 1 and 2 the forks; null or empty: no samples.
    const std::vector<SpineVertex>* m_apSkeleton[3] = {};
    float m_afCutPercent[3] = {-1.0f, -1.0f, -1.0f}; // where a collision cut a part; -1 none
    SpineBreak m_aBreaks[3];
    int32_t m_nBifurcationIndex = -1;
    float m_fBifurcationPercent = 0.0f;
    float m_afForkAlignment[3] = {}; // left.right, main.left, main.right
    float m_afForkRadiusJitter[2] = {};
    bool m_bForked = false;

    // --- the node --------------------------------------------------------------------------------
    ZelVector3 m_vPosition;  // skins are anchored here
    ZelVector3 m_vFrameSide; // the frame's first column: leaf-style fronds of a spine without a direction
    ZelVector3 m_vStartUp;
    float m_fStartRadius = 0.0f; // before the growth trimming scales it
    float m_fGrowthRadius = 0.0f;
    float m_fSizeScalar = 1.0f;
    float m_fSpineLength = 0.0f;
    float m_fWeldDistance = 0.0f;
    float m_fParentRadiusAux = -1.0f;
    float m_fSink = 0.0f; // moves every skin back along the spine
    bool m_bWelding = false;
    bool m_bOrientationFlipped = false;
    int32_t m_nBranchMaterial = 0;
    int32_t m_nFrondMaterial = 0;
    int32_t m_nFrondMesh = 0;                 // the mesh the last compute bent onto the fronds
    int32_t m_nFrondMeshId = 0;               // the frond mesh named now, resolved
    const SMeshAsset* m_pFrondMesh = nullptr; // its record; none: no mesh fronds

    // --- growth ----------------------------------------------------------------------------------
    bool m_bGrowth = false;     // the model animates growth
    float m_fGrowthRate = 0.0f; // the model's branch rate; negative: no trimming
    int32_t m_nGrowthAge = 0;
    bool m_bParentSync = false; // a parent to sync with, on a generator past the first level
    float m_fParentSpineScale = 1.0f;
    float m_fGrowthFactor = 0.0f; // the speed curve's slope at the last trimming
    float m_fGrowthRadiusFactor = 1.0f;
    ZelVector3 m_vGrowthOffset;

    // --- wind ------------------------------------------------------------------------------------
    float m_afParentWind[4] = {}; // the parent's values at the node's start
    int32_t m_nParentWindLevel = 0;
    float m_afWindData[4] = {}; // the node's own values from its last compute
    int32_t m_nWindLevel = 0;

    // --- the parent and the model ----------------------------------------------------------------
    // The parent's surface the weld casts onto; none: no weld.
    WeldSurface* m_pWeldSurface = nullptr;
    BranchWeldInput m_weld;            // the parent's side; the mesher fills the node's values
    CapBuildInput m_capBuild;          // the mesher fills the growth scale
    HostConsole* m_pConsole = nullptr; // warnings go here; required
    const char* m_pName = "";          // the node's name in them
};
