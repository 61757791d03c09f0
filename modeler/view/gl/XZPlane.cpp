/*
 * The orthographic view that puts world Z upright on the screen.
 */
#include "view/gl/XZPlane.h"

#include "ZelMatrix4.h"

std::string CXZPlane::GetName() const
{
    return "xz plane";
}

int CXZPlane::GetType() const
{
    return 2;
}

void CXZPlane::GetAxes(int& nAcross, int& nUp, int& nDepth) const
{
    nAcross = 0;
    nUp = 2;
    nDepth = 1;
}

void CXZPlane::Orient(ZelMatrix4& modelview) const
{
    // World (0, 0, 1) becomes (0, 1, 0).
    modelview.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), -90.0f);
}
