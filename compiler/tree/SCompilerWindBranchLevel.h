#pragma once

#include "Formats/WindRecord.h"

// The wind parameters of one branch level.
using SCompilerWindBranchLevel = WindBlock::SBranchLevel;
