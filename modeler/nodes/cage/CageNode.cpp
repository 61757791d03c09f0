/*
 * Keeps a cage node's state and the queue of subdivision branches that are meshed together with
 * it. Both compute steps empty the lists and set the pending flag; branches then queue themselves
 * through RegisterBranch, and the later subdivision fills the welded vertices and faces. The face
 * lists run in parallel, one entry or one group of four per quad, and BuildWireQuads reads them
 * together to place and colour the overlay. Property edits and loading do no meshing themselves:
 * they mark the node dirty for a later compute.
 */
#include "nodes/cage/CageNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/ActiveForceReadsCollection.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ModelerTexts.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawQueries.h"
#include "node/NodeDrawTable.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/subdiv/SkinPatch.h"
#include "nodes/subdiv/SubDivNode.h"

#include <cstring>
#include <vector>

CCageNode::CCageNode()
{
    // Sizes the record storage from the template, so that the TemplateIndex values can be used as
    // record indices.
    Records().Reset(GetPropertyTemplate().size());
}

CCageNode::~CCageNode()
{
    m_pCollectionSkin.reset();
    m_vecCageFacePatch.clear();
    m_vecBranches.clear();
    m_vecCageFaceBranch.clear();
    m_vecCageFaceVertices.clear();
    m_vecCageVertices.clear();
}

// --- identity ------------------------------------------------------------------------------------

ZelGuid CCageNode::GetClassId() const
{
    // {A63CC6A5-A286-48AE-9EFD-0B12E2B8B30F}, packed as the spine's identifiers are.
    return ZelGuid{{0xA63CC6A5u, 0x48AEA286u, 0x120BFD9Eu, 0x0FB3B8E2u}};
}

const char* CCageNode::GetTypeName() const
{
    return "Cage";
}

const char* CCageNode::GetKindName() const
{
    return "Cage";
}

ZelGuid CCageNode::GetKindId() const
{
    // {03612FE7-AE31-43AA-B887-5636B717EBC3}, shared with the other kinds
    // that place children on their own surface.
    return ZelGuid{{0x03612FE7u, 0x43AAAE31u, 0x365687B8u, 0xC3EB17B7u}};
}

RandomStream* CCageNode::GetSeed(int nIndex)
{
    if (nIndex < 0 || nIndex >= kSeedCount)
        return nullptr;
    return &m_aSeedStreams[nIndex];
}

std::string CCageNode::GetIconFile(HostPaths& paths)
{
    // The icon path begins with a slash, so it is appended without a separator.
    return paths.GetAppDirectory() + s_pIconPath;
}

// --- property edits and enable rules -----------------------------------------------------------

void CCageNode::UpdateFromProperties()
{
    // Tested before the base call, so a suppressed node skips the base reaction as well.
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    CNode::UpdateFromProperties();
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;
    for (int i = 0; i < kTemplateSize; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(i);
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        // Only the edited flag depends on this test. The dirty mark and the compute request below
        // follow for a record with an edit either way.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        // Both properties change the refined surface.
        MarkDirty();
        if (CNodeTreeModel* pModel = GetTreeModel())
            pModel->RequestCompute();
        // One dirty mark and one request cover both properties, so the search ends at the first
        // record with an edit.
        break;
    }
}

void CCageNode::ReadXml(ZelMasterXMLInterface& xml)
{
    CNode::ReadXml(xml);
    MarkDirty();
}

// --- compute -------------------------------------------------------------------------------------

void CCageNode::ResetSubdivision()
{
    // The face lists hold indices into the branch queue and the vertices, so all of them are
    // emptied together; keeping one would leave indices into lists that no longer match.
    m_vecCageFaceBranch.clear();
    m_vecBranches.clear();
    m_vecCageVertices.clear();
    m_vecCageFaceVertices.clear();
    m_vecCageFacePatch.clear();
    m_bSubdivisionPending = true;
}

void CCageNode::ComputeSkeleton()
{
    // Both flags are cleared first, so a missing parent or a failed PrepareCompute leaves the
    // position invalid. ComputeChildFrame and IsDrawable then answer false.
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    ResetSubdivision();
    if (GetParentNode() != nullptr && PrepareCompute(nullptr, nullptr))
        Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
}

void CCageNode::ComputeGeometry()
{
    // The valid position from the skeleton step is kept. The queue is emptied again, so branches
    // have to register after this step; an earlier entry would be lost.
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    ResetSubdivision();
}

bool CCageNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                  ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext* pContext,
                                  uint32_t uiSeedId, CNodeGenerator* pGenerator, bool bOnSurface)
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition))
        return false;
    // The cage adds no offset of its own: its children are placed as if they sat directly on the
    // parent.
    if (CNode* pParent = GetParentNode())
        return pParent->ComputeChildFrame(fStart, fAngle, vPosition, matFrame, matStartFrame, fBaseDistance, pContext,
                                          uiSeedId, pGenerator, bOnSurface);
    // Here fStart and fAngle have no effect, both matrices get the same frame, and fBaseDistance
    // is left as the caller set it.
    vPosition = m_vecPosition;
    matFrame = m_matFrame;
    matStartFrame = m_matFrame;
    return true;
}

// push_back may move the whole vector, so two workers appending at once would corrupt it. The
// order of entries depends on thread timing, which is why the queue is sorted before welding.
// Nothing checks for duplicates: a branch registered twice is queued twice.
void CCageNode::RegisterBranch(CSubDivNode* pBranch)
{
    // One section for every cage: a queue grows rarely and briefly.
#pragma omp critical(cage_branch_queue)
    {
        CageBranchRecord record;
        record.pNode = pBranch;
        m_vecBranches.push_back(std::move(record));
    }
}

// --- mesh collections --------------------------------------------------------------------------

bool CCageNode::TakesPartInPass(int nPass) const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // Without a model, a library or a mesh collection there is nothing to wait for, and the cage
    // joins every pass.
    if (pAssets == nullptr || !pAssets->HasMeshCollection())
        return true;
    if (nPass != 0)
        return false;
    // An enabled collection is decided first: such a cage joins pass 0 even if an active force
    // reads a collection. Without one, a force of that kind keeps it out.
    if (m_pGenerator != nullptr && m_pGenerator->AnyCollectionEnabled())
        return true;
    return !ActiveForceReadsCollection(*this, *pAssets);
}

// --- drawing -------------------------------------------------------------------------------------

bool CCageNode::IsDrawable(bool bWithAncestors) const
{
    if (!Flags().HasStateFlag(NodeFlags::kStateValidPosition) || IsRemovedFromDrawing(*this) ||
        IsHiddenWithGenerator(*this))
        return false;
    return !bWithAncestors || AreAncestorsDrawable();
}

bool CCageNode::IsOverlayShown() const
{
    // Removal and hiding win over selection, so a selected but hidden cage shows no wire.
    if (IsRemovedFromDrawing(*this) || IsHiddenWithGenerator(*this))
        return false;
    if (IsSelectedWithGenerator(*this))
        return true;
    // The cages of a selected subdivision branch, when the view shows cages.
    const NodeDrawModel* pDraw = DrawModelOf(*this);
    return pDraw != nullptr && (pDraw->GetDrawFlags() & NodeDrawTable::kFlagCagePreview) != 0 &&
           pDraw->SelectionHasSubDiv();
}

CageWireRenderer::WireQuads CCageNode::BuildWireQuads() const
{
    CageWireRenderer::WireQuads quads;
    if (!IsOverlayShown())
        return quads;
    // Four indices make a quad, and each quad yields 12 floats and one colour: 8 indices give 2
    // quads, 24 floats and 2 colours.
    const size_t nQuads = m_vecCageFaceVertices.size() / 4;
    quads.m_vCorners.reserve(nQuads * 12);
    quads.m_vColors.reserve(nQuads);
    for (size_t q = 0; q < nQuads; ++q)
    {
        const CSubDivNode* pBranch = nullptr;
        // Both the quad and the branch index are checked. A quad with no branch found is treated
        // as neither selected nor rejected and gets the plain colour.
        if (q < m_vecCageFaceBranch.size() && m_vecCageFaceBranch[q] < m_vecBranches.size())
            pBranch = m_vecBranches[m_vecCageFaceBranch[q]].pNode;
        const bool bHot = pBranch != nullptr && IsSelectedWithGenerator(*pBranch);
        const bool bRejected = pBranch != nullptr && pBranch->m_bNonManifold != 0;
        // Rejection chooses the pair of colours and selection the one within it, so a rejected
        // quad stays recognisable in both states.
        if (bRejected)
            quads.m_vColors.push_back(bHot ? ZelRgba(1.0f, 1.0f, 0.0f, 1.0f) : ZelRgba(1.0f, 0.0f, 0.0f, 1.0f));
        else
            quads.m_vColors.push_back(bHot ? ZelRgba(0.0f, 1.0f, 1.0f, 1.0f) : ZelRgba(0.9f, 1.0f, 1.0f, 1.0f));
        for (int k = 0; k < 4; ++k)
        {
            const int32_t nVertex = m_vecCageFaceVertices[q * 4 + static_cast<size_t>(k)];
            ZelVector3 vCorner;
            // An index out of range keeps the default vCorner. The corner is still written,
            // because skipping it would shift the floats of all later quads against their colours.
            if (nVertex >= 0 && static_cast<size_t>(nVertex) < m_vecCageVertices.size())
                vCorner = m_vecCageVertices[static_cast<size_t>(nVertex)];
            quads.m_vCorners.push_back(vCorner.x);
            quads.m_vCorners.push_back(vCorner.y);
            quads.m_vCorners.push_back(vCorner.z);
        }
    }
    return quads;
}
