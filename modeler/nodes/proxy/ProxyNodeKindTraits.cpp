// The proxy kind's constant answers, the same for every proxy node.

#include "nodes/proxy/ProxyNode.h"

namespace
{

constexpr NodeKindTraits ProxyTraits()
{
    NodeKindTraits traits;
    traits.m_bProxy = true;
    // Deleting a proxy changes what the model's after-compute passes see.
    traits.m_bNeedsLeafPass = true;
    // The generator's property list is not shown for proxies.
    traits.m_bShowsGeneratorProperties = false;
    traits.m_nMeshEditPropertyIndex = CProxyNode::kMesh;
    return traits;
}

constexpr NodeKindTraits kProxyTraits = ProxyTraits();

} // namespace

const NodeKindTraits& CProxyNode::GetKindTraits() const
{
    return kProxyTraits;
}
