#pragma once

#include "node/CNode.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// The instance factory every node kind needs, written once: a kind derives
// from CNodeKind<Kind> (or CNodeKind<Kind, Base> below another kind) and gets
// CreateInstance, CreateArray and GetInstanceSize. New nodes are made by
// Kind::MakeInstance, a default-constructed Kind unless the kind declares a
// public MakeInstance of its own (for nodes that take constructor arguments).
template <class TKind, class TBase = CNode>
class CNodeKind : public TBase
{
public:
    using TBase::TBase;

    CNode* CreateInstance() const override { return static_cast<const TKind*>(this)->MakeInstance(); }

    std::vector<std::unique_ptr<CNode>> CreateArray(size_t nCount) const override
    {
        std::vector<std::unique_ptr<CNode>> nodes;
        nodes.reserve(nCount);
        for (size_t i = 0; i < nCount; ++i)
            nodes.emplace_back(static_cast<const TKind*>(this)->MakeInstance());
        return nodes;
    }

    size_t GetInstanceSize() const override { return sizeof(TKind); }

    TKind* MakeInstance() const
    {
        // Nodes come from CNode's storage, which aligns like new[].
        static_assert(alignof(TKind) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a node kind aligned beyond the storage");
        return new TKind();
    }
};
