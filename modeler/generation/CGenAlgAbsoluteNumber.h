#pragma once

#include "generation/CGenAlgNumbered.h"

// Mode 3 of "Generation:Mode" ("Absolute"): every parent gets the number of
// children that Number gives, whatever its length.
class CGenAlgAbsoluteNumber : public CGenAlgNumbered
{
public:
    explicit CGenAlgAbsoluteNumber(CGenerator* pGenerator);
    ~CGenAlgAbsoluteNumber() override;

protected:
    // Number's integer part (its rounding offset makes that the nearest).
    int CountChildren(float fNumber, CNode* pParent) const override;
};
