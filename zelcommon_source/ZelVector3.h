#pragma once

// Three floats: a point or a direction.
struct ZelVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ZelVector3() = default;
    ZelVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}
};
