#pragma once

#include "ZelVector3.h"
#include "node/CNodeKind.h"
#include "node/RandomStream.h"
#include "nodes/cage/CageBranchRecord.h"
#include "nodes/cage/CageDrawing.h"
#include "nodes/cage/CageNodePropertyRules.h"
#include "nodes/cage/CageMeshCollections.h"
#include "meshing/cage/CageControlMesh.h"
#include "meshing/cage/CageRefinement.h"
#include "nodes/CageWireRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HostPaths;
class CSubDivNode;
class NodeSkin;
struct SkinPatch;

// The node of cage generators: the root of a family of subdivision branches.
// It has no geometry of its own; every subdivision branch below it, however
// deep, queues itself here during its geometry step, and after the whole
// tree is computed the cage welds and refines the queued branches' patches
// into their skins. It draws the welded control mesh as a wire overlay.
//
// The property template (2 records), display order and seed name are
// process-wide, built once and read-only afterwards.
//
// Threads: RegisterBranch is called from the per-level compute's workers and
// appends under a critical section of its own; everything else runs on the
// calling node's own compute step or on the GUI thread.
class CCageNode : public CNodeKind<CCageNode>
{
public:
    enum TemplateIndex
    {
        kSubdivisionLevel = 0,
        kSubdivisionRelax = 1,
        kTemplateSize = 2
    };

    enum SeedIndex
    {
        kSeedCage = 0,
        kSeedCount = 1
    };

    CCageNode();
    ~CCageNode() override;

    // --- ZelPlugin and the node kind ------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Cage".
    const char* GetTypeName() const override;
    const char* GetKindName() const override;
    ZelGuid GetKindId() const override;
    // "Random Seeds:Cage".
    const std::vector<std::string>& GetSeedNames() const override;
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override;
    const std::vector<int32_t>& GetPropertyOrder() const override;
    // The cage's one seed stream; null for any other index.
    RandomStream* GetSeed(int nIndex) override;
    void BuildPropertyTemplate() override;
    // The generator icon: the application folder + "/../app_data/generator_cage.tga".
    static std::string GetIconFile(HostPaths& paths);
    // The same icon relative to the application directory, bound for every
    // cage generator (CageNodeIcon.cpp).
    static const char* const s_pIconPath;

    // --- property edits ----------------------------------------------------------------------
    // The node base's reaction, then: the first edited record of the two marks
    // the node dirty and asks for a compute.
    void UpdateFromProperties() override;
    // The node base's part, then the node is marked dirty (the next compute
    // rebuilds everything).
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- compute -----------------------------------------------------------------------------
    // 1.0: children are placed along a unit length.
    float GetLength() const override { return 1.0f; }
    // Lists emptied, subdivision pending; a valid position only on a parent.
    void ComputeSkeleton() override;
    // Lists emptied, subdivision pending; a cage never has a skin.
    void ComputeGeometry() override;
    // The parent's frame at the place (all arguments passed on); without a
    // parent the cage's own start and frame. False without a valid position.
    bool ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                           ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                           uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface) override;
    // Queues the branch for the next subdivision (from any worker).
    void RegisterBranch(CSubDivNode* pBranch);

    // --- subdivision (CageNodeSubdivision.cpp) ------------------------------------------------
    // The bone pass: the children first, then, once while a subdivision is
    // pending, the welded mesh and every queued branch's skins.
    void FinishGeometry(int nLod, Bone* pRoot) override;
    // Welds the active patches of every queued branch (the queue sorted into
    // tree order first) into one quad control mesh, moves it (offsets,
    // relaxation, displacement) and, unless bWeldOnly, refines it to
    // "Subdivision:Level" and writes the branches' skins; the skins of the
    // control mesh itself at level 0, when a quad is rejected, the refiner
    // fails or memory would run out. Nothing with an empty queue.
    void Subdivide(bool bWeldOnly);
    // Hands the welded control mesh to the generator's enabled collections
    // (on the main thread, between compute passes).
    void ContributeToCollections();
    // A queued branch asks to contribute to the collections.
    bool WantsCollections() const;

    // --- mesh collections ------------------------------------------------------------------
    // CageMeshCollections.
    NodeMeshCollections& GetMeshCollections() override { return m_meshCollections; }
    // Cages take part in the first pass only, and there only when they do
    // not wait for a collection mesh.
    bool TakesPartInPass(int nPass) const override;

    // --- constant answers --------------------------------------------------------------------
    // CageNodeKindTraits.cpp.
    const NodeKindTraits& GetKindTraits() const override;
    // CageGeneratorRules.
    const NodeGeneratorRules& GetGeneratorRules() const override;
    // CageNodePropertyRules.
    const NodePropertyRules& GetPropertyRules() const override { return m_propertyRules; }

    // --- drawing -----------------------------------------------------------------------------
    // As the node base, but a cage has no skin to ask for.
    bool IsDrawable(bool bWithAncestors) const override;
    // The render passes and the generator icon (CageDrawing.cpp).
    NodeDrawing& GetDrawing() override { return m_drawing; }
    // The overlay's quads and colours: (0, 1, 1) for a quad of a selected
    // branch (or branch generator), (0.9, 1, 1) otherwise; a branch whose
    // patches would make a non-manifold edge (1, 1, 0) and (1, 0, 0).
    // Empty while the overlay is not shown.
    CageWireRenderer::WireQuads BuildWireQuads() const;

    // --- members -------------------------------------------------------------------------------
    RandomStream m_aSeedStreams[kSeedCount];
    bool m_bSubdivisionPending = false;
    std::vector<ZelVector3> m_vecCageVertices;     // welded control-mesh positions
    std::vector<int32_t> m_vecCageFaceVertices;    // four vertex indices per control quad
    std::vector<uint32_t> m_vecCageFaceBranch;     // per quad: index into m_vecBranches
    std::vector<CageBranchRecord> m_vecBranches;   // the branch queue, in queueing order
    std::vector<const SkinPatch*> m_vecCageFacePatch; // per quad: its patch (owned by the branch)
    std::unique_ptr<NodeSkin> m_pCollectionSkin;   // made on first use by the collections
    std::vector<CageVertexSums> m_vecVertexSums;   // per welded vertex
    // The finest level of the last refinement.
    CageRefinement::Result m_sRefinement;

private:
    // Empties the welded mesh, the queue and the face lists and sets the
    // pending flag (both compute steps).
    void ResetSubdivision();
    // The node's lists as the mesh stages fill them.
    CageControlMesh ControlMesh();
    void SortBranchesIntoTreeOrder();
    // The queued branches' skins made of the faces, then handed over.
    void WriteBranchSkins(const CageRefinement::Result& faces);
    bool IsOverlayShown() const;

    CageDrawing m_drawing{*this};
    CageNodePropertyRules m_propertyRules{*this};
    CageMeshCollections m_meshCollections{*this};
};
