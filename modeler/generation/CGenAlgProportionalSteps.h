#pragma once

#include "generation/CGenAlgStepped.h"

// Mode 2 of "Generation:Mode" ("Proportional steps"): the number of stations
// scales with the parent's length relative to its generator's nominal length.
class CGenAlgProportionalSteps : public CGenAlgStepped
{
public:
    explicit CGenAlgProportionalSteps(CGenerator* pGenerator);
    ~CGenAlgProportionalSteps() override;

protected:
    // The length factor times Steps, rounded once more after the scaling.
    int CountStations(CNode* pParent, RandomStream& rsMain) const override;
};
