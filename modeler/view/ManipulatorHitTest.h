#pragma once

#include "view/ManipulatorSegments.h"

#include <vector>

// The first stored segment within 5 pixels of (x, y), or the tumble centre
// when the point lies within 70 x size factor + 5 pixels of it; 0 for none.
// The raw id, before the tool's remap. With pDirection the hit segment's
// direction (x1 - x0, y1 - y0) is stored there.
int32_t HitTestSegments(const std::vector<SHandleSegment>& segments, float fX, float fY, float fSizeFactor,
                        float* pDirection);
