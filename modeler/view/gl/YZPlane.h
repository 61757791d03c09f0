#pragma once

#include "view/gl/OrthoProjection.h"

// The YZ plane view; it looks along -X: screen x = world Y, screen y = world Z.
class CYZPlane : public COrthoProjection
{
public:
    using COrthoProjection::COrthoProjection;

    std::string GetName() const override;
    int GetType() const override;

protected:
    void GetAxes(int& nAcross, int& nUp, int& nDepth) const override;
    void Orient(ZelMatrix4& modelview) const override;
};
