#include "Formats/WindBlock.h"

namespace
{
const char* const kOptionNames[WindBlock::kOptionCount] = {
    "GlobalWind",
    "GlobalPreserveShape",
    "BranchSimple1",
    "BranchDirectional1",
    "BranchDirectionalFrond1",
    "BranchTurbulence1",
    "BranchWhip1",
    "BranchRolling1",
    "BranchOscillationComplex1",
    "BranchSimple2",
    "BranchDirectional2",
    "BranchDirectionalFrond2",
    "BranchTurbulence2",
    "BranchWhip2",
    "BranchRolling2",
    "BranchOscillationComplex2",
    "LeafRippleVertexNormal1",
    "LeafRippleComputed1",
    "LeafTumble1",
    "LeafTwitch1",
    "LeafRoll1",
    "LeafOcclusion1",
    "LeafRippleVertexNormal2",
    "LeafRippleComputed2",
    "LeafTumble2",
    "LeafTwitch2",
    "LeafRoll2",
    "LeafOcclusion2",
    "FrondRippleOneSided",
    "FrondRippleTwoSided",
    "FrondRippleAdjustLighting",
    "Rolling",
};

const char* const kOscillationNames[WindBlock::OSCILLATION_COUNT] = {
    "Global",      "Branch1",     "Branch2",     "LeafRipple1", "LeafTumble1",
    "LeafTwitch1", "LeafRipple2", "LeafTumble2", "LeafTwitch2", "FrondRipple"};
} // namespace

const char* WindBlock::OptionName(int nOption)
{
    return nOption >= 0 && nOption < kOptionCount ? kOptionNames[nOption] : "";
}

const char* WindBlock::OscillationName(int nCurve)
{
    return nCurve >= 0 && nCurve < OSCILLATION_COUNT ? kOscillationNames[nCurve] : "";
}
