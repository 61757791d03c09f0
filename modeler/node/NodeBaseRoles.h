#pragma once

#include "node/DefaultHandDrawnEditing.h"
#include "node/DefaultNodeManipulators.h"
#include "node/NodeChildrenAssetUsage.h"
#include "node/NodeChildrenLightmapPass.h"
#include "node/NodeChildrenMeshCollections.h"
#include "node/NodeChildrenOcclusionPass.h"

class CNode;

// What a node answers for the roles a kind may take over when the kind adds
// nothing of its own: the children's render-independent passes (occlusion,
// lightmap, asset usage, mesh collections), no handles and no hand-drawn
// shape. The node base holds one and hands its parts out through its
// virtual role getters.
struct NodeBaseRoles
{
    explicit NodeBaseRoles(CNode& node)
        : m_childrenOcclusion(node)
        , m_childrenLightmap(node)
        , m_childrenAssetUsage(node)
        , m_defaultHandDrawnEditing(node)
        , m_childrenMeshCollections(node)
        , m_defaultManipulators(node)
    {
    }
    NodeBaseRoles(const NodeBaseRoles&) = delete;
    NodeBaseRoles& operator=(const NodeBaseRoles&) = delete;

    NodeChildrenOcclusionPass m_childrenOcclusion;
    NodeChildrenLightmapPass m_childrenLightmap;
    NodeChildrenAssetUsage m_childrenAssetUsage;
    DefaultHandDrawnEditing m_defaultHandDrawnEditing;
    NodeChildrenMeshCollections m_childrenMeshCollections;
    DefaultNodeManipulators m_defaultManipulators;
};
