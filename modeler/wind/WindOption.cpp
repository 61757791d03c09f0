#include "wind/WindOption.h"

namespace
{
struct WindOptionNames
{
    const char* m_pXmlName;
    const char* m_pMacro;
};

const WindOptionNames kNames[kWindOptionCount] = {
    {"GlobalWind", "GLOBAL_WIND"},
    {"GlobalPreserveShape", "GLOBAL_PRESERVE_SHAPE"},
    {"BranchSimple1", "BRANCH_1_SIMPLE"},
    {"BranchDirectional1", "BRANCH_1_DIRECTIONAL"},
    {"BranchDirectionalFrond1", "BRANCH_1_DIRECTIONAL_FROND"},
    {"BranchTurbulence1", "BRANCH_1_TURBULENCE"},
    {"BranchWhip1", "BRANCH_1_WHIP"},
    {"BranchOscillationComplex1", "BRANCH_1_OSC_COMPLEX"},
    {"BranchSimple2", "BRANCH_2_SIMPLE"},
    {"BranchDirectional2", "BRANCH_2_DIRECTIONAL"},
    {"BranchDirectionalFrond2", "BRANCH_2_DIRECTIONAL_FROND"},
    {"BranchTurbulence2", "BRANCH_2_TURBULENCE"},
    {"BranchWhip2", "BRANCH_2_WHIP"},
    {"BranchOscillationComplex2", "BRANCH_2_OSC_COMPLEX"},
    {"LeafRippleVertexNormal1", "LEAF_RIPPLE_VERTEX_NORMAL_1"},
    {"LeafRippleComputed1", "LEAF_RIPPLE_COMPUTED_1"},
    {"LeafTumble1", "LEAF_TUMBLE_1"},
    {"LeafTwitch1", "LEAF_TWITCH_1"},
    {"LeafOcclusion1", "LEAF_OCCLUSION_1"},
    {"LeafRippleVertexNormal2", "LEAF_RIPPLE_VERTEX_NORMAL_2"},
    {"LeafRippleComputed2", "LEAF_RIPPLE_COMPUTED_2"},
    {"LeafTumble2", "LEAF_TUMBLE_2"},
    {"LeafTwitch2", "LEAF_TWITCH_2"},
    {"LeafOcclusion2", "LEAF_OCCLUSION_2"},
    {"FrondRippleOneSided", "FROND_RIPPLE_ONE_SIDED"},
    {"FrondRippleTwoSided", "FROND_RIPPLE_TWO_SIDED"},
    {"FrondRippleAdjustLighting", "FROND_RIPPLE_ADJUST_LIGHTING"},
    {"Rolling", "ROLLING"},
};
} // namespace

const char* GetWindOptionMacro(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? kNames[nOption].m_pMacro : "";
}

const char* GetWindOptionXmlName(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? kNames[nOption].m_pXmlName : "";
}
