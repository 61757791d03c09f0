#pragma once

#include "ZelVector3.h"
#include "node/Bone.h"
#include "node/CNodeKind.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"
#include "node/SubDivFace.h"
#include "node/SubDivPoint.h"
#include "nodes/CageWireRenderer.h"
#include "nodes/subdiv/SubDivDrawing.h"
#include "nodes/subdiv/SubDivHandDrawnEditing.h"
#include "meshing/SkinFlare.h"
#include "meshing/subdiv/SkinPatch.h"
#include "meshing/subdiv/SubDivMeshSettings.h"
#include "nodes/SpineHandDrawnRecord.h"
#include "nodes/subdiv/SubDivAssetUsage.h"
#include "nodes/subdiv/SubDivLightmapPass.h"
#include "nodes/subdiv/SubDivNodePropertyRules.h"
#include "nodes/subdiv/SubDivManipulators.h"
#include "nodes/subdiv/SubDivMeshCollections.h"
#include "nodes/subdiv/SubDivOcclusionPass.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/TexCoordSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HostPaths;
class CCageNode;

// The node of subdivision branch generators: one branch whose surface is a
// smooth subdivision skin. It grows on a cage or on another subdivision
// branch; its nearest cage ancestor refines the quad patches of all its
// branches together and writes the refined surface into each branch's two
// skins (branch and cap).
//
// The property template (104 records), display order and seed names are
// process-wide, built once and read-only afterwards; every index-based read
// of a record uses the template indices below.
//
// Threads: the tree model computes the nodes of one level in parallel; a
// node writes its own members and, through RegisterBranch, its cage's queue.
class CSubDivNode : public CNodeKind<CSubDivNode>
{
public:
    // Template indices read by code outside the template itself.
    enum TemplateIndex
    {
        kSegmentsAccuracy = 0,
        kSegmentsLengthStyle = 1,
        kSegmentsRelativeLength = 2,
        kSegmentsAbsoluteLength = 3,
        kSegmentsRadial = 4,
        kSegmentsCapRings = 5,
        kSpineLengthStyle = 6,
        kSpineLength = 7,
        kSpineLengthPercent = 8,
        kSpineStartAngle = 9,
        kSpineRoll = 10,
        kPerturbanceEnabled = 11,
        kPerturbanceDisturbance = 12,
        kPerturbanceSeed = 13,
        kPerturbanceJinkFrequency = 14,
        kPerturbanceJinkAmount = 15,
        kPerturbanceReturn = 16,
        kRadiusStyle = 17,
        kAbsoluteRadius = 18,
        kRelativeRadius = 19,
        kIntersectionSmooth = 20,
        kIntersectionUpperSpread = 21,
        kIntersectionLowerSpread = 22,
        kIntersectionRelaxScale = 23,
        kIntersectionTexturePull = 24,
        kIntersectionTextureDensity = 25,
        kFlaresStyle = 26,
        kFlaresSeed = 27,
        kFlaresNumber = 28,
        kFlaresBalance = 29,
        kFlaresLength = 30,
        kFlaresWidth = 31,
        kFlaresHeight = 32,
        kFlaresPinch = 33,
        kFlaresTwist = 34,
        kFlaresContribution = 35,
        kCapBorder = 36,
        kCapOffset = 37,
        kCapLip = 38,
        kCapLipSharpness = 39,
        kCapAngle = 40,
        kCapSlope = 41,
        kBaseStyle = 42,
        kBaseUTile = 43,
        kBaseVTile = 44,
        kBaseUOffset = 45,
        kBaseVOffset = 46,
        kBaseTwist = 47,
        kBaseFlipTwist = 48,
        kDetailStyle = 49,
        kDetailUTile = 50,
        kDetailVTile = 51,
        kDetailUOffset = 52,
        kDetailVOffset = 53,
        kDetailTwist = 54,
        kDetailClampStyle = 56,
        kDetailClampLeft = 57,
        kDetailClampRight = 58,
        kDetailClampBottom = 59,
        kDetailClampTop = 60,
        kDetailStart = 61,
        kCapTexCoverage = 62,
        kCapTexAngle = 63,
        kMaterialsBranch = 64,
        kMaterialsCap = 65,
        kDisplacementBranchSource = 66,
        kDisplacementBranchMapping = 67,
        kDisplacementBranchAmount = 68,
        kDisplacementBranchDirectionOffset = 69,
        kDisplacementBranchUTile = 70,
        kDisplacementBranchVTile = 71,
        kDisplacementBranchUOffset = 72,
        kDisplacementBranchVOffset = 73,
        kDisplacementBranchOffset = 74,
        kDisplacementCapSource = 75,
        kDisplacementCapAmount = 76,
        kDisplacementCapUOffset = 77,
        kDisplacementCapVOffset = 78,
        kDisplacementCapUVTile = 79,
        kDisplacementCapAngle = 80,
        kWindApply = 81,
        kWindWeight = 82,
        kWindRotation = 83,
        kAmbientOcclusionOffset = 84,
        kAmbientOcclusionContrast = 85,
        kAmbientOcclusionMin = 86,
        kAmbientOcclusionMax = 87,
        kToggleHandDrawn = 88,
        kNewCurveFit = 89,
        kNewControlPointStyle = 90,
        kResampleCurveFitScalar = 91,
        kResampleControlPointStyle = 92,
        kPhysicsBones = 93,
        kPhysicsBoneStyle = 94,
        kPhysicsBreakableChance = 95,
        kLightmapScale = 99,
        kCollisionRadiusScale = 100,
        kSqueezeAmount = 101,
        kSqueezeVerticalDampening = 102,
        kContributeToCollections = 103,
        kTemplateSize = 104
    };

    // Seed indices into GetSeedNames and the node's seed streams.
    enum SeedIndex
    {
        kSeedSpine = 0,
        kSeedSkin = 1,
        kSeedCount = 2
    };

    // Option values of the style properties.
    static const int kLengthStyleRelative = 1;   // "Spine:Length style"
    static const int kSegmentsAbsolute = 1;      // "Segments:Length Style"
    static const int kRadiusStyleAbsolute = 0;   // "Branch:Radius style"
    static const int kBoneStyleRelative = 1;     // "Physics:Bone style"
    // "Texture Coordinates:...:Style": 0 "Relative", 1 "U relative", 2 "V relative", 3 "Absolute".
    static const int kTexCoordURelative = 1;
    static const int kTexCoordVRelative = 2;
    static const int kTexCoordAbsolute = 3;
    // "Texture Coordinates:Detail:Clamp:Style": 0 "Both", 1 "U", 2 "V", 3 "Neither".
    static const int kClampBoth = 0;
    static const int kClampU = 1;
    static const int kClampV = 2;
    static const int kMappingOverride = 1; // "Displacement:Branch:Mapping"
    static const int kFlaresInternal = 1;  // "Branch:Flares:Style"
    static const int kDetailFromTop = 1;   // "Texture Coordinates:Detail:Start"

    CSubDivNode();
    // Bones, patches, control skin, spines and skins, then the base.
    ~CSubDivNode() override;

    // --- ZelPlugin and the node kind ------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "SubDiv".
    const char* GetTypeName() const override;
    const char* GetKindName() const override;
    ZelGuid GetKindId() const override;
    // "Random Seeds:Spine", "Random Seeds:Skin".
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // Seed stream i; null outside the two.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;
    // The generator icon: the application folder + "/../app_data/generator_subdiv.tga".
    static std::string GetIconFile(HostPaths& paths);

    // --- model file (SubDivNodePersistence.cpp) -----------------------------------------------
    // The node base's part; an active node (outside auto-save and undo) adds
    // its occlusion settings and, per level of detail, both skins.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // Both skins of level 0, the node base's part, then the node is marked
    // dirty.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- node edits (SubDivNodeRules.cpp) --------------------------------------------------------
    // After the node base: the first edited record that is not display-only
    // decides the invalidation (node and cage) and asks for a compute.
    void UpdateFromProperties() override;
    // The rounding of the node edit of "Physics:Bones".
    void SyncEditedProperties() override;
    // Clears the "Wind:Weight" and "Wind:Rotation" edits, then the base.
    void ResetGeneration() override;
    // Clears the "Lightmap:Scale" edit, then the base.
    void ResetLightmapScalar() override;

    // --- compute and queries (SubDivNode.cpp) --------------------------------------------------
    float GetLength() const override { return m_fLength; }
    // Reference length of the generator's branches: "Spine:Length", or for
    // a relative length the single parent generator's times "Spine:Length %".
    float GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const override;
    // The start on the parent (a cage, or a subdivision branch below a cage,
    // whose skin the branch is attached to) and the skeleton grown from it;
    // an empty skeleton without a place (SubDivNodeSkeleton.cpp).
    void ComputeSkeleton() override;
    // Materials (0 takes the parent's), skin spine, control skin and patches;
    // nothing without a skeleton or a valid position.
    void ComputeGeometry() override;
    // The skin-spine point at the parameter, its frame turned by the angle
    // (a fraction of a turn) about Z, and the distance from the tree's base;
    // the point sinks along the spine by the node's sink. False after a
    // failed attachment or past the spine's end (SubDivNodeChildFrames.cpp).
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // 0.85 x the skin spine's radius at the parameter (second radius in
    // fFullRadius); 0 and 0 on an empty spine or past its end.
    float GetRadiusAt(float fStart, uint32_t uiSeedId, float& fFullRadius) const override;
    NodeAssetUsage& GetAssetUsage() override { return m_assetUsage; }
    // 0 the branch skin, 1 the cap skin, others null.
    NodeSkin* GetSubdivisionLevel(int nSide) const override;
    // The skin spine's wind data at the parameter and the node's wind level.
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t uiIndex, int& nCount) const override;
    // Trunk-level branches add their start and length; a removed branch
    // hides its subtree.
    void CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const override;
    // SubDivHandDrawnEditing.cpp.
    NodeHandDrawnEditing& GetHandDrawnEditing() override { return m_handDrawnEditing; }
    NodeOcclusionPass& GetOcclusionPass() override { return m_occlusionPass; }
    // The nearest cage ancestor, or null.
    CNode* GetCage() const override;

    // --- mesh collections ----------------------------------------------------------------------
    // SubDivMeshCollections.
    NodeMeshCollections& GetMeshCollections() override { return m_meshCollections; }
    bool TakesPartInPass(int nPass) const override;
    // The branch hands its welded control mesh to its cage's collections.
    bool ContributesToCollections() const;

    // --- constant answers ----------------------------------------------------------------------
    // SubDivNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // SubDivGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // SubDivNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }
    int CountPolygons(int) const override { return 0; }
    // The raw export carries no subdivision geometry.
    void ExportRawGeometry(int, std::string&, std::vector<uint8_t>&) override {}
    // As the cage: a valid position suffices, the skin is not asked for.
    bool IsDrawable(bool bWithAncestors) const override;

    // --- drawing (SubDivDrawing.cpp) and bound passes (SubDivNodeDrawing.cpp) ----------------------
    NodeDrawing& GetDrawing() override { return m_drawing; }
    // The node base, then (active nodes) both skins' indexed vertices.
    void ExpandBounds(ZelBox& box) const override;
    // The patch quads the overlays draw; empty unless the attachment failed.
    CageWireRenderer::WireQuads BuildPatchQuads(const ZelRgba& color) const;

    // --- lightmap passes ---------------------------------------------------------------------------
    NodeLightmapPass& GetLightmapPass() override { return m_lightmapPass; }

    // --- skeleton (SubDivNodeSkeleton.cpp) ------------------------------------------------------
    // The procedural skeleton from the start position and frame: start angle
    // and roll, disturbance and jinks from two seeded streams, the pull back
    // to the initial direction, forces and collisions.
    void GrowSpine();
    // Releases the patches the branch hides on its parent, empties skeleton,
    // skin spine and bounds and leaves the node placed nowhere.
    void ClearSkeleton();
    // The footprint spreads the parent's skin attachment asks of the branch:
    // its upper and lower spreads, the lower one widened for a start angle
    // below 90 degrees, the upper one above (up to 5 times at 0 and 180).
    void GetAttachSpreads(float& fUpper, float& fLower) const;

    // --- control skin (SubDivNodeSkin.cpp, SubDivNodeFlares.cpp) --------------------------------
    // The mesh stages run with the settings read once per compute
    // (SubDivMeshSettingsReader.h).
    // Empties skin spine, skins, patch lists and bounds.
    void ResetSkin();
    // The skin spine from the skeleton; then its wind data. Nothing without
    // a skeleton.
    void BuildSkinSpine(const SubDivMeshSettings& settings);
    // The flares, then the rings of control vertices, the U repeat counts,
    // the junction texture V, the base-ring displacement and the bounds.
    // Nothing without a cage or a skin spine.
    void BuildControlSkin(const SubDivMeshSettings& settings);
    // The flares from the settings and the generator's flare dimensions;
    // none without them.
    void BuildFlares(const SubDivMeshSettings& settings);

    // --- skin patches (SubDivNodePatches.cpp, SubDivNodeEndPatches.cpp) -------------------------
    // Body, junction and end patches of the control skin, then the branch
    // queues itself with its cage. Nothing without a cage or a skin spine.
    void BuildSkinPatches(const SubDivMeshSettings& settings);
    // Rim, lip and cap patches closing the tip; returns their relax weight.
    float BuildEndPatches(const SubDivMeshSettings& settings);

    // --- wind (SubDivNodeWind.cpp) --------------------------------------------------------------
    // The wind level and record of the branch and the wind data of every
    // skin-spine point: the parent's at the start, or (with "Wind:Apply", at
    // most two levels deep) a wind level of the branch's own.
    void ComputeWindData();

    // --- the branch's own queries -----------------------------------------------------------------
    // Length before the node's size scalar.
    float ComputeBranchLength() const;
    // Base radius, never wider than the parent at the start.
    float ComputeBaseRadius() const;
    // "Spine:Start angle" x 180, clamped to [0, 180] degrees.
    float GetStartAngle() const;
    // The skin-spine interval holding t: upper and lower point indices and
    // the parameter between them; false (nothing written) when no point
    // reaches t.
    bool FindSpineSegment(float t, size_t& nUpper, size_t& nLower, float& fParameter) const;

    // --- child branches on the skin and the branch's answers to them -------------------------------
    // (SubDivNodeSkinAttachment.cpp and the files named below)
    // Runs on the parent. The first active body patch (in list order) whose
    // triangles the line from vStart along the frame's Y axis meets from
    // their front moves vStart onto the skin; the active body patches under
    // the footprint are hidden and listed in coveredPatches, and their
    // boundary, walked from the vertex most in line with the ring, becomes
    // baseRing. False without a cage, after the node's own failed
    // attachment, without a hit, when the footprint reaches a hidden,
    // junction or end patch, and without a ring. Attachments and releases
    // on one parent must run one after another, in child order.
    bool PlacesChildrenOnSkin(ZelVector3& vStart, float& fParentUTileCount, const ZelMatrix3& matStartFrame,
                              float fRadius, float fUpperSpread, float fLowerSpread, std::vector<SubDivPoint>& baseRing,
                              std::vector<int32_t>& coveredPatches) override;
    // Shows the listed patches and their faces again; empties the list.
    void PrepareSkinPlacement(std::vector<int32_t>& patches) override;
    // The bend profile: (0, 0), (t, bend in degrees) at every inner
    // skin-spine point, (1, 0); nothing below three points
    // (SubDivNodeChildFrames.cpp).
    void CollectSplitPoints(BendProfile& profile) const override;
    // The generator icon, one image shared by every subdivision generator,
    // relative to the application directory (SubDivNodeIcon.cpp; bound by
    // SubDivDrawing).
    static const char* const s_pIconPath;

    // --- members -------------------------------------------------------------------------------
    RandomStream m_aSeedStreams[kSeedCount];
    std::vector<SpineVertex> m_vecSkeleton;
    float m_fLength = 0.0f;
    float m_fRadius = 0.0f;
    NodeSkin m_sBranchSkin;
    NodeSkin m_sCapSkin;
    // Skin spine: m_fPercent is the parameter t, m_fRadius and m_fFullRadius
    // the two radii, m_afWind the wind data.
    std::vector<SpineVertex> m_vecSpine;
    std::vector<SubDivPoint> m_vecBaseRing;
    std::vector<ZelVector3> m_vecBaseRingDisplacement;
    float m_fUTileCount = 1.0f;
    float m_fDetailUTileCount = 1.0f;
    float m_fParentUTileCount = 1.0f;
    float m_afWindData[4] = {};
    int32_t m_nWindLevel = 0; // 1 marks a trunk-level branch
    std::vector<SkinFlare> m_vecFlares;
    float m_fSpineLength = 0.0f;
    float m_fJunctionBaseV = 0.0f;
    float m_fJunctionDetailV = 0.0f;
    std::vector<SubDivPoint> m_vecControlVertices;
    std::vector<SubDivPoint> m_vecSeamVertices;
    std::vector<SkinPatch> m_vecPatches;
    std::vector<SubDivFace> m_vecPatchFaces;
    std::vector<int32_t> m_vecCoveredParentPatches;
    int32_t m_nLastRowPatch = 0;
    ZelVector3 m_vecCapCenter;
    float m_afRootWind[4] = {};
    uint8_t m_bNonManifold = 0;
    uint8_t m_bAttachFailed = 0;
    int32_t m_nInnerLipRowPatch = 0;
    int32_t m_nBranchMaterial = 0;
    int32_t m_nCapMaterial = 0;
    std::vector<Bone> m_vecBones; // never filled by this class; saved under "Bones"

    // --- hand-drawn branches (SubDivNodeHandDrawn.cpp) ---
    // The skeleton along the drawn Bezier control points: control points in
    // model space (start frame turned by the start angle, the size-scalar
    // ratio, offsets of the same count), the sampled and resampled curve,
    // its frames and the skeleton regrown along their turns. Nothing with
    // fewer than two drawn points.
    void BuildHandDrawnSpine();
    // The regrowth along the turns between path frames: jinks without gap
    // or power, disturbance, forces (no collisions), then frames carried
    // along the grown points with the roll.
    void GrowSpineAlongPath(const std::vector<ZelMatrix3>& turns);
    // SubDivManipulators.
    NodeManipulators& GetManipulators() override { return m_manipulators; }
    // The drawn path of the latest build; null until one.
    std::unique_ptr<SpineHandDrawnRecord> m_pDrawnPath;

private:
    friend class SubDivOcclusionPass;
    friend class SubDivLightmapPass;
    friend class SubDivAssetUsage;
    SubDivOcclusionPass m_occlusionPass{*this};
    SubDivLightmapPass m_lightmapPass{*this};
    SubDivAssetUsage m_assetUsage{*this};
    // The handles read the record options; the collections find the cage.
    friend class SubDivManipulators;
    friend class SubDivMeshCollections;
    SubDivManipulators m_manipulators{*this};
    SubDivMeshCollections m_meshCollections{*this};
    // The nearest cage ancestor as a cage.
    CCageNode* FindCage() const;
    // Mesh ids of the enabled collections of the cage's generator.
    // Record i's readers (a missing record reads 0; its curve factor 1).
    float RecordFloat(int nIndex) const;
    int RecordOption(int nIndex) const;
    bool RecordBool(int nIndex) const;
    int32_t RecordInt(int nIndex) const;
    uint32_t RecordSeed(int nIndex) const;
    float RecordProfile(int nIndex, float t) const;

    // The drawing reads the skins, materials and hints.
    friend class SubDivDrawing;
    SubDivDrawing m_drawing{*this};

    // The hand-drawn editing reads the records, skins and drawn path.
    friend class SubDivHandDrawnEditing;
    SubDivHandDrawnEditing m_handDrawnEditing{*this};
    // The property rules read the records.
    friend class SubDivNodePropertyRules;
    SubDivNodePropertyRules m_propertyRules{*this};
};
