#pragma once

#include "ZelMatrix4.h"
#include "ZelVector3.h"
#include "node/NodeSkin.h"
#include "meshing/TexCoordSettings.h"
#include "meshing/spine/CapBuildInput.h"
#include "meshing/spine/CapRing.h"

#include <cstdint>
#include <vector>

class AssetLibrary;
class HostConsole;
class NodePropertyRecord;
class ZelMasterXMLInterface;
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

    // The displacement image's placement on the cap: scaled by the tile about
    // the texture centre, turned counter-clockwise by the angle (radians),
    // then moved by the offsets.
    void SetDisplacementTransform(float fUOffset, float fVOffset, float fTile, float fAngle);
    // The displacement source's value at the cap's texture point (u, v), read
    // through the displacement transform; 0.5 (neutral) without a library.
    float SampleDisplacement(const AssetLibrary* pAssets, int32_t nSource, int32_t nMaterial, float u, float v) const;

    // Builds the cap skin on the end ring of the part's branch skin and welds
    // that ring (and, with a border, the reserved ring after it) to the cap
    // (CapBuild.cpp). The growth scale applies in the model's growth mode.
    void Build(NodeSkin& branchSkin, const CapBuildInput& input);
    // Normal, binormal and tangent of every cap vertex (CapFrames.cpp).
    void ComputeFrames();
    // Pulls the cap in by the border and pushes it out by the offset along
    // the spine direction, and writes the border ring into the branch skin.
    void ApplyBorder(const ZelVector3& vDirection, NodeSkin& branchSkin);
    // Quads: g per outer band, g / 2 in the innermost band.
    void BuildQuadIndices();

    // Ring by ring, vertex by vertex: the next record at the cursor becomes
    // the vertex's ambient occlusion.
    void SetAmbientOcclusion(const std::vector<NodeSkin::AoRecord>& records, size_t& uiCursor);

    // The cap skin as element "CapSkin".
    void WriteXml(HostConsole& console, bool bFull, ZelMasterXMLInterface& xml, int nMaterial) const;
    bool ReadXml(HostConsole& console, ZelMasterXMLInterface& xml);

    SpineVertex* m_pSpineVertex = nullptr; // the part's last spine point, not owned
    // Parameters the branch stage sets before the cap is built.
    float m_fTextureLength = 0.0f; // spine length up to the cap
    TexCoordSettings m_sBaseTexCoords;
    TexCoordSettings m_sDetailTexCoords;
    float m_fAngle = 0.0f; // radians
    float m_fTextureScale = 1.0f;
    const NodePropertyRecord* m_pDisplacementAmount = nullptr; // not owned
    ZelMatrix4 m_mDisplacementTransform;                      // identity
    float m_fTextureAngle = 0.0f;  // m_fAngle as last built
    ZelVector3 m_vTextureAxis;     // the cap's texture U axis in model space
    int32_t m_nRingCount = 0;      // outer ring and centre included; below 2 no cap
    float m_fBorder = 0.0f;        // 0: no border ring in the branch skin
    float m_fOffset = 0.0f;        // size-scaled push along the spine with a border
    float m_fSlope = 0.0f;         // tilt, as a multiple of the end radius
    float m_fTextureStep = 0.075f; // V per unit of displacement for relative V
    float m_fSizeScalar = 1.0f;
    NodeSkin m_sSkin;
    // Outer ring first, centre last. Declared after the skin, so destroyed
    // before the skin they point into.
    std::vector<CapRing> m_aRings;

private:
    // Step by step, in the order Build runs them (CapBuild.cpp).
    // False, with nothing built, when the skin gets no storage.
    bool BuildTopology(HostConsole& console, uint32_t g);
    void PlaceAndSample(const NodeSkin& branchSkin, const CapBuildInput& input, uint32_t g);
    // The texture axis, then every vertex moved along the spine by its
    // displacement and the slope.
    void Displace(HostConsole& console, bool bGrowth, float fGrowthScale, uint32_t g);
    void SetAttributes(const NodeSkin& branchSkin, bool bFreshExtras);
    void SetTexCoords(uint32_t g);
    void WeldEndRing(NodeSkin& branchSkin, uint32_t g) const;
    // V continued past the vertex by a distance, per layer.
    void ContinueV(NodeSkinVertex& vertex, float fDistance) const;

    float m_fSampleLowest = 0.0f;
    float m_fSampleHighest = 0.0f;
    std::vector<float> m_vDisplacement; // per cap vertex while building: F
};
