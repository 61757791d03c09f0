#pragma once

// A rotation quaternion (x, y, z) vector part, w scalar part.
struct ZelQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};
