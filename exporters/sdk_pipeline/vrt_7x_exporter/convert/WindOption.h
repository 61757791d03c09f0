#pragma once

namespace Verdaxion
{

// The wind features a run-time tree switches on, one option byte each in a
// run-time file; each also names a define of the generated shaders.
enum WindOption
{
    GLOBAL_WIND = 0,
    GLOBAL_PRESERVE_SHAPE,
    BRANCH_SIMPLE_1,
    BRANCH_DIRECTIONAL_1,
    BRANCH_DIRECTIONAL_FROND_1,
    BRANCH_TURBULENCE_1,
    BRANCH_WHIP_1,
    BRANCH_OSC_COMPLEX_1,
    BRANCH_SIMPLE_2,
    BRANCH_DIRECTIONAL_2,
    BRANCH_DIRECTIONAL_FROND_2,
    BRANCH_TURBULENCE_2,
    BRANCH_WHIP_2,
    BRANCH_OSC_COMPLEX_2,
    LEAF_RIPPLE_VERTEX_NORMAL_1,
    LEAF_RIPPLE_COMPUTED_1,
    LEAF_TUMBLE_1,
    LEAF_TWITCH_1,
    LEAF_OCCLUSION_1,
    LEAF_RIPPLE_VERTEX_NORMAL_2,
    LEAF_RIPPLE_COMPUTED_2,
    LEAF_TUMBLE_2,
    LEAF_TWITCH_2,
    LEAF_OCCLUSION_2,
    FROND_RIPPLE_ONE_SIDED,
    FROND_RIPPLE_TWO_SIDED,
    FROND_RIPPLE_ADJUST_LIGHTING,
    ROLLING,                        // define ROLLING_ON_THIS_LOD
    NUM_WIND_OPTIONS
};

// The option's name in shader defines ("GLOBAL_WIND", ..., "ROLLING_ON_THIS_LOD");
// "" for a value outside the table.
const char* GetWindOptionName(int nOption);

} // namespace Verdaxion
