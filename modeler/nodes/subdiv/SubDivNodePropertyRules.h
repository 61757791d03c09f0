#pragma once

#include "node/DefaultNodePropertyRules.h"

class CSubDivNode;

// What a subdivision branch answers about its own properties: the node side
// of its enable rules, the bar's six tabs, its hand-drawn push button, and
// the branch and cap materials its children inherit. Holds only its node.
class SubDivNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit SubDivNodePropertyRules(CSubDivNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    SubDivNodePropertyRules(const SubDivNodePropertyRules&) = delete;
    SubDivNodePropertyRules& operator=(const SubDivNodePropertyRules&) = delete;

    // SubDivEnableRules: length and radius styles, perturbance,
    // "Physics:Breakable chance" never.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // Six tabs: Gen, Spine, Branch, Cap, Material, Animation.
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override;
    // The node edit of "Hand Drawn:Toggle hand drawn".
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // 64 gives the branch material, 65 the cap material, others 0.
    int GetMaterialIndexOf(int nPropertyIndex) const override;

private:
    CSubDivNode& m_node;
};
