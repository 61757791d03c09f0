/*
 * Scales the evaluated Number by the parent's length factor to get its child count.
 */
#include "generation/CGenAlgProportional.h"

namespace
{
const float kDefaultNumber = 2.0f;
}

CGenAlgProportional::CGenAlgProportional(CGenerator* pGenerator)
    : CGenAlgNumbered(pGenerator, "Generation:Proportional:", kDefaultNumber)
{
}

CGenAlgProportional::~CGenAlgProportional() = default;

int CGenAlgProportional::CountChildren(float fNumber, CNode* pParent) const
{
    // A factor of 0.6 with Number 2 gives 1.7 here and truncates to 1.
    return TruncateToInt(GetLengthFactor(pParent) * fNumber + 0.5f);
}
