#pragma once

// True when the closed segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) share
// at least one point: each segment's ends lie strictly on opposite sides of
// the other's line, or an end of one lies on the other segment (touching ends
// and collinear overlap count).
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
