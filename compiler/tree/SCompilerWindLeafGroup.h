#pragma once

#include "Formats/WindRecord.h"

// The wind parameters of one leaf wind group.
using SCompilerWindLeafGroup = WindBlock::SLeafGroup;
