#pragma once

class ZelProperty;

// The values the enable rules of subdivision properties look at. The
// generator side reads them from the generator's properties, the node side
// from the node's values with its edits.
struct SubDivEnableInputs
{
    int nSegmentsStyle = 0;
    int nSpineStyle = 0;
    int nRadiusStyle = 0;
    bool bPerturbance = true;
};

// The enable rules by template index, the same on both sides: perturbance
// values are greyed through the property's enabled flag but stay listed;
// the others are on or off.
class SubDivEnableRules
{
public:
    static bool IsEnabled(ZelProperty& property, int nIndex, const SubDivEnableInputs& inputs);
};
