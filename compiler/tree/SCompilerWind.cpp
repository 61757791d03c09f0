#include "tree/SCompilerWind.h"

namespace
{
const char* const kEffectOptionNames[SCompilerWind::kEffectOptionCount] = {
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
} // namespace

const char* SCompilerWind::EffectOptionName(int nOption)
{
    return nOption >= 0 && nOption < kEffectOptionCount ? kEffectOptionNames[nOption] : "";
}
