/*
 * Builds the hover outline's geometry in two steps: CollectNodes chooses the nodes, then Fill
 * appends their render passes to one buffer set per category. Buffers creates a set when it is
 * first asked for; Fill asks for all of them, so the first Fill creates every set still absent.
 */
#include "model/HoverOutline.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/RenderBatch.h"

namespace
{
// Lists the node before its descendants, depth first. The vector is appended to, not cleared, so
// the caller decides whether it starts empty.
void AppendDescendants(CNode& node, std::vector<CNode*>& nodes)
{
    nodes.push_back(&node);
    for (CNode* pChild : node.GetChildNodes())
        AppendDescendants(*pChild, nodes);
}
} // namespace

HoverOutline::HoverOutline() = default;

HoverOutline::~HoverOutline() = default;

// The index is not checked: nCategory must lie from 0 to kCategoryCount - 1.
NodeDrawBuffers& HoverOutline::Buffers(int nCategory)
{
    std::unique_ptr<NodeDrawBuffers>& pBuffers = m_apBuffers[nCategory];
    if (pBuffers == nullptr)
        pBuffers = std::make_unique<NodeDrawBuffers>();
    return *pBuffers;
}

void HoverOutline::CollectNodes(CNode& node, bool bNodeEditing, bool bSpaceBar, int nFocusPickMode,
                                std::vector<CNode*>& nodes)
{
    const CNodeGenerator* pGenerator = node.GetGenerator();
    // In the plain case a node without a generator has no siblings to list and falls through to
    // the last branch, which takes it alone.
    if (!bNodeEditing && !bSpaceBar && nFocusPickMode == kFocusPickNone && pGenerator != nullptr)
    {
        const std::vector<CNode*>& siblings = pGenerator->GetNodes();
        nodes.insert(nodes.end(), siblings.begin(), siblings.end());
    }
    else if (nFocusPickMode == kFocusPickCompute)
        AppendDescendants(node, nodes);
    else
        nodes.push_back(&node);
}

void HoverOutline::Fill(const std::vector<CNode*>& nodes, int nLod)
{
    for (int c = 0; c < kCategoryCount; ++c)
    {
        ZelImmediateModeBuffer& buffer = Buffers(c).Solid();
        // Each category is reset before it is filled, so a refill replaces the geometry of the
        // previous one. This includes the categories that have no case below.
        buffer.Reset();
        RenderBatch target(&buffer);
        for (CNode* pNode : nodes)
        {
            switch (c)
            {
            case 0:
                pNode->GetDrawing().AddGeometry(GeometryPass::Branch, nLod, false, -1, 0, &target, nullptr);
                pNode->GetDrawing().AddGeometry(GeometryPass::Cap, nLod, false, -1, 0, &target, nullptr);
                break;
            case 1:
                pNode->GetDrawing().AddGeometry(GeometryPass::SubDiv, nLod, false, -1, 0, &target, nullptr);
                pNode->GetDrawing().AddGeometry(GeometryPass::SubDivCap, nLod, false, -1, 0, &target, nullptr);
                break;
            case 4:
                pNode->GetDrawing().AddGeometry(GeometryPass::Frond, nLod, false, -1, 0, &target, nullptr);
                break;
            case 5:
            case 7:
                // Categories 5 and 7 draw the same pass and differ only in the argument 1 or 2; 6
                // and 8 split the mesh pass the same way.
                pNode->GetDrawing().AddGeometry(GeometryPass::FacingLeaf, nLod, false, -1, c == 5 ? 1 : 2, &target,
                                                nullptr);
                break;
            case 6:
            case 8:
                pNode->GetDrawing().AddGeometry(GeometryPass::LeafMesh, nLod, false, -1, c == 6 ? 1 : 2, &target,
                                                nullptr);
                break;
            case 13:
                pNode->GetDrawing().AddGeometry(GeometryPass::Zone, nLod, false, -1, 0, &target, nullptr);
                break;
            case 15:
                pNode->GetDrawing().AddGeometry(GeometryPass::Proxy, nLod, false, -1, 0, &target, nullptr);
                break;
            default:
                break;
            }
        }
        Buffers(c).Finish();
    }
}
