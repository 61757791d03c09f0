#pragma once

#include "node/NodeSkin.h"
#include "nodes/CapRing.h"
#include "nodes/TexCoordSettings.h"

#include <vector>

class NodePropertyRecord;
struct SpineVertex;

// The end cap of one spine part at one level of detail: a disc of concentric
// rings that closes the part's last branch ring, with its own skin. Owned by
// its part; the branch stage creates, fills and builds it.
class Cap
{
public:
    Cap() = default;
    Cap(const Cap&) = delete;
    Cap& operator=(const Cap&) = delete;
    ~Cap() = default;

    // Where the cap's vertices and the branch's end rings go while the tree
    // fades to the next level: onto the spine's end point when the next level
    // drops the cap or the branch, else they stay. The branch skin's vertices
    // from the end point's first ring vertex on follow the branch alone.
    void SetNextLodPositions(NodeSkin* pBranchSkin, bool bCapDropsNext, bool bBranchDropsNext);

    // The displacement image's placement on the cap: U and V offset, UV tile
    // and angle.
    void SetDisplacementTransform(float fUOffset, float fVOffset, float fTile, float fAngle)
    {
        m_afDisplacementTransform[0] = fUOffset;
        m_afDisplacementTransform[1] = fVOffset;
        m_afDisplacementTransform[2] = fTile;
        m_afDisplacementTransform[3] = fAngle;
    }

    SpineVertex* m_pSpineVertex = nullptr; // the part's last spine point, not owned
    // Parameters the branch stage sets before the cap is built.
    float m_fTextureStep = 0.075f;
    float m_fTextureLength = 0.0f; // spine length up to the cap
    int32_t m_nRingCount = 2;
    float m_fTextureScale = 1.0f;
    float m_fBorder = 0.0f; // 0: no border ring in the branch skin
    float m_fOffset = 0.0f;
    float m_fSizeScalar = 1.0f;
    float m_fAngle = 0.0f; // radians
    float m_fSlope = 0.0f;
    float m_afDisplacementTransform[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const NodePropertyRecord* m_pDisplacementAmount = nullptr; // not owned
    TexCoordSettings m_sBaseTexCoords;
    TexCoordSettings m_sDetailTexCoords;
    NodeSkin m_sSkin;
    // Outer ring first, centre last. Declared after the skin, so destroyed
    // before the skin they point into.
    std::vector<CapRing> m_aRings;
};
