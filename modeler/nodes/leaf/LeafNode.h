#pragma once

#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/PlacementContext.h"
#include "node/RandomStream.h"
#include "meshing/leaf/LeafLod.h"
#include "nodes/leaf/LeafDrawing.h"
#include "nodes/leaf/LeafAssetUsage.h"
#include "nodes/leaf/LeafLightmapPass.h"
#include "nodes/leaf/LeafNodePropertyRules.h"
#include "nodes/leaf/LeafManipulators.h"
#include "nodes/leaf/LeafMeshCollections.h"
#include "nodes/leaf/LeafOcclusionPass.h"

#include <array>
#include <map>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HostConsole;
class HostPaths;

struct LeafMeshSettings;
struct NodeManipulatorRecord;
struct SMeshAsset;

// The node of every leaf generator: one leaf on its parent, a camera-facing
// card or a copy of a mesh asset per level of detail. A generator owns one
// template CLeafNode and makes one per placement.
//
// The class's property template (82 records), its display order and its
// three seed names are process-wide, built once and read-only afterwards;
// every index-based read of a record uses the template indices below. So is
// the size range per leaf generator that the level-of-detail keep test
// reads, refreshed before every compute.
//
// Threads: the tree model computes nodes of one level in parallel; a node
// writes only its own members and level-of-detail records. The collision,
// spreading and culling hooks run on the GUI thread after the compute.
class CLeafNode : public CNodeKind<CLeafNode>
{
public:
    // Template indices read by code outside the template itself.
    enum TemplateIndex
    {
        kLeavesSize = 0,
        kLeavesFlip = 1,
        kCardAspectRatio = 2,
        kCardPivotX = 3,
        kCardPivotY = 4,
        kCardJitter = 5,
        kCardOffsetA = 6,
        kCardOffsetB = 7,
        kCardOffsetC = 8,
        kCardOffsetD = 9,
        kMeshesAlignment = 10,
        kMeshesHang = 11,
        kMeshesUpRotation = 12,
        kMeshesOutRotation = 13,
        kMeshesRightRotation = 14,
        kMaxDistance = 15,
        kMinDistance = 16,
        kExponent = 17,
        kDistance = 18,
        kPlacementAngle = 19,
        kLeavesType = 20,
        kLocalSmoothing = 21,
        kGlobalReference = 22,
        kGlobalSmoothing = 23,
        kCardSmoothing = 24,
        kAoDimming = 25,
        kAoOffset = 26,
        kAoContrast = 27,
        kAoMin = 28,
        kAoMax = 29,
        kKeepOverride = 30,
        kLodSizeScale = 31,
        kLodKeep = 32,
        kLodPositionInfluence = 33,
        kLodSizeInfluence = 34,
        kLodFuzziness = 35,
        kLightingRange = 36,
        kSpreadScalar = 37,
        kCullScalar = 38,
        kEditLeafCollision = 39,
        kIgnoreSpread = 40,
        kWindScalar = 41,
        kWindGroup = 42,
        kLodMeshIndex = 43,
        kEditGlobalWind = 44,
        kWeld = 45,
        kSurfaceAdhesion = 46,
        kFaceCamera = 47,
        kMeshesJitter = 48,
        kOrientation = 49,
        kSensitivityParent = 50,
        kSensitivitySky = 51,
        kSensitivityAngle = 52,
        kSensitivityParentAmount = 53,
        kUseActualSize = 54,
        kGrowthSpeedScale = 55,
        kGrowthStartRotation = 56,
        kGrowthStartOrientation = 57,
        kGrowthOrientationTime = 58,
        kGrowthStartPercent = 59,
        kGrowthSyncWith = 60,
        kGrowthOffset = 61,
        kGrowthStartSize = 62,
        kSeasonStartDistance = 63,
        kSeasonAnatomicalSensitivity = 64,
        kSeasonChangeDuration = 65,
        kSeasonLifeDuration = 66,
        kSeasonVisibility = 67,
        kSeasonVisibilityStyle = 68,
        kGlobalStyle = 69,
        kGlobalAnchor = 70,
        kPerVertexSmoothing = 71,
        kCollapsePoint = 72,
        kCollapseLine = 73,
        kGrowPoint = 74,
        kGrowScaleX = 75,
        kGrowScaleY = 76,
        kGrowScaleZ = 77,
        kPuffiness = 78,
        kLightmapScale = 79,
        kUnifyOrientation = 80,
        kIgnoreSizeScalar = 81,
        kTemplateSize = 82
    };

    // Seed indices into GetSeedNames and the node's seed streams.
    enum SeedIndex
    {
        kSeedPlacement = 0,
        kSeedSkin = 1,
        kSeedLod = 2,
        kSeedCount = 3
    };

    // "Meshes:Orientation" options.
    static constexpr int kOrientationDefault = 0;
    static constexpr int kOrientationSkySensitive = 1;
    static constexpr int kOrientationCameraFacing = 2;

    // "Growth:Timing:Sync with" options.
    static constexpr int kSyncParent = 0;
    static constexpr int kSyncSiblings = 1;
    static constexpr int kSyncParentStartAndEnd = 2;
    static constexpr int kSyncInPlace = 3;

    // "Season:Visibility style" options.
    static constexpr int kSeasonPop = 0;
    static constexpr int kSeasonScale = 1;
    static constexpr int kSeasonScaleInPopOut = 2;
    static constexpr int kSeasonPopInScaleOut = 3;

    // "Lighting:Global style" options.
    static constexpr int kGlobalStyleParentCurve = 0;
    static constexpr int kGlobalStyleAnatomical = 1;

    // m_uiLeafFlags bits.
    static constexpr uint8_t kFlagFlipped = 0x01;
    static constexpr uint8_t kFlagWelded = 0x02;
    static constexpr uint8_t kFlagFacing = 0x04;   // a camera-facing card
    static constexpr uint8_t kFlagGrowing = 0x08;  // growth animation active

    // The name the template node goes by in the class's own messages.
    static const char* const kTemplateName;

    CLeafNode();
    // The weld record, then every level's skin.
    ~CLeafNode() override;

    // --- ZelPlugin -----------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Leaf".
    const char* GetTypeName() const override;

    // --- the node kind and its template --------------------------------------------------------
    // "Leaf".
    const char* GetKindName() const override;
    ZelGuid GetKindId() const override;
    // "Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail".
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // Seed stream i; null outside the three.
    RandomStream* GetSeed(int nIndex) override;
    // Builds the template on the first call; later calls change nothing.
    void BuildPropertyTemplate() override;
    // The order check of the build: a display order of another length than
    // the template ends the process with the class's alert.
    static void CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount);
    // The generation editor's icon: the application folder followed by
    // "/../app_data/generator_leaf.tga".
    static std::string GetIconFile(HostPaths& paths);
    // The same icon relative to the application directory, bound for every
    // leaf generator (LeafNodeIcon.cpp).
    static const char* const s_pIconPath;

    // --- node edits and generator buttons ---------------------------------------------------------
    // The node base's reaction, then what each changed edit's template flags
    // ask for.
    void UpdateFromProperties() override;
    void DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties) override;

    // --- placement and the tree model's passes -----------------------------------------------------
    // A leaf hosts no children: false.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // Constant answers (LeafNodeKindTraits.cpp).
    const NodeKindTraits& GetKindTraits() const override;
    // LeafGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // LeafNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }

    // --- leaf collision, spreading and culling ------------------------------------------------------
    // From geometry: the level-0 skin's bounding sphere (zero without one);
    // otherwise radius width / 3 around the computed or the current position.
    void GetLeafExtent(bool bComputed, bool bFromGeometry, float afSphere[4]) const override;
    // The node's "Placement:Cull scalar" and "Placement:Spread scalar".
    float GetCullRadius() const override;
    float GetSpreadWeight() const override;
    void ResetCullState(bool bCulled) override;
    // Moves the leaf to the position unless it is welded, its "Placement:
    // Ignore spread" edit is set (either way) or it is node-edited.
    void BeginSpread(const float afPosition[4]) override;
    // Back to the computed position unless spreading is ignored or the leaf
    // is node-edited.
    void RestoreLeafPositions() override;
    // The generator's size range from "Leaves:Size": (largest, smallest).
    void PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties) override;
    // The generator's (largest, smallest) size; null with an error line when
    // the generator was never prepared.
    const float* GetLodBasis(CNodeGenerator* pGenerator) const override;

    // --- growth timing, wind and lightmap resets -------------------------------------------------
    // The frame at which the leaf starts to grow, its growth parameter and
    // the frames it has grown, with x its position along the parent.
    void OnStartResolved(float fStart) override;
    // Clears the node's "Wind:Scalar" edit, then the node base's pass.
    void ResetGeneration() override;
    // Clears the node's "Lightmap:Scale" edit, then the node base's pass.
    void ResetLightmapScalar() override;
    NodeAssetUsage& GetAssetUsage() override { return m_assetUsage; }

    // --- placement (LeafNodePlacement.cpp) ---------------------------------------------------------
    // Whether the leaf exists at this moment of the growth animation, its
    // start on the parent, then PlaceLeaf; the bounds follow.
    void ComputeSkeleton() override;
    // Turns the frame by "Placement:Angle", then welds the leaf onto the
    // parent's surface or places it at its distance along the frame's out
    // axis. The weld path stores the turned frame's out axis as placement
    // normal, as the distance path does, so reloaded welded cards light alike.
    void PlaceLeaf();

    // --- cards (LeafNodeCards.cpp) ---------------------------------------------------------------
    // Size, pivots, flip and the card's lighting frame (normal N, binormal B,
    // tangent T); answers whether the card is flipped.
    bool SetUpCard(ZelVector3& vNormal, ZelVector3& vBinormal, ZelVector3& vTangent);
    // The card of one level at its fraction t (0 first, 1 last). Each level
    // starts from the same set-up frame.
    void BuildCardLod(const LeafMeshSettings& settings, LeafLod& lod, float t, const ZelVector3& vNormal,
                      const ZelVector3& vBinormal, const ZelVector3& vTangent);
    // The point cards turn their normals away from; false (and the origin)
    // when the parent-curve reference finds no point.
    bool GetLightingAnchor(ZelVector3& vAnchor) const;
    // The point on the ancestor chain at fraction f of the way from the leaf
    // back to the tree's base, measured by distance from the base.
    ZelVector3 GetAnatomicalPoint(float f) const;

    // --- meshes (LeafNodeMeshes.cpp) ------------------------------------------------------------
    // Size, growth scale, flip and the orientation matrix M of a mesh leaf
    // (axes X, Y, Z; M starts as the identity); the rows are M's Z, Y and X
    // axes on return.
    void SetUpMeshLeaf(int nMeshId, ZelMatrix3& M, ZelVector3& vZRow, ZelVector3& vYRow, ZelVector3& vXRow);
    // The growth animation's size and orientation scales; shrinks the leaf.
    void ApplyGrowthScale();
    // Orientation style 1: the frame turned away from the parent, towards
    // the sky and along the forces; vStart is where the leaf starts.
    void OrientSkySensitive(ZelMatrix3& M, const ZelVector3& vStart);
    // The season's change duration, life duration and the leaf's start.
    void GetSeasonTiming(float& fChange, float& fLife, float& fStart) const;
    // The skin of one level at its fraction t, a copy of one of the mesh's
    // levels turned by M, with its wind, season and lighting values.
    void BuildMeshLod(const LeafMeshSettings& settings, int nMeshId, LeafLod& lod, float t, const ZelMatrix3& M);

    // --- levels of detail (LeafNodeGeometry.cpp) ---------------------------------------------------
    // The skin of every level (a card or a mesh) and every vertex's
    // level-of-detail position.
    void ComputeGeometry() override;
    // The bone pass: the bone's id into the level's skin, then the children.
    void FinishGeometry(int nLod, Bone* pRoot) override;
    // The model's level count while levels of detail are on, else 1.
    size_t GetGeometryLodCount() const;

    // --- the model file (LeafNodePersistence.cpp) ---------------------------------------------------
    // The node base's block, the collision state and, for an active leaf
    // outside auto-save and undo, the occlusion values, wind group, facing
    // bit and every level's skin. The node's own skins stay as they are.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The node base's block, the collision state and the level skins, the
    // base block again (its values win), then a full recompute is due. A
    // level count never exceeds the "LOD" elements present.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- the leaf's own operations ----------------------------------------------------------------
    // The box around the leaf (a card by its diagonal, a mesh by its first
    // level's box) at the leaf's position, stored as the node's bounds.
    void UpdateBounds();
    // Frees every level's skin; the records stay.
    void FreeLodSkins();
    // Resizes the level records: dropped records free their skins, new ones
    // are empty.
    void ResizeLods(size_t nCount);
    // The mesh id of "Leaves:Type": 0 for a card, -3 the built-in leaf.
    int GetLeafMeshId() const;

    // --- drawing, bake, lightmap and export hooks, handles ----------------------------------------
    // Drawing (LeafNodeDrawing.cpp). Leaves draw in categories 5-8: 5 and 7
    // camera-facing cards of wind group 1 and 2, 6 and 8 the others.
    static constexpr int kCategoryFacing1 = 5;
    static constexpr int kCategoryFixed1 = 6;
    static constexpr int kCategoryFacing2 = 7;
    static constexpr int kCategoryFixed2 = 8;
    // The material id of "Leaves:Type" (0 none).
    int GetLeafMaterialId() const;
    // "Wind:Group" as 1 or 2.
    int GetLeafWindGroup() const;
    int GetDrawCategory() const;
    // Neither the leaf nor its generator is hidden / one of them is selected.
    bool IsShown() const;
    bool IsSelectedWithGenerator() const;
    // The skin of level i when the leaf is present there; null otherwise.
    NodeSkin* PresentSkin(int nLod) const;
    // The render passes and the generator icon (LeafDrawing.cpp).
    NodeDrawing& GetDrawing() override { return m_drawing; }

    // Mesh drops and collections (LeafNodeCollections.cpp).
    int GetMeshId() const override { return GetLeafMeshId(); }
    bool HasMeshEdit() const override;
    void ClearMeshEdit() override;
    // Level 0 into every enabled collection (category 8 or 6 by wind group).
    void AfterCompute() override;
    // LeafMeshCollections.
    NodeMeshCollections& GetMeshCollections() override { return m_meshCollections; }
    // Pass 0 leaves out a leaf that reads a collection mesh (its own or a
    // mesh force's) while its generator feeds none.
    bool TakesPartInPass(int nPass) const override;
    // The level's vertices and triangles (a mesh leaf's re-wound to agree
    // with its normals); false past the records, inactive or absent.
    bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                 std::vector<uint32_t>& indices, int& nMaterialId, bool) const override;

    // The bake passes over the finished geometry.
    NodeOcclusionPass& GetOcclusionPass() override { return m_occlusionPass; }
    NodeLightmapPass& GetLightmapPass() override { return m_lightmapPass; }

    // Handles in node-editing mode (LeafManipulators).
    NodeManipulators& GetManipulators() override { return m_manipulators; }

    // --- members ---------------------------------------------------------------------------------
    std::vector<LeafLod> m_vecLods;
    // The computed position plus the collision or spread offset: the anchor
    // of every level's skin and the centre of the bounds.
    ZelVector3 m_vecLeafPosition;
    ZelVector3 m_vecComputedPosition;
    ZelVector3 m_vecPlacementNormal;
    ZelVector3 m_vecCollisionOffset;
    float m_fPivotOffsetX = 0.0f;
    float m_fPivotOffsetY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    RandomStream m_aSeedStreams[kSeedCount];
    std::unique_ptr<PlacementContext> m_pWeldRecord; // made the first time the leaf is welded
    float m_fGrowthOrientationScale = 0.0f;
    uint32_t m_uiGrowthFrames = 0;
    ZelVector3 m_vecGrowthMotion;
    float m_fGrowthSizeSlope = 0.0f;
    float m_fGrowthLength = 0.0f;
    float m_fGrowthSizeScale = 0.0f;
    uint8_t m_uiLeafFlags = 0;

private:
    friend class LeafOcclusionPass;
    friend class LeafLightmapPass;
    friend class LeafAssetUsage;
    LeafOcclusionPass m_occlusionPass{*this};
    LeafLightmapPass m_lightmapPass{*this};
    LeafAssetUsage m_assetUsage{*this};
    // The handles read the edit properties and record options.
    friend class LeafManipulators;
    LeafManipulators m_manipulators{*this};
    LeafMeshCollections m_meshCollections{*this};
    // (largest, smallest) "Leaves:Size" per generator prepared through this
    // template (the model's own): written before a compute on the GUI
    // thread, read by the compute's workers.
    std::map<const CNodeGenerator*, std::array<float, 2>> m_mapSizeRanges;
    // The node's edit property of record i; null without edits.
    ZelProperty* EditOf(int nIndex) const;
    // Record i as the compute reads it; neutral values for a missing record.
    float RecordFloat(int nIndex) const;
    bool RecordBool(int nIndex) const;
    // The record's curve at t (1 without one).
    float RecordCurve(int nIndex, float t) const;
    // The node edit's integer alone (0 without one).
    int32_t RecordEditInt(int nIndex) const;
    // The record's option index (0 without the record).
    int32_t RecordOption(int nIndex) const;
    // The record or its node edit carries a curve.
    bool RecordHasCurve(int nIndex) const;
    // The flip of cards and meshes: an edit decides (1 flips, 2 does not),
    // otherwise every other leaf of a flipping generator.
    bool DecideFlip() const;
    // The mesh record of a mesh id: -3 the model's built-in leaf; null when
    // there is none.
    const SMeshAsset* FindMesh(int nMeshId) const;
    // Weight of the orientation rules while the leaf grows (1 otherwise).
    float GrowthOrientationWeight() const;
    // Sum of the enabled forces' outputs other than season light, as a mesh
    // leaf's orientation asks for them.
    ZelVector3 SumOrientationForces(const ZelMatrix3& M) const;
    // The anchor of every level's skin to the leaf's position.
    void AnchorSkins();
    bool HasLeafFlag(uint8_t uiFlag) const { return (m_uiLeafFlags & uiFlag) != 0; }
    void SetLeafFlag(uint8_t uiFlag, bool bOn);

    // The drawing reads the levels, records and flags.
    friend class LeafDrawing;
    LeafDrawing m_drawing{*this};
    // The property rules read the edits.
    friend class LeafNodePropertyRules;
    LeafNodePropertyRules m_propertyRules{*this};
};
