#pragma once

#include "node/NodePropertyRules.h"

// The property rules of a kind that answers nothing of its own: every
// property listed, no tabs (the list is left as it is), no randomize or push
// buttons, every press taken, materials 0. Kinds derive from it and override
// what they answer.
class DefaultNodePropertyRules : public NodePropertyRules
{
public:
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override;
    bool HasRandomizeButton(ZelProperty* pProperty) const override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    bool DoAction(ZelProperty* pProperty) const override;
    int GetMaterialIndexOf(int nPropertyIndex) const override;
    int GetSecondaryMaterialIndexOf(int nPropertyIndex) const override;

    // The one object of the kinds that answer nothing.
    static const DefaultNodePropertyRules& Instance();
};
