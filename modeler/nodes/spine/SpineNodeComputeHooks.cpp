// What the generation graph and the tree model's compute ask of spine
// nodes and of the template node of a spine generator: the reference length
// and the level-0 skins handed to the mesh collections.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using GeneratorPropertyReads::IntAt;
using GeneratorPropertyReads::ScalarAt;

namespace
{
// Relative lengths refer up the generator chain; a chain this deep is a
// loop of relative generators, which has no length.
const int kMaxReferenceDepth = 256;
// The collection categories of a spine's geometry.
const int kBranchCategory = 0;
const int kCapCategory = 2;
const int kFrondCategory = 4;

// The frond geometry of a part: the mesh fronds when they hold faces, else
// the frond strips.
const NodeSkin* FrondSkinOf(const SpinePart& part)
{
    const NodeSkin* pMesh = part.m_pFrondMeshSkin.get();
    return pMesh != nullptr && pMesh->GetIndexCount() > 0 ? pMesh : part.m_pFrondSkin.get();
}
} // namespace

// --- reference length ----------------------------------------------------------------------------------

float CSpineNode::GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const
{
    if (IntAt(properties, kSpineLengthStyle) != 1)
        return ScalarAt(properties, kSpineLength);

    // Relative: a share of the one parent generator's reference length.
    static thread_local int s_nDepth = 0;
    const std::vector<CNodeGenerator*> parents =
        pGenerator != nullptr ? pGenerator->GetParentNodeGenerators() : std::vector<CNodeGenerator*>();
    CNodeGenerator* pParent = parents.size() == 1 ? parents.front() : nullptr;
    const CNode* pParentTemplate = pParent != nullptr ? pParent->GetTemplateNode() : nullptr;
    if (pParentTemplate == nullptr || s_nDepth >= kMaxReferenceDepth)
        return 0.0f;
    ++s_nDepth;
    const float fParent = pParentTemplate->GetLengthFactor(pParent, pParent->GetDerivedProperties());
    --s_nDepth;
    float r = std::max(fParent * ScalarAt(properties, kSpineLengthPercent), 0.0f);
    if (GeneratorPropertyReads::BoolAt(properties, kSpineLimitLength))
        r = std::min(r, std::fabs(ScalarAt(properties, kSpineLength)));
    return r;
}

// --- mesh collections and changed meshes ----------------------------------------------------------

void CSpineNode::AfterCompute()
{
    if (m_mesh.m_vLods.empty() || m_pGenerator == nullptr)
        return;
    CNodeTreeModel* pModel = GetTreeModel();
    std::vector<int> collections;
    m_pGenerator->GetEnabledCollections(collections);
    if (pModel == nullptr || collections.empty())
        return;
    const SpineLod& lod = m_mesh.m_vLods[0];
    for (int nMeshId : collections)
    {
        for (const std::unique_ptr<SpinePart>& pPart : lod.m_apParts)
        {
            if (!pPart)
                continue;
            if (pPart->m_pBranchSkin)
                pModel->CopyMeshIntoGeometry(pPart->m_pBranchSkin.get(), nMeshId, m_vecPosition, kBranchCategory,
                                             nullptr);
            if (const NodeSkin* pFronds = FrondSkinOf(*pPart))
                pModel->CopyMeshIntoGeometry(pFronds, nMeshId, m_vecPosition, kFrondCategory, nullptr);
            if (pPart->m_pCap)
                pModel->CopyMeshIntoGeometry(&pPart->m_pCap->m_sSkin, nMeshId, m_vecPosition, kCapCategory, nullptr);
        }
    }
}
