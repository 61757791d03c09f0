#include "wind/WindOption.h"

#include "Formats/WindBlock.h"

namespace
{
// The Modeler's options are a subset of the wind block's, without the
// branch and leaf rolling ones; each keeps the block's attribute name.
struct WindOptionNames
{
    WindBlock::EOption m_eBlockOption;
    const char* m_pMacro;
};

const WindOptionNames kNames[kWindOptionCount] = {
    {WindBlock::OPTION_GLOBAL_WIND, "GLOBAL_WIND"},
    {WindBlock::OPTION_GLOBAL_PRESERVE_SHAPE, "GLOBAL_PRESERVE_SHAPE"},
    {WindBlock::OPTION_BRANCH_SIMPLE1, "BRANCH_1_SIMPLE"},
    {WindBlock::OPTION_BRANCH_DIRECTIONAL1, "BRANCH_1_DIRECTIONAL"},
    {WindBlock::OPTION_BRANCH_DIRECTIONAL_FROND1, "BRANCH_1_DIRECTIONAL_FROND"},
    {WindBlock::OPTION_BRANCH_TURBULENCE1, "BRANCH_1_TURBULENCE"},
    {WindBlock::OPTION_BRANCH_WHIP1, "BRANCH_1_WHIP"},
    {WindBlock::OPTION_BRANCH_OSCILLATION_COMPLEX1, "BRANCH_1_OSC_COMPLEX"},
    {WindBlock::OPTION_BRANCH_SIMPLE2, "BRANCH_2_SIMPLE"},
    {WindBlock::OPTION_BRANCH_DIRECTIONAL2, "BRANCH_2_DIRECTIONAL"},
    {WindBlock::OPTION_BRANCH_DIRECTIONAL_FROND2, "BRANCH_2_DIRECTIONAL_FROND"},
    {WindBlock::OPTION_BRANCH_TURBULENCE2, "BRANCH_2_TURBULENCE"},
    {WindBlock::OPTION_BRANCH_WHIP2, "BRANCH_2_WHIP"},
    {WindBlock::OPTION_BRANCH_OSCILLATION_COMPLEX2, "BRANCH_2_OSC_COMPLEX"},
    {WindBlock::OPTION_LEAF_RIPPLE_VERTEX_NORMAL1, "LEAF_RIPPLE_VERTEX_NORMAL_1"},
    {WindBlock::OPTION_LEAF_RIPPLE_COMPUTED1, "LEAF_RIPPLE_COMPUTED_1"},
    {WindBlock::OPTION_LEAF_TUMBLE1, "LEAF_TUMBLE_1"},
    {WindBlock::OPTION_LEAF_TWITCH1, "LEAF_TWITCH_1"},
    {WindBlock::OPTION_LEAF_OCCLUSION1, "LEAF_OCCLUSION_1"},
    {WindBlock::OPTION_LEAF_RIPPLE_VERTEX_NORMAL2, "LEAF_RIPPLE_VERTEX_NORMAL_2"},
    {WindBlock::OPTION_LEAF_RIPPLE_COMPUTED2, "LEAF_RIPPLE_COMPUTED_2"},
    {WindBlock::OPTION_LEAF_TUMBLE2, "LEAF_TUMBLE_2"},
    {WindBlock::OPTION_LEAF_TWITCH2, "LEAF_TWITCH_2"},
    {WindBlock::OPTION_LEAF_OCCLUSION2, "LEAF_OCCLUSION_2"},
    {WindBlock::OPTION_FROND_RIPPLE_ONE_SIDED, "FROND_RIPPLE_ONE_SIDED"},
    {WindBlock::OPTION_FROND_RIPPLE_TWO_SIDED, "FROND_RIPPLE_TWO_SIDED"},
    {WindBlock::OPTION_FROND_RIPPLE_ADJUST_LIGHTING, "FROND_RIPPLE_ADJUST_LIGHTING"},
    {WindBlock::OPTION_ROLLING, "ROLLING"},
};
} // namespace

const char* GetWindOptionMacro(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? kNames[nOption].m_pMacro : "";
}

const char* GetWindOptionXmlName(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? WindBlock::OptionName(kNames[nOption].m_eBlockOption) : "";
}

int GetWindOptionBlockIndex(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? kNames[nOption].m_eBlockOption : -1;
}
