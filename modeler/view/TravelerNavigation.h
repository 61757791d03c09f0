#pragma once

#include "view/Navigation.h"

// First-person navigation: the camera turns, walks level or flies, and the
// pivot rides along at the camera offset's distance in front of it. The
// offset is the one the previous scheme (or the file) left; this scheme never
// changes it.
class CTravelerNavigation : public CNavigation
{
public:
    explicit CTravelerNavigation(ZelDisplayObject* pCamera);

    CNavigation* Clone(ZelDisplayObject* pCamera) const override;
    int GetType() const override;
    // Pitches the camera in place.
    void MouseWheel(const ZelMouseState& state, int16_t nDelta) override;
    // Left walks and turns, left and middle look around, middle slides;
    // Shift flies along the view instead of walking level.
    void MouseDrag(const ZelMouseState& state, float fDx, float fDy, bool& bRedraw) override;
    // Looks at the pivot from twice the box size, off the right and up axes
    // (a view straight down is tilted slightly), then levels the view.
    void FrameBox(const ZelBox& box, const float afRight[3], const float afUp[3]) override;
    // Levels the view in place, resets the speed scales and brings the pivot
    // along.
    void UpdateView() override;
};
