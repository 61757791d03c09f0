#pragma once

// Broken: the settings hold a type of the billboard step above them.
#include "billboards/Cutout.h"
