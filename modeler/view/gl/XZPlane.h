#pragma once

#include "view/gl/OrthoProjection.h"

// The XZ plane view; it looks along +Y: screen x = world X, screen y = world Z.
class CXZPlane : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;

    std::string GetName() const override;
    int GetType() const override;

protected:
    void GetAxes(int& nAcross, int& nUp, int& nDepth) const override;
    void Orient(ZelMatrix4& modelview) const override;
};
