/*
 * Translates a wind option number into its shader macro, its XML attribute name or its index in
 * the wind block. The macros come from a table kept here in WindOption order; the other two
 * answers are forwarded to WindBlock, with the XML name looked up through the block index.
 */
#include "wind/WindOption.h"

#include "Formats/WindBlock.h"

// Only the counts are compared, so a new option also needs its kMacros row at the same position as
// in the enum.
static_assert(kWindOptionCount == WindBlock::kShaderOptionCount, "the Modeler's options are the shader options");

namespace
{
// Each option keeps the wind block's attribute name (WindBlock::ShaderOptionBlockIndex).
const char* const kMacros[kWindOptionCount] = {
    "GLOBAL_WIND",
    "GLOBAL_PRESERVE_SHAPE",
    "BRANCH_1_SIMPLE",
    "BRANCH_1_DIRECTIONAL",
    "BRANCH_1_DIRECTIONAL_FROND",
    "BRANCH_1_TURBULENCE",
    "BRANCH_1_WHIP",
    "BRANCH_1_OSC_COMPLEX",
    "BRANCH_2_SIMPLE",
    "BRANCH_2_DIRECTIONAL",
    "BRANCH_2_DIRECTIONAL_FROND",
    "BRANCH_2_TURBULENCE",
    "BRANCH_2_WHIP",
    "BRANCH_2_OSC_COMPLEX",
    "LEAF_RIPPLE_VERTEX_NORMAL_1",
    "LEAF_RIPPLE_COMPUTED_1",
    "LEAF_TUMBLE_1",
    "LEAF_TWITCH_1",
    "LEAF_OCCLUSION_1",
    "LEAF_RIPPLE_VERTEX_NORMAL_2",
    "LEAF_RIPPLE_COMPUTED_2",
    "LEAF_TUMBLE_2",
    "LEAF_TWITCH_2",
    "LEAF_OCCLUSION_2",
    "FROND_RIPPLE_ONE_SIDED",
    "FROND_RIPPLE_TWO_SIDED",
    "FROND_RIPPLE_ADJUST_LIGHTING",
    "ROLLING",
};
} // namespace

const char* GetWindOptionMacro(int nOption)
{
    return (nOption >= 0 && nOption < kWindOptionCount) ? kMacros[nOption] : "";
}

const char* GetWindOptionXmlName(int nOption)
{
    return WindBlock::OptionName(WindBlock::ShaderOptionBlockIndex(nOption));
}

int GetWindOptionBlockIndex(int nOption)
{
    return WindBlock::ShaderOptionBlockIndex(nOption);
}
