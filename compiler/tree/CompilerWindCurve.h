#pragma once

#include "Formats/WindBlock.h"

// A wind curve of the compiler's wind records: ten samples.
constexpr int kCompilerWindCurvePoints = WindBlock::kCurvePoints;
