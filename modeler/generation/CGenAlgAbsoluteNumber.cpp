/*
 * Gives the numbered placement mode a child count that ignores the parent: the evaluated number, 1
 * by default, cut to an integer.
 */
#include "generation/CGenAlgAbsoluteNumber.h"

namespace
{
const float kDefaultNumber = 1.0f;
}

CGenAlgAbsoluteNumber::CGenAlgAbsoluteNumber(CGenerator* pGenerator)
    : CGenAlgNumbered(pGenerator, "Generation:Absolute:", kDefaultNumber)
{
}

CGenAlgAbsoluteNumber::~CGenAlgAbsoluteNumber() = default;

int CGenAlgAbsoluteNumber::CountChildren(float fNumber, CNode* pParent) const
{
    (void)pParent;
    return TruncateToInt(fNumber);
}
