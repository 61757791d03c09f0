#pragma once

#include "node/DefaultNodePropertyRules.h"

class CSpineNode;

// What a spine node answers about its own properties: the listing rules of
// its edits (SpineListingRules), the bar's tabs, the randomize buttons of
// its four seeds, its wind and hand-drawn buttons, and the branch, cap and
// frond materials and frond mesh it resolved. Holds only its node.
class SpineNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit SpineNodePropertyRules(CSpineNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    SpineNodePropertyRules(const SpineNodePropertyRules&) = delete;
    SpineNodePropertyRules& operator=(const SpineNodePropertyRules&) = delete;

    // Sets the editable flags of switch-dependent properties.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // "Gen", "Spine", "Branch", "Frond", "Cap", "Material", "Animation", "LOD".
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override;
    // The edits of the four seed properties.
    bool HasRandomizeButton(ZelProperty* pProperty) const override;
    // The edits of "Wind:Edit global wind" and "Hand Drawn:Toggle hand drawn".
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // No press while a document loads or applies an undo step; else the wind
    // fan takes the property bar, or the node toggles hand-drawn editing.
    bool DoAction(ZelProperty* pProperty) const override;
    // Branch (16), cap (50) and frond (79) materials; 0 for other indices.
    int GetMaterialIndexOf(int nPropertyIndex) const override;
    // The frond mesh (79); 0 for other indices.
    int GetSecondaryMaterialIndexOf(int nPropertyIndex) const override;

private:
    CSpineNode& m_node;
};
