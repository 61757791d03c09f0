/*
 * Gives the stepped placement mode its station count by evaluating the steps curve for the parent
 * on the main random stream and truncating.
 */
#include "generation/CGenAlgAbsoluteSteps.h"

#include "generation/CGenerator.h"

CGenAlgAbsoluteSteps::CGenAlgAbsoluteSteps(CGenerator* pGenerator)
    : CGenAlgStepped(pGenerator, "Generation:Absolute Steps:", "Per Step:Spread")
{
}

CGenAlgAbsoluteSteps::~CGenAlgAbsoluteSteps() = default;

int CGenAlgAbsoluteSteps::CountStations(CNode* pParent, RandomStream& rsMain) const
{
    return TruncateToInt(CGenerator::EvaluateProperty(GetStepsProperty(), pParent, &rsMain));
}
