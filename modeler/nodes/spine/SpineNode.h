#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/NodeManipulatorRecord.h"
#include "node/PlacementContext.h"
#include "node/RandomStream.h"
#include "meshing/spine/SpineBreak.h"
#include "nodes/NodeRecordReader.h"
#include "nodes/SpineHandDrawnRecord.h"
#include "nodes/spine/SpineDrawing.h"
#include "nodes/spine/SpineHandDrawnEditing.h"
#include "nodes/spine/SpineGrowthState.h"
#include "nodes/spine/SpineMeshState.h"
#include "nodes/spine/SpineShape.h"
#include "nodes/spine/SpineAssetUsage.h"
#include "nodes/spine/SpineLightmapPass.h"
#include "nodes/spine/SpineNodePropertyRules.h"
#include "nodes/spine/SpineManipulators.h"
#include "nodes/spine/SpineMeshCollections.h"
#include "nodes/spine/SpineOcclusionPass.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/TexCoordSettings.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bone;
class NodeSkin;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;
struct SMeshAsset;
struct FrondInput;
struct SpineMeshSettings;
class SpineSegmentSearch;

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
        // Read by the level-of-detail geometry, the resampling, the growth
        // trimming and the wind data.
        kSegmentsLength = 1,
        kSegmentsWeld = 67,
        kFrondShapeWidth = 75,
        kFrondStart = 80,
        kFrondEnd = 81,
        kFrondCount = 82,
        kBifurcationAdjustFrondStart = 87,
        kSegmentsStyle = 95,
        kLodLengthSegments = 101,
        kLodFrondCount = 105,
        kLodBranchVolumeThreshold = 106,
        kLodFrondAreaThreshold = 108,
        kBifurcationDistance = 115,
        kWindApply = 128,
        kWindRotation = 131,
        kSegmentsMultiplier = 132,
        kLodKeepOverride = 138,
        kLodSegmentMultiplier = 139,
        kLodFrondSizeScalar = 175,
        kGrowthRadius = 196,
        // Read by the branch surface: rings, frames, texture coordinates.
        kSegmentsRadial = 13,
        kBranchLightSeamReduction = 15,
        kBranchRoll = 184,
        kLodRadialSegments = 102,
        kBifurcationLeftRadiusScale = 121,
        kBifurcationRightRadiusScale = 123,
        kTexBaseStyle = 18,   // then U tile, V tile, U offset, V offset, twist, flip twist
        kTexDetailStyle = 25, // then U tile, V tile, U offset, V offset, twist
        kTexDetailClampStyle = 32,
        kTexDetailClampLeft = 33,
        kTexDetailClampRight = 34,
        kTexDetailClampBottom = 35,
        kTexDetailClampTop = 36,
        kTexBaseUCorrection = 154,
        kTexBaseULock = 186,
        kTexDetailULock = 187,
        kDisplacementSource = 37,
        kDisplacementMapping = 38,
        kDisplacementAmount = 39,
        kDisplacementJaggedness = 156,
        kDisplacementJaggednessTile = 157,
        kDisplacementOffset = 148,
        kDisplacementUTile = 40,
        kDisplacementVTile = 41,
        kDisplacementUOffset = 42,
        kDisplacementVOffset = 43,
        kGrowthPullTexture = 207,
        kGrowthAnimateDisplacement = 206,
        kSegmentsCap = 55,
        kBranchCapAngle = 51,
        kBranchCapScale = 52,
        kBranchCapBorder = 53,
        kBranchCapOffset = 54,
        kBranchCapSlope = 62,
        kLodCapRings = 103,
        kLodCapThreshold = 107,
        kBifurcationCapVariance = 126,
        // Read by the fork joins.
        kBifurcationWebAngle = 116,
        kBifurcationWebThickness = 117,
        kBifurcationWebSpread = 119,
        // Read by the weld.
        kWeldingTexturePull = 65,
        kWeldingBlendOffset = 192,
        kWeldingBlendStyle = 194,
        kDisplacementCapAmount = 57,
        kDisplacementCapUOffset = 58,
        kDisplacementCapVOffset = 59,
        kDisplacementCapTile = 60,
        kDisplacementCapAngle = 61,
        kDisplacementCapSource = 56,
        // Read by the flare placement.
        kBranchFlaresSeed = 44,
        kBranchFlaresNumber = 45,
        kBranchFlaresBalance = 46,
        kBranchFlaresLength = 47,
        kBranchFlaresWidth = 48,
        kBranchFlaresHeight = 49,
        // Read by the spine-point thinning.
        kSegmentsOptimization = 150,
        kLodOptimization = 153,
        kTemplateSize = 210
    };

    // The four values of a generator's level-of-detail basis (GetLodBasis):
    // the largest branch volume, radius, frond area and length its nodes can
    // take.
    enum LodBasisIndex
    {
        kBasisBranchVolume = 0,
        kBasisRadius = 1,
        kBasisFrondArea = 2,
        kBasisLength = 3,
        kBasisCount = 4
    };
    // The template node's name in the basis lookup's error line.
    static const char* const kTemplateName;

    // Seed indices into GetSeedNames and the node's seed streams.
    enum SeedIndex
    {
        kSeedSpine = 0,
        kSeedBranch = 1,
        kSeedFrond = 2,
        kSeedLod = 3,
        kSeedCount = 4
    };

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
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // Seed stream i; null outside the four.
    RandomStream* GetSeed(int nIndex) override;
    // Builds the template on the first call; later calls change nothing.
    void BuildPropertyTemplate() override;

    // --- placement and compute ----------------------------------------------------------------
    // The length children and generators see (size scalar x computed length).
    float GetLength() const override { return m_shape.m_fLength; }
    // Places a child at fStart along the level-0 spine (SpineNodePlacement.cpp):
    // position, start frame and second (growth) frame turned by fAngle x 360
    // degrees about the spine, the distance from the tree's base in fBaseDistance,
    // the segment in pContext. Bit 0 of uiSeedId picks the second fork of a
    // bifurcation. False (not placed) without levels, off the spine, or when
    // the point fails one of pGenerator's masks. bOnSurface is not read.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // 0.85 x the level-0 radius at fStart, the full radius likewise in fFullRadius;
    // -1 for both without branch geometry, 0 without levels or off the spine.
    float GetRadiusAt(float fStart, uint32_t uiSeedId, float& fFullRadius) const override;
    // The skeleton (SpineNodeSkeleton.cpp): placement on the parent, then the
    // procedural growth. A node that cannot be placed or has not started to
    // grow is left empty.
    void ComputeSkeleton() override;
    // Welding is active.
    bool GeometryDependsOnParent() const override { return (m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0; }
    NodeOcclusionPass& GetOcclusionPass() override { return m_occlusionPass; }

    // --- assets --------------------------------------------------------------------------------
    // The frond mesh id of "Materials:Frond".
    int GetMeshId() const override;
    // The node's "Materials:Frond" edit is away from neutral.
    bool HasMeshEdit() const override;
    void ClearMeshEdit() override;
    // 0; the children are not asked.
    int CountPolygons(int nLod) const override;
    // Start radius x level-0 geometry length.
    float GetSizeMetric() const override { return m_shape.m_fStartRadius * m_shape.m_fGeometryLength; }
    // The capsule from level 0's first spine point to its last point not
    // beyond the fraction (SpineNodeCollision.cpp).
    bool AddCollisionPrimitives(float fEncompass, ZelVector3& vStart, ZelVector3& vEnd, float& fRadius) const override;
    // "Geometry Types:Frond" on with a frond mesh chosen at the last compute.
    bool DrawsFrondsAsMeshes() const override;
    // The branch (category 0), cap (2) or frond (4) skins of every part of
    // the level, with the material of that kind; false for other categories,
    // a missing level or an inactive node.
    bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                 std::vector<uint32_t>& indices, int& nMaterialId, bool) const override;

    // --- levels of detail (SpineNodeLodBasis.cpp, SpineNodeGeometry.cpp) ------------------
    // Fills the generator's level-of-detail basis (kept by the model's spine
    // template, which the generator calls), from its "Spine:Length", "Branch:Radius" and "Frond:Shape:Width"
    // (value x the largest value of the parent curve, plus the variance).
    // Runs on the GUI thread before the compute's workers start.
    void PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties) override;
    // The generator's basis (kBasisCount values), or null with an internal
    // error line when the generator was never prepared.
    const float* GetLodBasis(CNodeGenerator* pGenerator) const override;
    // The geometry of every level of detail: the records, then the mesher
    // (meshing/spine/SpineMesher) on the node's input; its bounds.
    void ComputeGeometry() override;

    // --- constant answers ----------------------------------------------------------------------
    // SpineNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // SpineGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // SpineNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }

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

    // --- ray queries ---------------------------------------------------------------------------
    // A ray against the level-0 branch surface (and the frond meshes when it
    // misses); nOut 1 or 2 for a hit on a fork.
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fLevelValue, NodeSkinVertex& hit,
                        NodeSkinVertexExtra& hitExtra, uint32_t uiSeedId, float fSize, PlacementContext* pContext,
                        int& nOut) override;


    // --- placement (SpineNodePlacement.cpp) ---------------------------------------------------
    // The part and segment search along the level-0 spine as it stands now.
    SpineSegmentSearch SegmentSearch() const;
    // The node's property records; neutral values for a missing record.
    NodeRecordReader RecordValues() const { return NodeRecordReader(*this); }

    // --- members ---------------------------------------------------------------------------------
    RandomStream m_aSeedStreams[kSeedCount];
    SpineShape m_shape;
    SpineGrowthState m_growth;
    SpineMeshState m_mesh;

    // --- growth placement, generator hooks and the answers a spine gives its children
    // (SpineNodeGrowthPlacement.cpp, SpineNodeGeneratorHooks.cpp, SpineNodeChildQueries.cpp,
    // SpineNodeJunctions.cpp) ------------------------------------------------------------------
    // Growth mode from the timeline, then (growing) the node's start step,
    // placement percent on the parent and age. Off: only the radius factor,
    // the growth bit and the placement percent change.
    void OnStartResolved(float fStart) override;
    // Where a child placed at fPercent sits on this node's untrimmed level-0
    // spine while the node grows: position, frame (blended with the child's
    // by fSmoothing, 1 keeping the child's) and growth motion there; answers
    // the percent scaled to the grown length. Without a level, or beyond the
    // spine, the percent comes back and only the motion is zeroed.
    float MapStartPercent(float fPercent, float fAngle, float fSmoothing, ZelVector3& vPosition,
                          ZelMatrix3& matFrame, ZelVector3& vMotion) const override;
    // Grown length / length of level 0's main part in growth mode, else 1.
    float GetSpineScale() const override;
    // (0, 0), (percent, bend angle in degrees) of every inner point, (1, 0)
    // along level 0's main part; nothing for a forked node or fewer than 3
    // points.
    void CollectSplitPoints(BendProfile& profile) const override;
    // The growth step at which a child at fPercent starts: 0 unless growing
    // with a level; 5000000 ("never") when speed x branch rate is 0.
    uint32_t GetGrowthStartStep(float fPercent) const override;
    // Rounding and ranges of the segment and bone counts by "Segments:Style"
    // and "Physics:Bone style" for the node's edits (as the generator rules
    // do for the generator's); a selected node rebuilds the bar now.
    void SyncEditedProperties() override;
    // The generator's "Spine:Length" follows an edited node that grew longer
    // (or its only node).
    void OnNodeEditEnded() override;
    // The wind values at fPercent along level 0 (the fork by bit 0 of the
    // asking child's seed id past the fork) and the node's wind level.
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t uiSeedId, int& nLevel) const override;
    // Kind 2 and the fork percent with "Bifurcation:Adjust frequency" on a
    // forked node, else 1 and 1.0.
    void GetPlacementLimits(int& nCount, float& fScale) const override;
    // Clears the wind edits, then the children.
    void ResetGeneration() override;
    // Pass 0 of a model with collection meshes leaves out a node that reads
    // a collection (through a mesh force or its frond mesh) unless its
    // generator fills one.
    bool TakesPartInPass(int nPass) const override;
    // The base's bounds, then the skins every level shows.
    void ExpandBounds(ZelBox& box) const override;
    // Start position and spine length of a placed first-level wind branch,
    // then the children.
    void CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const override;
    // Junction points of the spine tree: the base of a spine on a spine and
    // the middle of a fork; then the children.
    void CollectSpineSamples(std::vector<ZelVector3>& points) override;
    // Every branch-mesh vertex of level 0 gets its distance to the nearest
    // junction point; then the children.
    void CollectSkins(const std::vector<ZelVector3>& points) override;
    // One level-0 part for export: positions, radii and frames of its
    // samples, then the key points of a curve fitted to the skeleton part
    // (value 5.0 each, with their frames). Empty for a fork of an unforked
    // node.
    void GetSpineExportData(int nPart, std::vector<ZelVector3>& controlPoints, std::vector<ZelVector3>& positions,
                            std::vector<float>& values, std::vector<ZelMatrix3>& frames) const;
    // --- drawing, the model-file block, lightmap and occlusion passes ----------------------------
    // Template index of "Wind:Group" (options "1" and "2").
    static const int kWindGroupOption = 177;
    // Render passes (SpineDrawing.cpp).
    NodeDrawing& GetDrawing() override { return m_drawing; }
    // The model-file block (SpineNodePersistence.cpp): after the node base's
    // elements, the occlusion settings, the wind group of leaf-style fronds
    // and every level's skins and bones; an inactive node, an auto-save and
    // an undo record write the base elements only. The reader takes the
    // skins back and marks the node dirty.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    void ReadXml(ZelMasterXMLInterface& xml) override;
    // Whole-tree passes over the finished geometry.
    NodeLightmapPass& GetLightmapPass() override { return m_lightmapPass; }
    NodeAssetUsage& GetAssetUsage() override { return m_assetUsage; }
    // --- bones (SpineNodeBones.cpp) ---------------------------------------------------------------
    // Appends copies of the bones of every part of level nLod; nothing for a
    // missing level or a hidden node.
    virtual void CollectLodBones(int nLod, std::vector<Bone>& bones) const;
    // --- node-edit reactions and generator buttons (SpineNodeReactions.cpp), compute hooks
    // (SpineNodeComputeHooks.cpp) ---------------------------------------------------------------------
    // The node base's reaction, then per changed record edit what its
    // template flags say: bar rebuild, else skeleton, else geometry dirty;
    // control-point refit (not while a file loads); render-batch rebuild.
    void UpdateFromProperties() override;
    // The generator's two buttons: the wind fan, or the whole generator
    // becomes hand drawn. Nothing while a document loads or applies an undo
    // step.
    void DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties) override;
    // "Spine:Length"; or, relative, the one parent generator's reference
    // length x "Spine:Length %" (0 without exactly one parent), limited by
    // |"Spine:Length"| with "Spine:Limit length".
    float GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const override;
    // Level 0's branch, frond and cap skins into each enabled collection of
    // the generator.
    void AfterCompute() override;
    // SpineMeshCollections.
    NodeMeshCollections& GetMeshCollections() override { return m_meshCollections; }
    // SpineManipulators.
    NodeManipulators& GetManipulators() override { return m_manipulators; }
    // SpineHandDrawnEditing; the drawn skeleton is built by SpineDrawnSkeleton.
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_handDrawnEditing; }
    // Point min(1, count - 1) of level 0's main-part spine.
    void GetBaseFrame(ZelVector3& vPosition, ZelMatrix3& matFrame) const override;
    // The spine's hand-drawn state; made by the first hand-drawn build.
    std::unique_ptr<SpineHandDrawnRecord> m_pSpineHandDrawn;

private:
    friend class SpineOcclusionPass;
    friend class SpineLightmapPass;
    friend class SpineAssetUsage;
    SpineOcclusionPass m_occlusionPass{*this};
    SpineLightmapPass m_lightmapPass{*this};
    SpineAssetUsage m_assetUsage{*this};
    SpineManipulators m_manipulators{*this};
    SpineMeshCollections m_meshCollections{*this};
    // Per generator prepared through this template: its level-of-detail
    // basis. Filled on the GUI thread before a compute, read by the compute's
    // workers; a model's own template, so a generator of another model, or a
    // deleted one whose address came back, never finds a stale record.
    using LodBasisRecord = std::array<float, kBasisCount>;
    std::map<const CNodeGenerator*, LodBasisRecord> m_mapLodBasis;

    // The procedural growth writes the skeleton, flags and lengths.
    friend class SpineSkeletonGrowth;

    // The drawing reads the levels, materials and skeleton.
    friend class SpineDrawing;
    SpineDrawing m_drawing{*this};

    // Hand-drawn editing and the drawn skeleton read and write the records,
    // skeleton and flags.
    friend class SpineHandDrawnEditing;
    friend class SpineDrawnSkeleton;
    SpineHandDrawnEditing m_handDrawnEditing{*this};
    SpineNodePropertyRules m_propertyRules{*this};
};
