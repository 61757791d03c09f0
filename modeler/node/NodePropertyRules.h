#pragma once

#include "CVerdaxionBaseObject.h"

#include <vector>

class ZelProperty;

// What a node kind answers about a node's own properties: which of them the
// property bar lists, the bar's filter tabs, which numbers get a randomize
// button, which properties are push buttons and what they do; and the
// material a material property of the node resolved to, which its children
// inherit. CNode forwards the bar's questions here (CNode::GetPropertyRules),
// so generators, forces and fans keep their own answers through the same
// base classes. The rules hold nothing of their own: a button acts on the
// node the rules belong to.
class NodePropertyRules
{
public:
    using PropertyGroup = CVerdaxionBaseObject::PropertyGroup;

    virtual ~NodePropertyRules() = default;

    // Whether the bar lists the property; may set or clear the editable flag
    // of properties whose editing follows a switch.
    virtual bool IsPropertyEnabled(ZelProperty* pProperty) const = 0;
    // The bar's filter tabs; a kind without tabs leaves the list as it is.
    virtual void GetPropertyGroups(std::vector<PropertyGroup>& groups) const = 0;
    // Whether a number editor of the property gets a randomize button.
    virtual bool HasRandomizeButton(ZelProperty* pProperty) const = 0;
    // The property is one of the kind's own push buttons (the node base's
    // clear button is answered by CNode).
    virtual bool IsActionProperty(ZelProperty* pProperty) const = 0;
    // Runs the kind's own push button. False when the node takes no press
    // now (the document is busy): the node base's clear button waits too.
    virtual bool DoAction(ZelProperty* pProperty) const = 0;
    // The material id the node resolved for a material property; 0 for
    // other indices.
    virtual int GetMaterialIndexOf(int nPropertyIndex) const = 0;
    // The mesh id children inherit through the property; 0 for others.
    virtual int GetSecondaryMaterialIndexOf(int nPropertyIndex) const = 0;
};
