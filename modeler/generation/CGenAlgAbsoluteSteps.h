#pragma once

#include "generation/CGenAlgStepped.h"

// Mode 4 of "Generation:Mode" ("Absolute steps"): every parent gets the
// number of stations that Steps gives, whatever its length.
class CGenAlgAbsoluteSteps : public CGenAlgStepped
{
public:
    explicit CGenAlgAbsoluteSteps(CGenerator* pGenerator);
    ~CGenAlgAbsoluteSteps() override;

protected:
    // Steps' integer part (its rounding offset makes that the nearest).
    int CountStations(CNode* pParent, RandomStream& rsMain) const override;
};
