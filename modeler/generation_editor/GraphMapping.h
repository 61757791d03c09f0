#pragma once

#include "generation/EditorPoint.h"

// Graph coordinates hold x across a level and y along the levels. Portrait
// shows them as they are; landscape turns them a quarter so that levels run
// left to right and x grows downwards.
inline EditorPoint GraphToView(const EditorPoint& point, bool bLandscape)
{
    return bLandscape ? EditorPoint(point.y, -point.x) : point;
}

inline EditorPoint ViewToGraph(const EditorPoint& point, bool bLandscape)
{
    return bLandscape ? EditorPoint(-point.y, point.x) : point;
}

// A graph offset that is "right" and "up" on screen, whatever the orientation.
inline EditorPoint ScreenOffsetToGraph(float fRight, float fUp, bool bLandscape)
{
    return ViewToGraph(EditorPoint(fRight, fUp), bLandscape);
}
