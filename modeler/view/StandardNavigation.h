#pragma once

#include "view/Navigation.h"

// Turntable navigation: the camera orbits the pivot about world Z and the
// camera's right axis, pans the pivot and zooms toward it; Z stays up.
class CStandardNavigation : public CNavigation
{
public:
    explicit CStandardNavigation(ZelDisplayObject* pCamera);

    CNavigation* Clone(ZelDisplayObject* pCamera) const override;
    int GetType() const override;
    void MouseWheel(const ZelMouseState& state, int16_t nDelta) override;
    void MouseDrag(const ZelMouseState& state, float fDx, float fDy, bool& bRedraw) override;
    // Keeps the camera's orientation (a camera that was never turned gets a
    // view along (1, 1, 0)) at twice the box size from the pivot.
    void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3]) override;
    // Aims the camera at the pivot from where it stands, without roll.
    void UpdateView() override;
};
