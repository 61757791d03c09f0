#pragma once

#include <pugixml.hpp>

#include "Formats/WindBlock.h"
#include "Formats/WindRecord.h"

const int RAW_WIND_CURVE_POINTS = WindBlock::kCurvePoints;
const int RAW_WIND_OPTION_COUNT = WindBlock::kOptionCount;
const int RAW_WIND_OSCILLATION_CURVES = WindBlock::OSCILLATION_COUNT;

// The options and the oscillation curves are numbered as in the wind block
// (WindBlock::EOption, WindBlock::EOscillation).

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
