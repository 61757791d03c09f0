#pragma once

// One free place on a level while generators are dragged, in graph units.
struct DropSlot
{
    enum Kind
    {
        kAfterLast = 0,
        kBetween = 1,
        kBeforeFirst = 2
    };

    float fMinX = 0.0f;
    float fMinY = 0.0f;
    float fMaxX = 0.0f;
    float fMaxY = 0.0f;
    int nKind = kBetween;
    // Position in the level's order at which a dropped generator goes.
    int nIndex = 0;
};
