#pragma once

#include "generation/CGenAlgNumbered.h"

// Mode 1 of "Generation:Mode" ("Proportional"): the number of children
// scales with the parent's length relative to its generator's nominal length.
class CGenAlgProportional : public CGenAlgNumbered
{
public:
    explicit CGenAlgProportional(CGenerator* pGenerator);
    ~CGenAlgProportional() override;

protected:
    // The length factor times Number, rounded once more after the scaling.
    int CountChildren(float fNumber, CNode* pParent) const override;
};
