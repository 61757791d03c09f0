/*
 * Decides by template index whether a subdivision property is enabled, from style values its
 * caller has collected. The relative and absolute members of a pair test the same style in
 * opposite ways, so one of the two is on at a time.
 */
#include "nodes/subdiv/SubDivEnableRules.h"

#include "ZelProperty.h"
#include "nodes/subdiv/SubDivNode.h"

bool SubDivEnableRules::IsEnabled(ZelProperty& property, int nIndex, const SubDivEnableInputs& inputs)
{
    switch (nIndex)
    {
        case CSubDivNode::kPerturbanceDisturbance:
        case CSubDivNode::kPerturbanceJinkFrequency:
        case CSubDivNode::kPerturbanceJinkAmount:
            // The query itself writes to the property here, so the greying follows the perturbance
            // switch only once the query runs again.
            property.SetEnabled(inputs.bPerturbance);
            return true;
        case CSubDivNode::kSegmentsRelativeLength:
            return inputs.nSegmentsStyle != CSubDivNode::kSegmentsAbsolute;
        case CSubDivNode::kSegmentsAbsoluteLength:
            return inputs.nSegmentsStyle == CSubDivNode::kSegmentsAbsolute;
        case CSubDivNode::kSpineLength:
            return inputs.nSpineStyle != CSubDivNode::kLengthStyleRelative;
        case CSubDivNode::kSpineLengthPercent:
            return inputs.nSpineStyle == CSubDivNode::kLengthStyleRelative;
        case CSubDivNode::kRelativeRadius:
            return inputs.nRadiusStyle != CSubDivNode::kRadiusStyleAbsolute;
        case CSubDivNode::kAbsoluteRadius:
            return inputs.nRadiusStyle == CSubDivNode::kRadiusStyleAbsolute;
        // Off whatever the inputs say.
        case CSubDivNode::kPhysicsBreakableChance:
            return false;
        default:
            return true;
    }
}
