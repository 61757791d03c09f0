#pragma once

#include "ZelVector3.h"

// A fitted cutout point.
using SCutoutPoint = ZelVector3;
