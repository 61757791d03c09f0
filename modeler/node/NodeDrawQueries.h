#pragma once

#include "ZelDisplayObject.h"
#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"

#include <cstdint>

// What every node kind's drawing asks of a node before it draws: the
// selection and visibility it shares with its generator, whether it is out
// of the drawing altogether, and the tree model's draw state.

// The generator's display object; none without a generator.
inline const ZelDisplayObject* GeneratorObject(const CNode& node)
{
    const CNodeGenerator* pGenerator = node.GetGenerator();
    return pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
}

// Selected itself, or through its generator.
inline bool IsSelectedWithGenerator(const CNode& node)
{
    const ZelDisplayObject* pGenerator = GeneratorObject(node);
    return node.IsSelected() || (pGenerator != nullptr && pGenerator->IsSelected());
}

// Hidden itself, or through its generator.
inline bool IsHiddenWithGenerator(const CNode& node)
{
    const ZelDisplayObject* pGenerator = GeneratorObject(node);
    return node.IsHidden() || (pGenerator != nullptr && pGenerator->IsHidden());
}

// Disabled or deleted: the drawing passes skip the node and its subtree.
inline bool IsRemovedFromDrawing(const CNode& node)
{
    return node.Flags().HasNodeFlag(NodeFlags::kNodeDisabled) || node.Flags().HasNodeFlag(NodeFlags::kNodeDeleted);
}

// The tree model's drawing state; none without a model.
inline NodeDrawModel* DrawModelOf(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

// The tree model's draw flags (NodeDrawTable's bits); none without a model.
inline std::uint32_t DrawFlagsOf(const CNode& node)
{
    const NodeDrawModel* pDraw = DrawModelOf(node);
    return pDraw != nullptr ? pDraw->GetDrawFlags() : 0u;
}
