// The cage's welded control mesh handed to the mesh collections of its
// generator.

#include "nodes/cage/CageNode.h"

#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/subdiv/SubDivNode.h"

namespace
{
// The collection category that replaces its previous contribution.
const int kCollectionCategory = 1;
} // namespace

bool CCageNode::WantsCollections() const
{
    // One contributing branch is enough; an empty queue gives false.
    for (const CageBranchRecord& record : m_vecBranches)
    {
        if (record.pNode != nullptr && record.pNode->ContributesToCollections())
            return true;
    }
    return false;
}

// Runs a weld-only subdivision just to obtain a mesh for the collections, then discards that mesh.
// This function does not clear the branch queue itself, since the full subdivision still needs it.
void CCageNode::ContributeToCollections()
{
    m_vecCageVertices.clear();
    m_vecCageFaceVertices.clear();
    m_bSubdivisionPending = true;
    Subdivide(true);

    // The skin is made once and resized on later calls.
    if (!m_pCollectionSkin)
        m_pCollectionSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *m_pCollectionSkin;
    const uint32_t uiVertices = static_cast<uint32_t>(m_vecCageVertices.size());
    const uint32_t uiQuads = static_cast<uint32_t>(m_vecCageFaceVertices.size() / 4);
    // If either resize fails, nothing is filled or copied, but the cleanup at the end still runs.
    // Two triangles per quad take 6 indices, so 5 quads need 30.
    if (skin.ResizeVertices(uiVertices) && skin.ResizeIndices(6 * uiQuads))
    {
        for (uint32_t i = 0; i < uiVertices; ++i)
        {
            NodeSkinVertex vertex;
            m_vecCageVertices[i].Store(vertex.m_afPosition);
            skin.GetVertices()[i] = vertex;
            skin.GetExtras()[i] = NodeSkinVertexExtra();
        }
        uint32_t* pIndices = skin.GetIndices();
        for (uint32_t q = 0; q < uiQuads; ++q)
        {
            const int32_t* p = &m_vecCageFaceVertices[4 * static_cast<size_t>(q)];
            const uint32_t a = static_cast<uint32_t>(p[0]), b = static_cast<uint32_t>(p[1]),
                           c = static_cast<uint32_t>(p[2]), d = static_cast<uint32_t>(p[3]);
            // Splits the quad along the diagonal from a to c and keeps its winding: corners 4, 5,
            // 6, 7 become 4, 5, 6 and 4, 6, 7.
            const uint32_t auiTriangles[6] = {a, b, c, a, c, d};
            std::copy(auiTriangles, auiTriangles + 6, pIndices + 6 * static_cast<size_t>(q));
        }
        std::vector<int> ids;
        // Without a generator the id list stays empty and no copy is made.
        if (m_pGenerator != nullptr)
            m_pGenerator->GetEnabledCollections(ids);
        if (CNodeTreeModel* pModel = GetTreeModel())
        {
            for (int nId : ids)
                pModel->CopyMeshIntoGeometry(&skin, nId, m_vecPosition, kCollectionCategory, nullptr);
        }
    }

    // The welded lists served only this contribution. Emptying them and setting the flag again
    // makes the next bone pass subdivide in full; with the flag left false it would skip the
    // queued branches and their skins would not be written.
    m_vecCageVertices.clear();
    m_vecCageFaceVertices.clear();
    m_bSubdivisionPending = true;
}
