/*
 * Sends the gather and apply steps of the occlusion bake through the children, supplies fixed bake
 * values, and offers derived classes a test for two-sided materials.
 */
#include "node/NodeChildrenOcclusionPass.h"

#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/CNodeTreeModel.h"

bool NodeChildrenOcclusionPass::ShowsBothSides(const CNode& node, int nMaterial)
{
    const CNodeTreeModel* pModel = node.GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    return pAssets == nullptr || pAssets->MaterialShowsBackFaces(nMaterial);
}

void NodeChildrenOcclusionPass::GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                                        std::vector<float>& normals, std::vector<uint8_t>& twoSided)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetOcclusionPass().GatherOcclusionGeometry(nLod, nMask, positions, normals, twoSided);
}

// The position nIndex is shared by reference across the subtree, so each child goes on from where
// the one before left it. This walk and the gathering walk both follow child-list order; changing
// one alone would pair results with the wrong geometry.
void NodeChildrenOcclusionPass::ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetOcclusionPass().ApplyOcclusion(nLod, nMask, results, nIndex);
}

void NodeChildrenOcclusionPass::GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum,
                                                       float& fMaximum) const
{
    fOffset = 0.5f;
    fContrast = 1.0f;
    fMinimum = 0.3f;
    fMaximum = 1.0f;
}
