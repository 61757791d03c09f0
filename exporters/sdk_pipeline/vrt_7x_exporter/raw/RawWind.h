#pragma once

#include <pugixml.hpp>

#include "Formats/WindBlock.h"
#include "Formats/WindRecord.h"

const int RAW_WIND_CURVE_POINTS = WindBlock::kCurvePoints;
const int RAW_WIND_OPTION_COUNT = WindBlock::kOptionCount;
const int RAW_WIND_OSCILLATION_CURVES = WindBlock::OSCILLATION_COUNT;

// The wind effect options, in the order of the record (and of the attribute
// names of "EffectOptions").
enum ERawWindOption
{
    RAW_WIND_GLOBAL_WIND,
    RAW_WIND_GLOBAL_PRESERVE_SHAPE,
    RAW_WIND_BRANCH_SIMPLE1,
    RAW_WIND_BRANCH_DIRECTIONAL1,
    RAW_WIND_BRANCH_DIRECTIONAL_FROND1,
    RAW_WIND_BRANCH_TURBULENCE1,
    RAW_WIND_BRANCH_WHIP1,
    RAW_WIND_BRANCH_ROLLING1,
    RAW_WIND_BRANCH_OSCILLATION_COMPLEX1,
    RAW_WIND_BRANCH_SIMPLE2,
    RAW_WIND_BRANCH_DIRECTIONAL2,
    RAW_WIND_BRANCH_DIRECTIONAL_FROND2,
    RAW_WIND_BRANCH_TURBULENCE2,
    RAW_WIND_BRANCH_WHIP2,
    RAW_WIND_BRANCH_ROLLING2,
    RAW_WIND_BRANCH_OSCILLATION_COMPLEX2,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL1,
    RAW_WIND_LEAF_RIPPLE_COMPUTED1,
    RAW_WIND_LEAF_TUMBLE1,
    RAW_WIND_LEAF_TWITCH1,
    RAW_WIND_LEAF_ROLL1,
    RAW_WIND_LEAF_OCCLUSION1,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL2,
    RAW_WIND_LEAF_RIPPLE_COMPUTED2,
    RAW_WIND_LEAF_TUMBLE2,
    RAW_WIND_LEAF_TWITCH2,
    RAW_WIND_LEAF_ROLL2,
    RAW_WIND_LEAF_OCCLUSION2,
    RAW_WIND_FROND_RIPPLE_ONE_SIDED,
    RAW_WIND_FROND_RIPPLE_TWO_SIDED,
    RAW_WIND_FROND_RIPPLE_ADJUST_LIGHTING,
    RAW_WIND_ROLLING
};

// The oscillation curves, in record order.
enum ERawWindOscillation
{
    RAW_OSCILLATION_GLOBAL = WindBlock::OSCILLATION_GLOBAL,
    RAW_OSCILLATION_BRANCH1 = WindBlock::OSCILLATION_BRANCH1,
    RAW_OSCILLATION_BRANCH2 = WindBlock::OSCILLATION_BRANCH2,
    RAW_OSCILLATION_LEAF_RIPPLE1 = WindBlock::OSCILLATION_LEAF_RIPPLE1,
    RAW_OSCILLATION_LEAF_TUMBLE1 = WindBlock::OSCILLATION_LEAF_TUMBLE1,
    RAW_OSCILLATION_LEAF_TWITCH1 = WindBlock::OSCILLATION_LEAF_TWITCH1,
    RAW_OSCILLATION_LEAF_RIPPLE2 = WindBlock::OSCILLATION_LEAF_RIPPLE2,
    RAW_OSCILLATION_LEAF_TUMBLE2 = WindBlock::OSCILLATION_LEAF_TUMBLE2,
    RAW_OSCILLATION_LEAF_TWITCH2 = WindBlock::OSCILLATION_LEAF_TWITCH2,
    RAW_OSCILLATION_FROND_RIPPLE = WindBlock::OSCILLATION_FROND_RIPPLE
};

// The tree's wind parameters as the raw file carries them: the wind block's
// one record (32 option bytes and 346 floats).
using SRawWindBranchLevel = WindBlock::SBranchLevel;
using SRawWindLeafGroup = WindBlock::SLeafGroup;
using SRawWind = WindBlock::SRecord;

const int RAW_WIND_FLOAT_COUNT = WindBlock::kRecordFloatCount;

// The attribute name of an option of "EffectOptions"; null outside 0..31.
const char* RawWindOptionName(int nOption);

// Reads the root's "Wind" child into wind; groups that are absent keep
// their values. Never fails.
void ReadRawWind(const pugi::xml_node& root, SRawWind& wind);
