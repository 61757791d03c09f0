/*
 * Passes the view's mouse and draw calls on to a transform manipulator it holds by reference,
 * adapting the arguments on the way. A press or a drag hands over a copy of the mouse state moved
 * to the given pixel, while a hit test passes the pixel on as plain numbers. The manipulator and
 * the settings behind the snap pointers must outlive this object.
 */
#include "view/gl/TransformManipulatorTool.h"

#include "view/TransformTool.h"
#include "view/gl/TransformManipulator.h"

#include "ZelMouseState.h"

namespace
{
// The manipulator reads the pointer from the mouse state; routing hands it
// the viewport position the handles were placed for.
ZelMouseState AtViewportPixel(const ZelMouseState& state, int nX, int nY)
{
    // Works on a copy, so the caller's mouse state keeps its own position.
    ZelMouseState moved = state;
    moved.SetPosition(static_cast<float>(nX), static_cast<float>(nY));
    return moved;
}
} // namespace

CTransformManipulatorTool::CTransformManipulatorTool(CTransformManipulator& manipulator, const Snap& snap)
    : m_manipulator(manipulator), m_snap(snap)
{
}

void CTransformManipulatorTool::Cancel()
{
    m_manipulator.Cancel();
}

bool CTransformManipulatorTool::BeginManipulation(RenderContext& view, ZelMouseState& state, int nX, int nY)
{
    // Without a tool the press is refused before it reaches the manipulator.
    if (!HasTool())
        return false;
    return m_manipulator.BeginManipulation(view, AtViewportPixel(state, nX, nY));
}

bool CTransformManipulatorTool::HasActiveHandle() const
{
    return m_manipulator.GetActiveHandle() != 0;
}

int CTransformManipulatorTool::GetActiveHandle() const
{
    return m_manipulator.GetActiveHandle();
}

void CTransformManipulatorTool::Drag(RenderContext& view, ZelMouseState& state, int nX, int nY, float fDx, float fDy)
{
    CTransformManipulator::SnapSettings snap;
    // Read afresh for each drag step, so a setting changed in mid-drag applies from the next one.
    // All six pointers must be valid.
    snap.m_bTranslate = *m_snap.m_pTranslate;
    snap.m_fTranslateStep = *m_snap.m_pTranslateStep;
    snap.m_bRotate = *m_snap.m_pRotate;
    snap.m_fRotateStep = *m_snap.m_pRotateStep;
    snap.m_bScale = *m_snap.m_pScale;
    snap.m_fScaleStep = *m_snap.m_pScaleStep;
    m_manipulator.Drag(view, AtViewportPixel(state, nX, nY), fDx, fDy, snap);
}

void CTransformManipulatorTool::RebuildHandles(RenderContext& view)
{
    m_manipulator.RebuildHandles(view);
}

bool CTransformManipulatorTool::HasTool() const
{
    return m_manipulator.GetToolFlags() != 0;
}

int CTransformManipulatorTool::HitTest(int nX, int nY)
{
    return m_manipulator.HitTest(static_cast<float>(nX), static_cast<float>(nY), false);
}

void CTransformManipulatorTool::Attach(RenderContext& view, const std::vector<ZelDisplayObject*>& objects)
{
    m_manipulator.Attach(view, objects);
}

void CTransformManipulatorTool::SwitchToRotateTool()
{
    m_manipulator.SetToolFlags(TransformTool::kRotate);
}

void CTransformManipulatorTool::Draw(RenderContext& view, bool bCurrent)
{
    m_manipulator.Draw(view, bCurrent);
}

void CTransformManipulatorTool::DropTargets()
{
    m_manipulator.Detach();
}
