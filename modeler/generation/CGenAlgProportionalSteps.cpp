/*
 * Scales the evaluated Steps by the parent's length factor to get its station count.
 */
#include "generation/CGenAlgProportionalSteps.h"

#include "generation/CGenerator.h"

CGenAlgProportionalSteps::CGenAlgProportionalSteps(CGenerator* pGenerator)
    : CGenAlgStepped(pGenerator, "Generation:Proportional Steps:", "Per Step:Offset")
{
}

CGenAlgProportionalSteps::~CGenAlgProportionalSteps() = default;

int CGenAlgProportionalSteps::CountStations(CNode* pParent, RandomStream& rsMain) const
{
    const float fFactor = GetLengthFactor(pParent);
    // Uses the caller's main stream, so its place before the per-child draws shapes the layout.
    const float fSteps = CGenerator::EvaluateProperty(GetStepsProperty(), pParent, &rsMain);
    return TruncateToInt(fSteps * fFactor + 0.5f);
}
