// The lightmap coordinates of a subdivision branch: its branch and cap skins
// take their packed rectangles, and their unwrapped coordinates are gathered
// with one owner entry per coordinate pair.

#include "nodes/SubDivNode.h"

#include "ZelDisplayObject.h"
#include "model/UnwrapSettings.h"
#include "node/CNodeGenerator.h"
#include "node/LightmapParts.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <vector>

namespace
{
// Lightmap pieces of a subdivision branch.
const unsigned kBranchPiece = 0;
const unsigned kCapPiece = 1;

// A node also counts as selected when its generator's display object is. Either pointer may be
// null, and then the node's own selection alone decides.
bool IsSelectedOrGenerator(const CNode& node)
{
    const CNodeGenerator* pGeneratorNode = node.GetGenerator();
    const ZelDisplayObject* pGenerator = pGeneratorNode != nullptr ? pGeneratorNode->AsDisplayObject() : nullptr;
    return node.IsSelected() || (pGenerator != nullptr && pGenerator->IsSelected());
}
} // namespace

// Passes the shared list to the node's own gathering before the base class sees it, so this node's
// pairs are handled ahead of the base's. Owners and positions are not asked for on this path.
void CSubDivNode::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                     std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    GatherOwnUnwrappedUvs(nLod, nFlag, layout, &coordinates, nullptr, nullptr);
    CNode::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

// Each skin is laid out first and then read. With pCoordinates null the layout is still applied
// and nothing is gathered. The owner list is grown at the end to one entry per pair: with 10
// owners and 32 floats there are 16 pairs, so entries 10 to 15 become this node while the first 10
// keep theirs. The std::max keeps a longer owner list from being cut short.
void CSubDivNode::GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>* pCoordinates,
                                        std::vector<const CNode*>* pOwners, std::vector<float>* pPositions)
{
    // With nFlag 0 every active node passes; any other value narrows the work to selected ones.
    if (nLod != 0 || !IsActiveInTree() || (nFlag != 0 && !IsSelectedOrGenerator(*this)))
        return;
    const UnwrapSettings& settings = GetUnwrapSettings();
    const auto gather = [&](int nMode, NodeSkin& skin, unsigned uiPiece, int nMaterial,
                            const NodePropertyRecord* pRecord) {
        if (skin.GetVertexCount() == 0)
            return;
        ApplyLightmapLayout(nMode, layout, this, &skin, uiPiece, static_cast<unsigned>(nMaterial), pRecord);
        if (pCoordinates != nullptr)
            skin.GatherUnwrappedUvs(*pCoordinates, pPositions);
    };
    // The branch skin goes before the cap skin, which fixes the order of their pairs in the list.
    // The cap gets no scale record.
    gather(settings.m_nBranchMode, m_sBranchSkin, kBranchPiece, m_nBranchMaterial, GetPropertyRecord(kLightmapScale));
    gather(settings.m_nCapMode, m_sCapSkin, kCapPiece, m_nCapMaterial, nullptr);
    // One owner per gathered coordinate pair.
    if (pOwners != nullptr && pCoordinates != nullptr)
        pOwners->resize(std::max(pOwners->size(), pCoordinates->size() / 2), this);
}
