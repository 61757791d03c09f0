#pragma once

// The view transformations of OpenGL's utility library in double precision,
// without a GL context: the matrices are built as values (column-major, the
// translation in elements 12-14) and a GL caller only loads or multiplies
// them, so view logic runs and is tested without a display. Each result
// equals what the utility library computes for the same arguments.
class ZelViewMath
{
public:
    // The window coordinates of an object point (x, y in pixels from the
    // viewport's lower left corner, z the depth in 0..1). False, with the
    // output untouched, when the point maps to w = 0.
    static bool Project(const double adObject[3], const double adModelview[16], const double adProjection[16],
                        const int aiViewport[4], double adWindow[3]);
    // The object point of window coordinates. False, with the output
    // untouched, when projection x modelview is singular or the point maps
    // to w = 0.
    static bool UnProject(const double adWindow[3], const double adModelview[16], const double adProjection[16],
                          const int aiViewport[4], double adObject[3]);
    // The matrix that restricts drawing to a width x height pick region
    // centred on (x, y); the identity when the region has no area.
    static void PickMatrix(double dX, double dY, double dWidth, double dHeight, const int aiViewport[4],
                           double adOut[16]);
    // A perspective projection (vertical field of view in degrees); the
    // identity when the depth range, the angle or the aspect is 0.
    static void Perspective(double dFovYDegrees, double dAspect, double dNear, double dFar, double adOut[16]);
    // An orthographic projection; the identity when a range is empty.
    static void Ortho(double dLeft, double dRight, double dBottom, double dTop, double dNear, double dFar,
                      double adOut[16]);
    // The 2D orthographic projection (depth range -1..1).
    static void Ortho2D(double dLeft, double dRight, double dBottom, double dTop, double adOut[16]);
    // The view matrix from an eye point towards a centre with an up vector.
    static void LookAt(const double adEye[3], const double adCenter[3], const double adUp[3], double adOut[16]);

    // out = a x b in column-major order (b applied first); out may alias
    // neither input.
    static void Multiply(const double adA[16], const double adB[16], double adOut[16]);
    static void Identity(double adOut[16]);
};
