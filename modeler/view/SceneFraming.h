#pragma once

#include "ZelBox.h"

#include <vector>

class RenderContext;
class ZelDisplayObject;

// How a display system measures its scene, derives its clipping distances
// and chooses what a framing shows: the box, the right and up vectors the
// projections frame along.
namespace SceneFraming
{
// The clipping settings of a display system.
struct ClipPlanes
{
    float m_fAutoNear = 0.1f;
    float m_fAutoFar = 100.0f;
    bool m_bAutomatic = true;
    float m_fManualNear = 0.1f;
    float m_fManualFar = 100.0f;
    float m_fNearScale = 1.0f;
    float m_fFarScale = 1.0f;

    // Near 0.001 and far 12 times the box's diagonal.
    void FollowBox(const ZelBox& box);
    // The automatic distances scaled, or the manual ones as they are.
    void Apply(RenderContext* const apViews[], int nCount) const;
};

// What a framing hands the projections.
struct Framing
{
    ZelBox m_box;
    float m_afRight[3] = {0.0f, 0.0f, 0.0f};
    float m_afUp[3] = {0.0f, 0.0f, 0.0f};
};

// (-20, -20, -5)-(20, 20, 50).
ZelBox DefaultSceneBounds();
// The union of the scene objects' bounds; the tree model counts with its own
// box and only once it is valid. A flat axis is widened by 0.1 either side;
// nothing valid gives the default box.
ZelBox ComputeSceneBounds(const std::vector<ZelDisplayObject*>& scene, const ZelDisplayObject* pModel);
// The object with the largest sum of extents of its own valid box among
// those that count for bounds; the earlier one on a tie, null when no sum
// is above 0.
ZelDisplayObject* FindReferenceObject(const std::vector<ZelDisplayObject*>& objects);
// Framing on everything: the scene bounds (five times as large about their
// centre when nothing is in the scene) along the reference object's view.
Framing FrameAll(const std::vector<ZelDisplayObject*>& scene, const ZelBox& sceneBounds);
// Framing on the selection: the union of the selected objects' world boxes
// and the model's selected geometry (when given and valid). False, with the
// output untouched, when nothing valid is selected.
bool FrameSelection(const std::vector<ZelDisplayObject*>& scene, const ZelBox* pModelSelection, Framing& framing);
// The 3D-icon values of every context; the icon distance follows the
// automatic far distance.
void ApplyIconValues(int nMode, float fScale, float fAutoFar, RenderContext* const apViews[], int nCount);
} // namespace SceneFraming
