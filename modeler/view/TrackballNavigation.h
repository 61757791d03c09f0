#pragma once

#include "view/Navigation.h"

// Pivot navigation without a fixed up axis: orbiting turns the camera about
// its own up and right axes.
class CTrackballNavigation : public CNavigation
{
public:
    explicit CTrackballNavigation(ZelDisplayObject* pCamera);

    CNavigation* Clone(ZelDisplayObject* pCamera) const override;
    int GetType() const override;
    void MouseWheel(const ZelMouseState& state, int16_t nDelta) override;
    void MouseDrag(const ZelMouseState& state, float fDx, float fDy, bool& bRedraw) override;
    // The camera takes the right and up axes and looks at the pivot from
    // twice the box size.
    void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3]) override;
    // Leaves the camera where it is.
    void UpdateView() override;
};
