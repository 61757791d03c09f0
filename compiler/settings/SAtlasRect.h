#pragma once

// A texture image inside its atlas page, normalised to the page: the corner
// with the smaller coordinates, the extents as placed (exchanged for a turned
// image) and whether it was placed turned by a quarter turn.
struct SAtlasRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool rotated = false;
};
