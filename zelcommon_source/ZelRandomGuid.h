#pragma once

#include "ZelGuid.h"

// A new random (version 4) UUID as a framework identifier: the 32-bit field,
// then the two 16-bit fields, then the 8 bytes, in the UUID's field order and
// in the byte order the identifier is kept in memory. Safe on any thread.
ZelGuid NewRandomGuid();
