#pragma once

#include "ZelVector2.h"

// A vertex of a tree's cutout shape on its billboard image: (u, v) run 0 to
// 1 across the image (v upwards), spread between the drawn image's first
// and third corners c0 and c2. A turned placement turns the image a
// quarter, so u runs along the page's y and v along its x.
ZelVector2 AtlasCutoutVertex(const ZelVector2& c0, const ZelVector2& c2, float fU, float fV, bool bRotated);
