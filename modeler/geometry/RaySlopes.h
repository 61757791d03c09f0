#pragma once

// A ray prepared for the ray-slopes box test: origin, direction, inverse
// direction, its sign class and, for every ordered pair of axes (a, b), the
// slope d_b / d_a of the ray's projection and its intercept o_b - slope * o_a.
// Made by MakeRaySlopes, read by IntersectRaySlopes.
struct RaySlopes
{
    // Sign classes, M negative, O zero, P positive for x, y, z. A zero
    // direction falls into OOP.
    enum Class
    {
        MMM, MMP, MPM, MPP, PMM, PMP, PPM, PPP,
        POO, MOO, OPO, OMO, OOP, OOM,
        OMM, OMP, OPM, OPP, MOM, MOP, POM, POP, MMO, MPO, PMO, PPO,
        kClassCount
    };

    // Axis pairs (a, b) of the slope and intercept arrays, in this order.
    enum Pair
    {
        XY, // y per x (jbyi), intercept c_xy
        XZ, // z per x (kbyi), c_xz
        YX, // x per y (ibyj), c_yx
        YZ, // z per y (kbyj), c_yz
        ZX, // x per z (ibyk), c_zx
        ZY, // y per z (jbyk), c_zy
        kPairCount
    };

    float m_afOrigin[3];
    float m_afDirection[3];
    float m_afInverse[3];
    int m_nClass;
    float m_afSlope[kPairCount];
    float m_afIntercept[kPairCount];
};
