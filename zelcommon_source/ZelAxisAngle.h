#pragma once

// A rotation as an axis and an angle in degrees (right-handed).
struct ZelAxisAngle
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;

    ZelAxisAngle() = default;
    ZelAxisAngle(float fX, float fY, float fZ, float fAngle) : x(fX), y(fY), z(fZ), angle(fAngle) {}
};
