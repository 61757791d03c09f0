// The material a subdivision branch binds before the node's own drawing
// draws one of its skins.

#include "nodes/subdiv/SubDivNode.h"

#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"

namespace
{
const int kBranchSkinCategory = 1;
const int kCapSkinCategory = 3;
} // namespace

void CSubDivNode::PrepareGeometryCategory(int nCategory, int)
{
    CNodeTreeModel* pModel = GetTreeModel();
    NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    if (pDraw == nullptr)
        return;
    if (nCategory == kBranchSkinCategory)
        pDraw->BindMaterial(kMaterialsBranch, m_nBranchMaterial);
    else if (nCategory == kCapSkinCategory)
        pDraw->BindMaterial(kMaterialsCap, m_nCapMaterial);
}
