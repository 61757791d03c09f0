#pragma once

#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/PlacementContext.h"
#include "node/RandomStream.h"
#include "nodes/SpineBreak.h"
#include "nodes/SpineLod.h"
#include "nodes/SpineVertex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AssetLibrary;
struct SMaskAsset;

// The node of every generator that grows a spine: trunks, branches and
// fronds. A generator owns one template CSpineNode and makes one per
// placement; each node grows a skeleton (the main spine and, when it
// bifurcates, two forks) and meshes it per level of detail.
//
// The class's property template (210 records), its display order and its
// four seed names are process-wide, built once and read-only afterwards;
// every index-based read of a record uses the template indices below.
//
// Threads: the tree model computes nodes of one level in parallel; a node
// writes only its own members, skeleton and level-of-detail records.
class CSpineNode : public CNodeKind<CSpineNode>
{
public:
    // Template indices read by code outside the template itself.
    enum TemplateIndex
    {
        kSegmentsAccuracy = 0,
        kSpineLength = 2,
        kSpineStartAngle = 3,
        kSpineDisturbance = 4,
        kSpineDisturbanceSeed = 5,
        kSpineBreakChance = 6,
        kSpineBroken = 7,
        kSpineBreakSpot = 8,
        kSpineBreakSeed = 9,
        kSpineAlignment = 10,
        kSpineRoll = 11,
        kGeometryTypesBranch = 12,
        kBranchRadius = 14,
        kWeldingEnabled = 63,
        kWeldingDistance = 70,
        kBifurcationSeed = 110,
        kBifurcationChance = 111,
        kBifurcationBifurcated = 112,
        kBifurcationSpot = 113,
        kBifurcationAngle = 114,
        kBifurcationRadiusScale = 118,
        kBifurcationLeftAngle = 120,
        kBifurcationRightAngle = 122,
        kBifurcationLeftBreakSpot = 124,
        kBifurcationRightBreakSpot = 125,
        kBifurcationBreakStyle = 127,
        kSpineJinkFrequency = 133,
        kSpineJinkAmount = 134,
        kBranchClampRadius = 152,
        kSpinePerturbance = 180,
        kSpineLengthStyle = 188,
        kSpineLengthPercent = 189,
        kSpineLimitLength = 190,
        kBranchRadiusStyle = 191,
        kGrowthSpeedScale = 195,
        kGrowthStartAngle = 197,
        kWeldingRatio = 199,
        kGrowthSyncWith = 201,
        kGrowthStartSize = 203,
        kWeldingStyle = 205,
        kSpineUnifyOrientation = 209,
        kMaterialsBranch = 16,
        kMaterialsCap = 50,
        kGeometryTypesFrond = 71,
        kMaterialsFrond = 79,
        kAmbientOcclusionOffset = 97,
        kAmbientOcclusionContrast = 98,
        kAmbientOcclusionMin = 99,
        kAmbientOcclusionMax = 100,
        kWindWeight = 129,
        kGeometryTypesCap = 155,
        kLeafStyleFronds = 176,
        kMaterialsSyncIndex = 193,
        kLightmapScale = 208,
        kTemplateSize = 210
    };

    // Seed indices into GetSeedNames and the node's seed streams.
    enum SeedIndex
    {
        kSeedSpine = 0,
        kSeedBranch = 1,
        kSeedFrond = 2,
        kSeedLod = 3,
        kSeedCount = 4
    };

    // Skeleton parts.
    static const int kPartCount = 3;

    // m_uSpineFlags bits.
    static const uint8_t kFlagNextLodBranch = 0x01;  // only while one level is meshed
    static const uint8_t kFlagNextLodFronds = 0x02;  // only while one level is meshed
    static const uint8_t kFlagWelding = 0x04;
    static const uint8_t kFlagBifurcated = 0x08;
    static const uint8_t kFlagBifurcationChosen = 0x10;
    static const uint8_t kFlagSkeletonBuilt = 0x20;
    static const uint8_t kFlagGrowthMode = 0x40;
    static const uint8_t kFlagOrientationFlipped = 0x80;

    CSpineNode();
    // LOD records, weld record and skeleton parts, in that order.
    ~CSpineNode() override;

    // --- ZelPlugin -----------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Spine".
    const char* GetTypeName() const override;

    // --- the node kind and its template --------------------------------------------------------
    // "Spine".
    const char* GetKindName() const override;
    // Tells generators that grow the same kind of node.
    ZelGuid GetKindId() const override;
    // "Random Seeds:Spine", "Random Seeds:Branch", "Random Seeds:Frond",
    // "Random Seeds:LOD".
    const std::vector<std::string>& GetSeedNames() const override;
    // The seed block goes before "Geometry Types:Branch": 2.
    int GetSeedInsertPosition() const override { return 2; }
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // Seed stream i; null outside the four.
    RandomStream* GetSeed(int nIndex) override;
    // Builds the template on the first call; later calls change nothing.
    void BuildPropertyTemplate() override;

    // --- placement and compute ----------------------------------------------------------------
    // The length children and generators see (size scalar x computed length).
    float GetLength() const override { return m_fLength; }
    // Places a child at fStart along the level-0 spine (SpineNodePlacement.cpp):
    // position, start frame and second (growth) frame turned by fAngle x 360
    // degrees about the spine, the distance from the tree's base in fScratch,
    // the segment in pContext. Bit 0 of uiSeedId picks the second fork of a
    // bifurcation. False (not placed) without levels, off the spine, or when
    // the point fails one of pGenerator's masks. bFlag is not read.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fScratch, PlacementContext* pContext, uint32_t uiSeedId,
                           CNodeGenerator* pGenerator, bool bFlag) override;
    // 0.85 x the level-0 radius at fStart, the full radius likewise in fAux;
    // -1 for both without branch geometry, 0 without levels or off the spine.
    float GetRadiusAt(float fStart, uint32_t uiSeedId, float& fAux) const override;
    // The skeleton (SpineNodeSkeleton.cpp): placement on the parent, then the
    // procedural growth. A node that cannot be placed or has not started to
    // grow is left empty.
    void ComputeSkeleton() override;
    // Welding is active (m_uSpineFlags bit 2).
    bool GeometryDependsOnParent() const override { return (m_uSpineFlags & kFlagWelding) != 0; }
    // The node's four "Ambient Occlusion" values.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;
    // Changing "Materials:Sync index" re-applies every material group.
    int GetDependentPropertyIndex() const override { return kMaterialsSyncIndex; }

    // --- assets --------------------------------------------------------------------------------
    // The frond mesh id of "Materials:Frond".
    int GetMeshId() const override;
    // The node's "Materials:Frond" edit is away from neutral.
    bool HasMeshEdit() const override;
    void ClearMeshEdit() override;
    int GetMeshEditPropertyIndex() const override { return kMaterialsFrond; }
    // 0; the children are not asked.
    int CountPolygons(int nLod) const override;
    // Nothing; the children are not visited.
    void RestoreTexCoords(int nLod) override;
    // Start radius x level-0 geometry length.
    float GetSizeMetric() const override { return m_fStartRadius * m_fGeometryLength; }

    // --- constant answers ----------------------------------------------------------------------
    bool CanInheritMaterial() const override { return true; }
    bool CanParentGenerators() const override { return true; }
    bool HasMultiMaterialGroups() const override { return true; }
    bool SupportsHandDrawn() const override { return true; }
    bool IsHoverable() const override { return true; }
    // Wind presets apply to spine generators.
    bool IsBranchGenerator() const override { return true; }
    // "Wind:Weight".
    int GetWindGroup() const override { return kWindWeight; }

    // --- edits and notifications ---------------------------------------------------------------
    // Clears the node's "Lightmap:Scale" edit, then the node base's pass.
    void ResetLightmapScalar() override;
    // Nothing; the children are not visited.
    void ReleaseGeometry() override;

    // --- the spine's own operations ------------------------------------------------------------
    // Empties the skeleton parts (they stay allocated) and the LOD records,
    // empties the bounds, clears the valid position, spine length 0.
    void ResetSkeleton();
    // "Geometry Types:Frond" and "Geometry Types:Leaf style fronds" both on.
    bool HasLeafStyleFronds() const;

    // --- skeleton (SpineNodeSkeleton.cpp) -----------------------------------------------------
    // The spine grown from the node's properties, seeds and forces: N points
    // per part, position and frame each.
    void GrowProceduralSkeleton();
    // The unscaled length: absolute, or relative to the parent.
    float ComputeLength() const;
    // The start radius; also writes m_fGrowthRadius.
    float ComputeRadius();
    // The start tilt in degrees.
    float ComputeStartAngle() const;
    // Welding bit and m_fWeldDistance.
    void UpdateBuildFlags();
    // The "Growth friendly" welding distance.
    void UpdateWeldDistanceByRatio();
    // Break records from the collision stop indices of the three parts (-1
    // none) and two random numbers.
    void ApplyBreaks(const int32_t anStop[kPartCount], float fA, float fB);

    // --- placement (SpineNodePlacement.cpp) ---------------------------------------------------
    // The segment of a level-0 part holding fX: the later and earlier
    // bracketing points (and their indices), the fraction between them and,
    // when pSegment is given, its earlier index and the distance from that
    // point. bFullSpine searches the spine before growth trimming.
    bool FindSpineSegment(float fX, const SpineVertex*& pLater, const SpineVertex*& pEarlier, float& fFraction,
                          PlacementContext* pSegment, int nPart, int& nLater, int& nEarlier, bool bFullSpine) const;
    // The placement mask tests at a point with its frame: elevation and
    // slope, texture-coordinate rectangle, image.
    bool TestMaskElevation(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask) const;
    bool TestMaskUvRect(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask);
    bool TestMaskImage(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask,
                       const AssetLibrary& library);

    // --- members ---------------------------------------------------------------------------------
    RandomStream m_aSeedStreams[kSeedCount];
    std::vector<SpineLod> m_vLods;
    // 0 main spine, 1 left fork, 2 right fork; made on first use.
    std::unique_ptr<std::vector<SpineVertex>> m_apSkeleton[kPartCount];
    float m_afCutPercent[kPartCount] = {-1.0f, -1.0f, -1.0f}; // where a collision cut a part; -1 none
    float m_fSpineLength = 0.0f;    // generated polyline, with the extension into the parent
    float m_fLength = 0.0f;
    float m_fGeometryLength = 0.0f; // level-0 main part plus the longer fork
    float m_fSeamOffset = 0.0f;
    float m_fStartRadius = 0.0f;
    int32_t m_nBifurcationIndex = -1;
    float m_fBifurcationPercent = 0.0f;
    float m_fBifurcationRadius = 0.0f;
    int32_t m_nLastRingVertexCount = 0;
    float m_afForkAlignment[3] = {}; // left.right, main.left, main.right
    float m_afForkRadiusJitter[2] = {};
    float m_fWeldDistance = 0.0f;
    float m_afWindData[4] = {};
    ZelVector3 m_vStartUp;
    SpineBreak m_aBreaks[kPartCount];
    float m_fBranchVolume = 0.0f;
    float m_fFrondArea = 0.0f;
    int32_t m_nNextLodFrondCount = 0;
    std::unique_ptr<PlacementContext> m_pWeld; // made when welding is enabled
    int32_t m_nBranchMaterial = 0;
    int32_t m_nCapMaterial = 0;
    int32_t m_nFrondMaterial = 0;
    int32_t m_nFrondMesh = 0;
    int32_t m_nGrowthAge = 0;
    float m_fGrowthRadiusFactor = 1.0f;
    float m_fGrowthRadius = 0.0f;
    ZelVector3 m_vGrowthOffset;
    float m_fGrowthFactor = 0.0f;
    int32_t m_nWindLevel = 0;
    uint8_t m_uSpineFlags = 0;

private:
    // The level-0 part a child at fX sits on: 0, or the fork that bit 0 of
    // uiSide picks when the spine bifurcates before fX.
    int ChoosePart(float fX, uint32_t uiSide) const;
    // The surface point under a mask's ray; false without a hit.
    bool CastMaskRay(const ZelVector3& vPoint, const ZelMatrix3& matFrame, const SMaskAsset& mask, float& fU,
                     float& fV);
    // The node's record i as the skeleton reads it; neutral values for a
    // missing record.
    float RecordFloat(int nIndex) const;
    int32_t RecordInt(int nIndex) const;
    bool RecordBool(int nIndex) const;
    int32_t RecordOption(int nIndex) const;
    float RecordProfile(int nIndex, float t) const;
    uint32_t RecordSeed(int nIndex) const;
    // The node edit's value (0 without one) and the variance handed to the
    // node (0 without one).
    int32_t RecordEditInt(int nIndex) const;
    float RecordVariance(int nIndex) const;
    bool IsGrowthMode() const { return (m_uSpineFlags & kFlagGrowthMode) != 0; }
    bool IsBifurcated() const { return (m_uSpineFlags & kFlagBifurcated) != 0; }
    void SetSpineFlag(uint8_t uiFlag, bool bOn)
    {
        m_uSpineFlags = static_cast<uint8_t>(bOn ? (m_uSpineFlags | uiFlag) : (m_uSpineFlags & ~uiFlag));
    }
};
