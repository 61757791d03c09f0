#pragma once

// A fitted cutout point.
struct SCutoutPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
