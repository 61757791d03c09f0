#pragma once

#include "view/gl/OrthoProjection.h"

// The XY plane view; it looks along -Z: screen x = world X, screen y = world Y.
class CXYPlane : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;

    std::string GetName() const override;
    int GetType() const override;

protected:
    void GetAxes(int& nAcross, int& nUp, int& nDepth) const override;
    void Orient(ZelMatrix4& modelview) const override;
};
