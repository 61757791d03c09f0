#pragma once

#include "view/gl/ViewTransformTool.h"

class CTransformManipulator;

// Hands the display system's mouse routing to its transform manipulator:
// pointer positions arrive in viewport pixels, snapping is read from the
// display's settings at each step.
class CTransformManipulatorTool : public ViewTransformTool
{
public:
    struct Snap
    {
        const bool* m_pTranslate;
        const float* m_pTranslateStep;
        const bool* m_pRotate;
        const float* m_pRotateStep;
        const bool* m_pScale;
        const float* m_pScaleStep;
    };

    CTransformManipulatorTool(CTransformManipulator& manipulator, const Snap& snap);

    void Cancel() override;
    bool BeginManipulation(RenderContext& view, ZelMouseState& state, int nX, int nY) override;
    bool HasActiveHandle() const override;
    int GetActiveHandle() const override;
    void Drag(RenderContext& view, ZelMouseState& state, int nX, int nY, float fDx, float fDy) override;
    void RebuildHandles(RenderContext& view) override;
    bool HasTool() const override;
    int HitTest(int nX, int nY) override;
    void Attach(RenderContext& view, const std::vector<ZelDisplayObject*>& objects) override;
    void SwitchToRotateTool() override;
    void Draw(RenderContext& view, bool bCurrent) override;
    void DropTargets() override;

private:
    CTransformManipulator& m_manipulator;
    Snap m_snap;
};
