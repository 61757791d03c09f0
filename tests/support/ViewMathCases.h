#pragma once

// A table of views and points for comparing view math with the GL utility
// library: ordinary, oblique, off-centre and nearly degenerate views,
// perspective and orthographic, with points in front, beside and behind.

#include "ZelViewMath.h"

#include <string>
#include <vector>

struct ViewMathCase
{
    std::string m_strName;
    double m_adEye[3];
    double m_adCenter[3];
    double m_adUp[3];
    // A field of view of 0 makes an orthographic view of half height
    // m_dOrthoHalf.
    double m_dFovY;
    double m_dAspect;
    double m_dNear;
    double m_dFar;
    double m_dOrthoHalf;
    int m_aiViewport[4];
    double m_adPoint[3];

    void Matrices(double adModelview[16], double adProjection[16]) const
    {
        ZelViewMath::LookAt(m_adEye, m_adCenter, m_adUp, adModelview);
        if (m_dFovY > 0.0)
            ZelViewMath::Perspective(m_dFovY, m_dAspect, m_dNear, m_dFar, adProjection);
        else
            ZelViewMath::Ortho(-m_dOrthoHalf * m_dAspect, m_dOrthoHalf * m_dAspect, -m_dOrthoHalf, m_dOrthoHalf,
                               m_dNear, m_dFar, adProjection);
    }
};

inline std::vector<ViewMathCase> ViewMathCases()
{
    return {
        {"front", {0, -10, 2}, {0, 0, 2}, {0, 0, 1}, 45, 4.0 / 3.0, 0.1, 100, 0, {0, 0, 800, 600}, {1, 2, 3}},
        {"oblique", {7.5, -3.25, 4.125}, {0.5, 1.5, 0.75}, {0, 0, 1}, 30, 1.7, 0.05, 500, 0, {10, 20, 640, 377},
         {-2.5, 3.75, 1.125}},
        {"tilted up", {1, 2, 3}, {-4, 5, -6}, {0.3, 0.9, 0.1}, 60, 0.5, 1, 10, 0, {0, 0, 256, 512},
         {-1.5, 3.5, -2.25}},
        {"looking down", {0, 0.001, 50}, {0, 0, 0}, {0, 1, 0}, 20, 1, 1, 1000, 0, {-5, -7, 1024, 1024},
         {3, -4, 0.5}},
        {"wide and far", {123.25, -456.5, 78.75}, {0, 0, 0}, {0, 0, 1}, 120, 2.35, 0.001, 100000, 0,
         {0, 0, 1920, 817}, {1000, 2000, -300}},
        {"behind the camera", {0, -10, 0}, {0, 0, 0}, {0, 0, 1}, 45, 1, 0.1, 100, 0, {0, 0, 300, 300},
         {0.5, -20, 0.25}},
        {"ortho", {3, -8, 5}, {3, 0, 0.5}, {0, 0, 1}, 0, 1.25, -50, 50, 7.5, {4, 8, 500, 400}, {-1, 2, 6}},
        {"ortho thin", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 0, 3, 0.5, 20.5, 0.125, {0, 0, 90, 30},
         {0.05, -0.1, 4}},
    };
}
