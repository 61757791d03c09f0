/*
 * The orthographic view whose screen axes are world X and Y, so its modelview needs no rotation.
 */
#include "view/gl/XYPlane.h"

#include "ZelMatrix4.h"

std::string CXYPlane::GetName() const
{
    return "xy plane";
}

int CXYPlane::GetType() const
{
    return 1;
}

void CXYPlane::GetAxes(int& nAcross, int& nUp, int& nDepth) const
{
    nAcross = 0;
    nUp = 1;
    nDepth = 2;
}

void CXYPlane::Orient(ZelMatrix4& modelview) const
{
    (void)modelview;
}
