#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"
#include "nodes/zone/ZoneAssetUsage.h"
#include "nodes/zone/ZoneCandidate.h"
#include "nodes/zone/ZoneDrawing.h"
#include "nodes/zone/ZoneLightmapPass.h"
#include "nodes/zone/ZoneNodePropertyRules.h"
#include "nodes/zone/ZoneManipulators.h"
#include "nodes/zone/ZoneMeshCollections.h"
#include "nodes/zone/ZoneOcclusionPass.h"
#include "nodes/zone/ZoneMaskCache.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class HostConsole;
class HostPaths;

struct SMaskAsset;
struct SMeshAsset;

// The node of zone generators: a placed region of the tree. Without meshes
// it is a disc in the plane of the zone's own frame, centred at a point set
// off from where the parent placed the node; with "Meshes:Enable" on, the
// disc gives way to a copy of the node's mesh asset per level of detail,
// which can join the model's geometry, carry the tree's wind and receive
// ambient occlusion. Generators linked below a zone place their nodes on the
// disc or on the mesh surface.
//
// The property template (31 records), display order and seed names are
// process-wide, built once and read-only afterwards.
//
// Threads: the tree model computes nodes of one level in parallel; a zone
// writes only its own members and skins and reads its parent and the asset
// library. The bake, lightmap and asset hooks run on the GUI thread.
class CZoneNode : public CNodeKind<CZoneNode>
{
public:
    enum TemplateIndex
    {
        kMeshesSize = 0,
        kUseActualSize = 1,
        kAlignment = 2,
        kHang = 3,
        kUpRotation = 4,
        kOutRotation = 5,
        kRightRotation = 6,
        kMaxDistance = 7,
        kMinDistance = 8,
        kExponent = 9,
        kDistance = 10,
        kAngle = 11,
        kMeshesEnable = 12,
        kIncludeInModel = 13,
        kMeshes = 14,
        kAoOffset = 15,
        kAoContrast = 16,
        kAoMin = 17,
        kAoMax = 18,
        kRadius = 19,
        kInfluenceOfForces = 20,
        kIterationScale = 21,
        kAdaptToMasks = 22,
        kSurfaceAdhesion = 23,
        kConstantSink = 24,
        kSlopeSink = 25,
        kLevelOfDetail = 26,
        kApplyWind = 27,
        kAreaInfluence = 28,
        kPlaceAtOrigin = 29,
        kLightmapScale = 30,
        kTemplateSize = 31
    };

    enum SeedIndex
    {
        kSeedPlacement = 0,
        kSeedSkin = 1,
        kSeedLod = 2,
        kSeedCount = 3
    };

    // m_uiZoneFlags bits.
    static constexpr uint8_t kFlagMeshActive = 0x01;
    static constexpr uint8_t kFlagMeshIsCollection = 0x02;

    // The smallest disc radius.
    static constexpr float kMinimumRadius = 0.0001f;

    // The name the template node goes by in the class's own messages.
    static const char* const kTemplateName;

    CZoneNode();
    ~CZoneNode() override;

    // --- ZelPlugin and the node kind ---------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Zone".
    const char* GetTypeName() const override;
    const char* GetKindName() const override;
    // Shared with the proxy, cage and subdivision nodes: written, never
    // dispatched on.
    ZelGuid GetKindId() const override;
    // "Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail".
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // Seed stream i; null outside the three.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;
    // A display order of another length than the template ends the process
    // with the class's alert.
    static void CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount);
    // The generation editor's icon: the application folder followed by
    // "/../app_data/generator_zone_mesh.tga" for a generator with meshes,
    // else "/../app_data/generator_zone.tga".
    static std::string GetIconFile(bool bMeshes, HostPaths& paths);
    // The icon relative to the application directory: the mesh variant while
    // the generator's "Meshes:Enable" is on (ZoneNodeIcon.cpp).
    static const char* IconPath(bool bMeshes);

    // --- node edits ----------------------------------------------------------------------------
    // The node base's reaction, then the first changed edit that is not
    // display-only marks the node dirty and asks for a compute.
    void UpdateFromProperties() override;
    // A new generator made for a mesh asset: meshes on and placed at the
    // origin, the mesh in the Geometry column of every row of the mesh table
    // (one row is added to an empty table).
    static void SetupZoneForMesh(int nMeshId, const GeneratorProperties& properties);

    // --- constant answers --------------------------------------------------------------------
    // ZoneNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // ZoneGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // ZoneNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }
    // The node's mesh.
    int GetMeshId() const override { return GetZoneMeshId(); }
    // Zones add nothing to the polygon count.
    int CountPolygons(int nLod) const override;
    // As the node base, but a zone without meshes in the model has no skin
    // and still draws its outline.
    bool IsDrawable(bool bWithAncestors) const override;

    // --- model file ------------------------------------------------------------------------------
    // The node base's part, then (active, not auto-saving or applying undo)
    // the mesh skins and the occlusion settings.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // The skins ("ZoneMeshSkin", else "BranchSkin"), then the node base's part.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- compute -----------------------------------------------------------------------------------
    // Frame, disc or mesh skins, bounds.
    void ComputeSkeleton() override;
    // Only the has-skin flag: meshes active and included in the model.
    void ComputeGeometry() override;
    // A child's start on the disc, or (asked for the surface while meshes are
    // active) on the finest mesh skin: a scored triangle, a point in it that
    // passes the child generator's masks, the frame tilted toward the surface
    // and the point sunk (ZoneNodePlacement.cpp). The choice depends only on
    // start, angle and seed id.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // The parent's wind data at the zone's own attachment, whatever percent
    // is asked.
    void GetWindDataAt(float afResult[4], float fPercent, uint32_t uiIndex, int& nCount) const override;
    // A ray against the finest mesh skin: a hit within 20 x fSize.
    bool HitTestSurface(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fLevelValue, NodeSkinVertex& hit,
                        NodeSkinVertexExtra& hitExtra, uint32_t uiSeedId, float fSize, PlacementContext* pContext,
                        int& nOut) override;
    // The finest mesh skin's vertices (anchor applied) and indices, at
    // category 0 only.
    bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                 std::vector<uint32_t>& indices, int& nMaterialId, bool) const override;

    // --- generation answers (ZoneNodePlacement.cpp) --------------------------------------------
    // The square root of the zone's area.
    float GetLength() const override;
    // Without meshes the disc's length for the generator's radius; with
    // meshes the mean length of the generator's nodes (0 without nodes).
    float GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const override;
    // The generator's "Meshes:Size" range: (c x max + |v|, c x min - |v|).
    void PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties) override;
    // The generator's range; null with an error message when there is none.
    const float* GetLodBasis(CNodeGenerator* pGenerator) const override;
    // Masks changed: every filtered candidate list goes, then the children.
    void RefreshMaskOptions() override;
    // Triangle test of one mask for the filter: 2 passes, 0 beyond the high
    // side, 1 beyond the low side, per vertex; the triangle fails only when
    // no vertex passes and all three lie beyond the same side.
    int MaskVertexCode(const SMaskAsset& mask, const ZelVector3& vPosition, const ZelVector3& vNormal,
                       const float afTexCoord[2], const float afDetailTexCoord[2]) const;

    // --- ambient occlusion, lightmap and assets -------------------------------------------------------
    NodeOcclusionPass& GetOcclusionPass() override { return m_occlusionPass; }
    NodeLightmapPass& GetLightmapPass() override { return m_lightmapPass; }
    // Clears the node's "Lightmap:Scale" edit, then the children.
    void ResetLightmapScalar() override;
    NodeAssetUsage& GetAssetUsage() override { return m_assetUsage; }

    // --- mesh collections ------------------------------------------------------------------------------
    // The level-0 mesh goes into every collection the generator enables
    // (category 13).
    void AfterCompute() override;
    // ZoneMeshCollections.
    NodeMeshCollections& GetMeshCollections() override { return m_meshCollections; }
    bool TakesPartInPass(int nPass) const override;

    // --- drawing (ZoneDrawing.cpp) ---------------------------------------------------------------------
    NodeDrawing& GetDrawing() override { return m_drawing; }

    // --- node-editing handles (ZoneManipulators) -------------------------------------------------
    NodeManipulators& GetManipulators() override { return m_manipulators; }

    // --- the zone's own operations -----------------------------------------------------------------
    // The mesh and material ids of the node's mesh-table record.
    int GetZoneMeshId() const;
    int GetZoneMaterialId() const;
    bool IsMeshActive() const { return HasZoneFlag(kFlagMeshActive); }
    bool IsMeshCollection() const { return HasZoneFlag(kFlagMeshIsCollection); }

    // --- members ---------------------------------------------------------------------------------------
    std::vector<RandomStream> m_vecSeedStreams;
    ZelVector3 m_vecCenter;
    ZelVector3 m_vecUpAxis;
    float m_fDistance = 0.0f;
    float m_fRadius = 0.0f;
    float m_fArea = 0.0f;
    std::vector<NodeSkin> m_vSkins; // one per level of detail while meshes are active
    float m_fMinHeight = 0.0f;
    float m_fMaxHeight = 0.0f;
    std::vector<ZoneCandidate> m_vCandidates;
    std::vector<float> m_vCandidateAreaSums; // running sums of the candidates' areas
    std::map<std::vector<unsigned>, ZoneMaskCache> m_mapMaskCandidates;
    // Per generator: the largest and the smallest "Meshes:Size" of its nodes.
    std::map<CNodeGenerator*, std::array<float, 2>> m_mapLodBasis;
    // The zone plane: unit normal, then d (normal . p + d = 0).
    float m_afPlane[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    NodeSkin m_skinOutline;
    uint8_t m_uiZoneFlags = 0;
    ZelMatrix3 m_matFrameBeforeOrientation;

private:
    friend class ZoneOcclusionPass;
    friend class ZoneLightmapPass;
    friend class ZoneAssetUsage;
    ZoneOcclusionPass m_occlusionPass{*this};
    ZoneLightmapPass m_lightmapPass{*this};
    ZoneAssetUsage m_assetUsage{*this};
    // The handles read the edit properties and records.
    friend class ZoneManipulators;
    ZoneManipulators m_manipulators{*this};
    ZoneMeshCollections m_meshCollections{*this};
    bool HasZoneFlag(uint8_t uiFlag) const { return (m_uiZoneFlags & uiFlag) != 0; }
    void SetZoneFlag(uint8_t uiFlag, bool bOn);
    float RecordFloat(int nIndex) const;
    bool RecordBool(int nIndex) const;
    float RecordCurve(int nIndex, float t) const;
    ZelProperty* EditOf(int nIndex) const;
    // Skeleton steps (ZoneNodeSkeleton.cpp).
    void ComputeZoneFrame();
    void BuildOutline();
    void UpdateZoneBounds();
    // Mesh skins (ZoneNodeSurfaces.cpp).
    void BuildMeshSkins();
    // The level's skin when meshes are active and it exists; else null.
    NodeSkin* MeshSkin(int nLod);
    const NodeSkin* MeshSkin(int nLod) const;
    bool PassesSelection(int nFlag) const;
    // Neither the node nor its generator is hidden.
    bool IsShown() const;
    // The disc or mesh is left out of the bake and screenshots.
    bool IsOutOfModel() const;
    // Placement (ZoneNodePlacement.cpp).
    void BuildCandidates();
    bool PlaceOnDisc(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                     ZelMatrix3& matStartFrame, float& fRadius) const;
    bool PlaceOnMesh(float fStart, float fAngle, uint32_t uiSeedId, CNodeGenerator* pGenerator,
                     ZelVector3& vPosition, ZelMatrix3& matFrame, ZelMatrix3& matStartFrame);
    // The filtered list for the mask ids, built and cached on first use.
    const ZoneMaskCache& MaskCandidates(const std::vector<unsigned>& ids);
    bool TrianglePassesMask(const SMaskAsset& mask, const ZoneCandidate& candidate) const;
    // The point test of one mask; draws its fuzz from the cursor.
    bool PointPassesMask(const SMaskAsset& mask, const ZelVector3& vPosition, const ZelVector3& vNormal,
                         const float afTexCoord[2], const float afDetailTexCoord[2], uint32_t& uiCursor) const;

    // The drawing reads the skins, records and disc.
    friend class ZoneDrawing;
    ZoneDrawing m_drawing{*this};
    // The property rules read the records and edits.
    friend class ZoneNodePropertyRules;
    ZoneNodePropertyRules m_propertyRules{*this};
};
