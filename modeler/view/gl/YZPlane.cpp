/*
 * The orthographic view with world Y across and Z up.
 */
#include "view/gl/YZPlane.h"

#include "ZelMatrix4.h"

std::string CYZPlane::GetName() const
{
    return "yz plane";
}

int CYZPlane::GetType() const
{
    return 3;
}

void CYZPlane::GetAxes(int& nAcross, int& nUp, int& nDepth) const
{
    nAcross = 1;
    nUp = 2;
    nDepth = 0;
}

void CYZPlane::Orient(ZelMatrix4& modelview) const
{
    modelview.RotateAxis(ZelVector3(1.0f, 0.0f, 0.0f), -90.0f);
    // Acts on a point first: world Y becomes screen X.
    modelview.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), -90.0f);
}
