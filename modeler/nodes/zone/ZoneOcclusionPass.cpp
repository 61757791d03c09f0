/*
 * Feeds the zone's own mesh into an ambient-occlusion bake and copies the baked values back onto
 * its vertices. Both directions let the base pass go first and then apply the same mask and
 * eligibility test. Order alone links them: gathering appends one position, normal and side flag
 * per vertex, and applying takes four result floats per vertex in the same sequence. The mesh and
 * the node's switches must therefore stay unchanged between the two calls.
 */
#include "nodes/zone/ZoneOcclusionPass.h"

#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "nodes/zone/ZoneNode.h"

#include <algorithm>

ZoneOcclusionPass::ZoneOcclusionPass(CZoneNode& node)
    : NodeChildrenOcclusionPass(node)
    , m_node(node)
{
}

bool ZoneOcclusionPass::ContributesGeometry(int nLod) const
{
    // The null test comes first because the vertex count is read through the same pointer.
    const NodeSkin* pSkin = m_node.MeshSkin(nLod);
    return pSkin != nullptr && m_node.IsActiveInTree() && m_node.RecordBool(CZoneNode::kIncludeInModel) &&
           pSkin->GetVertexCount() > 0;
}

void ZoneOcclusionPass::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                                std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    NodeChildrenOcclusionPass::GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
    if ((nMask & 8) == 0 || !ContributesGeometry(nLod))
        return;
    const NodeSkin& skin = *m_node.MeshSkin(nLod);
    const uint8_t uiTwoSided = ShowsBothSides(m_node, m_node.GetZoneMaterialId()) ? 1 : 0;
    const ZelVector3& vAnchor = skin.GetAnchor();
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t n = skin.GetVertexCount();
    positions.reserve(positions.size() + 3 * static_cast<size_t>(n));
    normals.reserve(normals.size() + 3 * static_cast<size_t>(n));
    twoSided.reserve(twoSided.size() + n);
    for (uint32_t i = 0; i < n; ++i)
    {
        // The anchor shifts positions only; normals are directions and go in unchanged.
        const ZelVector3 vPosition = ZelVector3::Load(pVertices[i].m_afPosition) + vAnchor;
        positions.insert(positions.end(), {vPosition.x, vPosition.y, vPosition.z});
        normals.insert(normals.end(), pVertices[i].m_afNormal, pVertices[i].m_afNormal + 3);
        twoSided.push_back(uiTwoSided);
    }
}

void ZoneOcclusionPass::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    NodeChildrenOcclusionPass::ApplyOcclusion(nLod, nMask, results, nIndex);
    // Returning here leaves nIndex where the base pass left it, matching a gather that added
    // nothing for this mesh.
    if ((nMask & 8) == 0 || !ContributesGeometry(nLod))
        return;
    NodeSkin& skin = *m_node.MeshSkin(nLod);
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    // With n = 3 and nIndex = 8 the vertices take floats 8-11, 12-15 and 16-19, and nIndex ends at
    // 20 for the next reader.
    const uint32_t n = skin.GetVertexCount();
    // Samples are never read past the list.
    for (uint32_t i = 0; i < n && nIndex + 4 <= results.size(); ++i, nIndex += 4)
        std::copy(results.begin() + static_cast<std::ptrdiff_t>(nIndex),
                  results.begin() + static_cast<std::ptrdiff_t>(nIndex + 4), pExtras[i].m_afAmbientOcclusion);
}

void ZoneOcclusionPass::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const
{
    fOffset = m_node.RecordFloat(CZoneNode::kAoOffset);
    fContrast = m_node.RecordFloat(CZoneNode::kAoContrast);
    fMinimum = m_node.RecordFloat(CZoneNode::kAoMin);
    fMaximum = m_node.RecordFloat(CZoneNode::kAoMax);
}
