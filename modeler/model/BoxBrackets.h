#pragma once

#include "ZelBox.h"
#include "ZelRgba.h"
#include "ZelVector3.h"

#include <vector>

// The corner brackets drawn around a box ("Box" selection style, the
// degraded display): at each of the 8 corners three segments pointing
// inwards along the axes, each 10% of the box's extent on its axis.
namespace BoxBrackets
{
// Appends the segments' end points as pairs (48 points); nothing for an
// empty or invalid box (unset bounds, NaN, minimum above maximum).
void Build(const ZelBox& box, std::vector<ZelVector3>& points);
} // namespace BoxBrackets

// The brackets of the box as one line list in the colour and line width,
// through the installed overlay renderer.
void DrawBoxBrackets(const ZelBox& box, const ZelRgba& color, float fLineWidth);
