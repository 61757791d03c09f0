#pragma once

#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/NodeManipulatorRecord.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"
#include "nodes/proxy/ProxyDrawing.h"
#include "nodes/proxy/ProxyAssetUsage.h"
#include "nodes/ChildlessNodePropertyRules.h"
#include "nodes/proxy/ProxyManipulators.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class HostConsole;
class HostPaths;

struct ProxyBillboardData;
struct SMeshAsset;

// The node of proxy generators: one object placed on its parent for world
// building, drawn as a copy of a mesh asset, as two crossed billboard cards
// of a run-time tree asset, or as a spike (a three-sided pyramid). Each
// proxy carries a culling sphere around its start and a weight; the tree
// model's proxy culling hides proxies whose spheres overlap heavier ones,
// but only those whose "Collision:Allow" is on.
//
// The property template (10 records), display order and seed name are
// process-wide, built once and read-only afterwards.
//
// Threads: the tree model computes nodes of one level in parallel; a proxy
// writes only its own members and skin and reads its parent and the asset
// library. The batch pass runs on every worker, each proxy handled by the
// one worker its number picks; the other passes run on the GUI thread.
class CProxyNode : public CNodeKind<CProxyNode>
{
public:
    enum TemplateIndex
    {
        kSpikeHeight = 0,
        kSpikeRadius = 1,
        kMesh = 2,
        kUpRotation = 3,
        kOutRotation = 4,
        kRightRotation = 5,
        kGlobalScale = 6,
        kSelfScale = 7,
        kWeightScale = 8,
        kAllow = 9,
        kTemplateSize = 10
    };

    enum SeedIndex
    {
        kSeedSkin = 0,
        kSeedCount = 1
    };

    // m_uiProxyFlags: the skin holds a mesh asset's geometry.
    static constexpr uint8_t kFlagMeshForm = 0x01;
    // The draw category of proxies.
    static constexpr int kCategory = 15;

    // The name the template node goes by in the class's own messages.
    static const char* const kTemplateName;

    CProxyNode();
    ~CProxyNode() override;

    // --- ZelPlugin and the node kind ---------------------------------------------------------
    // Shared with the cage node: written, never dispatched on.
    ZelGuid GetClassId() const override;
    // "Proxy".
    const char* GetTypeName() const override;
    const char* GetKindName() const override;
    // Shared with the zone, cage and subdivision nodes: written, never
    // dispatched on.
    ZelGuid GetKindId() const override;
    // "Random Seeds:Skin".
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // The one seed stream; null for any other index.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;
    // A display order of another length than the template ends the process
    // with the class's alert.
    static void CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount);
    // The generator icon: the application folder + "/../app_data/generator_proxy.tga".
    static std::string GetIconFile(HostPaths& paths);
    // The same icon relative to the application directory, bound for every
    // proxy generator (ProxyNodeIcon.cpp).
    static const char* const s_pIconPath;

    // --- property edits and enable rules ----------------------------------------------------
    // The node base's reaction, then the first changed record of the ten:
    // rows 3 to 9 mark the node dirty, rows 0 to 2 only its geometry; then
    // a compute is asked for.
    void UpdateFromProperties() override;
    // The node base's part, then the node is marked dirty (the skin is not
    // saved).
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- constant answers --------------------------------------------------------------------
    // The height of the spike, the cards or the mesh.
    float GetLength() const override { return m_fSpikeHeight; }
    // ProxyNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // The children count is not edited per proxy.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }
    int GetMeshId() const override { return GetProxyMeshId(); }
    // As the node base, and not while culled.
    bool IsDrawable(bool bWithAncestors) const override;

    // --- proxy culling -----------------------------------------------------------------------
    // The weight the culling orders proxies by.
    float GetProxyCullValue() const override { return m_fCullingWeight; }
    // The culling sphere's radius around the start position.
    float GetProxyCullLimit() const override { return m_fCullingRadius; }
    // Culled only while "Collision:Allow" is on; clear otherwise.
    void ResetCullState(bool bCulled) override;
    // "Collision:Allow": whether the last ResetCullState could cull.
    bool AllowsCulling() const;

    // --- compute (ProxyNodeGeometry.cpp) ---------------------------------------------------------
    // The frame turned by the three rotations, the start sunk, the bounds.
    void ComputeSkeleton() override;
    // Spike, billboard cross or mesh; bounds and culling sphere.
    void ComputeGeometry() override;
    // A proxy offers no place to children.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;

    // --- drawing (ProxyDrawing.cpp) and queries (ProxyNodeDrawing.cpp) ---------------------------
    NodeDrawing& GetDrawing() override { return m_drawing; }
    // Category 15 only: the skin's vertices (anchor applied) and indices.
    bool CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                 std::vector<uint32_t>& indices, int& nMaterialId, bool) const override;
    NodeAssetUsage& GetAssetUsage() override { return m_assetUsage; }

    // --- node-editing handles (ProxyManipulators) ------------------------------------------------
    NodeManipulators& GetManipulators() override { return m_manipulators; }

    // --- the proxy's own operations -----------------------------------------------------------------
    // The mesh and material ids of the node's "Geometry:Mesh" record; 0 none.
    int GetProxyMeshId() const;
    int GetProxyMaterialId() const;
    bool IsMeshForm() const { return (m_uiProxyFlags & kFlagMeshForm) != 0; }

    // --- members ---------------------------------------------------------------------------------------
    std::vector<RandomStream> m_vecSeedStreams;
    float m_fSpikeHeight = 0.0f;
    float m_fSpikeRadius = 0.0f;
    NodeSkin m_skin;
    float m_fCullingRadius = 0.0f;
    float m_fCullingWeight = 0.0f;
    float m_fCollisionGlobalScale = 1.0f;
    uint8_t m_uiProxyFlags = 0;

private:
    ProxyAssetUsage m_assetUsage{*this};
    ProxyManipulators m_manipulators{*this};
    float RecordFloat(int nIndex) const;
    bool RecordBool(int nIndex) const;
    // Neither hidden nor culled, generator not hidden.
    bool IsShown() const;
    // The node or its generator is selected.
    bool IsSelectedOrGeneratorSelected() const;
    // The node's box from the skin, or the start point alone.
    void UpdateBounds();

    // The drawing reads the skin and the spike.
    friend class ProxyDrawing;
    ProxyDrawing m_drawing{*this};
    ChildlessNodePropertyRules m_propertyRules{*this};
};
