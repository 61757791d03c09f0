#pragma once

#include "model/AssetDropRecord.h"
#include "view/PickResolver.h"
#include "view/ScreenSpaceDrag.h"
#include "view/StrokeCapture.h"
#include "view/TreeStrokeModel.h"
#include "view/gl/FrameInteraction.h"
#include "view/gl/NodeManipulator.h"

#include <cstdint>
#include <vector>

class C3dDisplaySystem;
class CFrustumCull;
class RenderContext;
class ViewTransformTool;
class ZelDisplayObject;

// The picking of a display system's frames and what a pick does: the
// depth pick over the drawn objects, the colour-ID pick of the tree's nodes
// (each node drawn in its index as a colour), the choice between them, the
// selection, hover and pick point that follow, the start of a screen-space
// drag and the hand-over of a dropped asset; and the manipulators drawn over
// each viewport.
class CViewPicking : public FrameInteraction, private PickResolverHost
{
public:
    explicit CViewPicking(C3dDisplaySystem& display);
    ~CViewPicking() override;
    CViewPicking(const CViewPicking&) = delete;
    CViewPicking& operator=(const CViewPicking&) = delete;

    CNodeManipulator& GetNodeManipulator() { return m_nodeManipulator; }
    CScreenSpaceDrag& GetScreenDrag() { return m_screenDrag; }
    // The hand-drawn stroke started by a pick while the space bar is held.
    CStrokeCapture& GetStroke() { return m_stroke; }
    PickResolver& GetResolver() { return m_resolver; }
    const PickResolver& GetResolver() const { return m_resolver; }
    // Null: no transform manipulator.
    void SetTransformTool(ViewTransformTool* pTool) { m_pTransformTool = pTool; }
    ViewTransformTool* GetTransformTool() const { return m_pTransformTool; }

    // Each hover move picks in the next frame.
    void SetHoverTracking(bool bTracking) { m_bHoverTracking = bTracking; }
    bool IsHoverTracking() const { return m_bHoverTracking; }
    // The asset dropped at the pointer goes to the object picked there in
    // the next frame.
    void SetDroppedAsset(const AssetDropRecord& record) { m_droppedAsset = record; }
    const AssetDropRecord& GetDroppedAsset() const { return m_droppedAsset; }
    ZelDisplayObject* GetColorPickedNode() const { return m_pColorPickedNode; }
    float GetColorPickedDepth() const { return m_fColorPickedDepth; }
    // The object is being deleted.
    void Forget(const ZelDisplayObject* pObject);

    // The object under the pointer becomes the screen-space drag's object,
    // with the model's other selected forces and control points.
    void StartScreenDrag(ZelDisplayObject* pObject);

    // The nodes that may be under the pointer, in drawing order: drawable
    // nodes whose bounding sphere meets the pick volume, and what lies below
    // them unless hidden.
    void CollectPickNodes(std::vector<ZelDisplayObject*>& list, ZelDisplayObject& object, const CFrustumCull* pCull);
    // The object drawn in the colour of its index (0x00BBGGRR).
    void DrawForColorPick(ZelDisplayObject& object, uint32_t uiIndex, RenderContext& view);

    // --- FrameInteraction --------------------------------------------------------
    void BeginViewportPick(RenderContext& context, bool bCurrent) override;
    bool PickByColor(RenderContext& context) override;
    void ResolveViewportPick(RenderContext& context) override;
    void DrawManipulators(RenderContext& context, bool bCurrent) override;

private:
    // --- PickResolverHost ----------------------------------------------------------
    PickKind GetPickKind(ZelDisplayObject& object) override;
    void SetActiveNode(ZelDisplayObject& object) override;
    void Select(ZelDisplayObject& object, SelectRule eRule) override;
    void SwitchToRotateTool() override;
    bool UnprojectPointer(float fDepth, float afPoint[3]) override;
    void GetTranslation(ZelDisplayObject& object, float afPoint[3]) override;

    PickResolver::Click ReadClick() const;
    // With the space bar held: the hovered node takes the pick and a stroke
    // starts on it while the left button is down.
    void ResolveHandDrawing(const PickResolver::Candidates& candidates, bool bHover);

    C3dDisplaySystem& m_display;
    CNodeManipulator m_nodeManipulator;
    CScreenSpaceDrag m_screenDrag;
    TreeStrokeModel m_strokeModel;
    CStrokeCapture m_stroke{m_strokeModel};
    PickResolver m_resolver;
    ViewTransformTool* m_pTransformTool = nullptr;
    bool m_bHoverTracking = false;
    AssetDropRecord m_droppedAsset;
    ZelDisplayObject* m_pColorPickedNode = nullptr;
    float m_fColorPickedDepth = 1.0f;
    int m_aiPickPixel[2] = {0, 0};
    // The viewport being drawn runs the pick.
    bool m_bPickInViewport = false;
    std::vector<ZelDisplayObject*> m_vPickList;
};
