#pragma once

// Stand-in leaf and proxy kinds for the tree model's leaf and proxy passes:
// every answer the passes ask for is a field, and what the passes do to a
// node is counted. Header only (the model benchmarks use them too).

#include "generation/CGenerator.h"
#include "model/PlaceholderNode.h"
#include "node/CNode.h"

class StandInLeaf : public CPlaceholderNode
{
public:
    StandInLeaf() : CPlaceholderNode("Leaf") { Flags().SetStateFlag(NodeFlags::kStateValidPosition, true); }

    const NodeKindTraits& GetKindTraits() const override
    {
        static const NodeKindTraits kLeaf = [] {
            NodeKindTraits traits;
            traits.m_bLeaf = true;
            return traits;
        }();
        return kLeaf;
    }
    void GetLeafExtent(bool bComputed, bool bFromGeometry, float afSphere[4]) const override
    {
        m_bAskedComputed = bComputed;
        m_bAskedGeometry = bFromGeometry;
        const float* pFrom = bFromGeometry ? m_afGeometry : bComputed ? m_afGrown : m_afPlace;
        for (int i = 0; i < 4; ++i)
            afSphere[i] = pFrom[i];
    }
    float GetCullRadius() const override { return m_fCullScalar; }
    float GetSpreadWeight() const override { return m_fSpreadWeight; }
    void ResetCullState(bool bCulled) override { Flags().SetStateFlag(NodeFlags::kStateCulled, bCulled); }
    void BeginSpread(const float afPosition[4]) override
    {
        ++m_nSpreads;
        if (m_bIgnoreSpread || Flags().IsEdited())
            return;
        for (int i = 0; i < 3; ++i)
            m_afPlace[i] = afPosition[i];
    }
    void RestoreLeafPositions() override
    {
        ++m_nRestores;
        for (int i = 0; i < 3; ++i)
            m_afPlace[i] = m_afGrown[i];
    }

    // Puts the leaf, grown and current, at the point with the radius.
    void Grow(float x, float y, float z, float r)
    {
        const float afSphere[4] = {x, y, z, r};
        for (int i = 0; i < 4; ++i)
            m_afGrown[i] = m_afPlace[i] = m_afGeometry[i] = afSphere[i];
    }

    float m_afGrown[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afPlace[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afGeometry[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_fCullScalar = 1.0f;
    float m_fSpreadWeight = 1.0f;
    bool m_bIgnoreSpread = false;
    int m_nSpreads = 0;
    int m_nRestores = 0;
    mutable bool m_bAskedComputed = false;
    mutable bool m_bAskedGeometry = false;
};

class StandInProxy : public CPlaceholderNode
{
public:
    StandInProxy() : CPlaceholderNode("Proxy") { Flags().SetStateFlag(NodeFlags::kStateValidPosition, true); }

    const NodeKindTraits& GetKindTraits() const override
    {
        static const NodeKindTraits kProxy = [] {
            NodeKindTraits traits;
            traits.m_bProxy = true;
            return traits;
        }();
        return kProxy;
    }
    float GetProxyCullValue() const override { return m_fWeight; }
    float GetProxyCullLimit() const override { return m_fRadius; }
    void ResetCullState(bool bCulled) override { Flags().SetStateFlag(NodeFlags::kStateCulled, bCulled); }

    float m_fWeight = 1.0f;
    float m_fRadius = 1.0f;
};

// A node of the stand-in kind, made by the generator's side: registered with
// the generator (which owns it) and hung below the parent.
template <class Kind>
Kind* AddStandIn(CGenerator* pGenerator, CNode* pParent)
{
    auto* pNode = new Kind();
    pNode->m_pGenerator = pGenerator;
    pGenerator->AddNode(pNode);
    pParent->AddChild(pNode, true);
    return pNode;
}
