#pragma once

#include "ZelVector2.h"

// A position in the generation editor's coordinates.
using EditorPoint = ZelVector2;
