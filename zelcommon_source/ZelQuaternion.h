#pragma once

// A rotation quaternion (x, y, z) vector part, w scalar part.
struct ZelQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// Spherical interpolation of two unit rotations along the shorter arc: a at
// t = 0, b at t = 1; nearly equal rotations blend linearly. The result is
// normalised.
ZelQuaternion Slerp(const ZelQuaternion& a, const ZelQuaternion& b, float t);
