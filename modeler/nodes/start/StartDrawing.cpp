// The root's render passes: the ground disc's guide lines and the disc skin
// for the render batches.

#include "nodes/start/StartDrawing.h"

#include "nodes/start/StartNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

namespace
{
// The translucent category the disc is batched in.
const int kDiscCategory = 14;
} // namespace

StartDrawing::StartDrawing(CStartNode& node)
    : DefaultNodeDrawing(node)
    , m_node(node)
{
}

void StartDrawing::AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond,
                                    bool bNavigation, bool bSimplified)
{
    if (!(bNavigation && bSimplified))
        m_node.DrawHelperLines(false, nLod, pFirst, pSecond);
    DefaultNodeDrawing::AddGuideGeometry(bRecurse, nLod, pFirst, pSecond, bNavigation, bSimplified);
}

void StartDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                       bool bSelectedOnly)
{
    // One column adds the disc: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    const bool bOwnColumn = m_node.m_iNodeSeed % nColumns == nThread;
    if (bOwnColumn && !m_node.IsGuideSkipped() && (!bSelectedOnly || m_node.IsSelectedOrGeneratorSelected()))
    {
        if (pModel != nullptr)
            pModel->AddToRenderBatch(kDiscCategory, nLod, nThread, 0, m_node.m_pDisc.get(), 0,
                                     static_cast<int>(m_node.m_pDisc->GetVertexCount()));
    }
    DefaultNodeDrawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void StartDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), CStartNode::s_pIconPath);
}
