#pragma once

#include "view/FrustumCull.h"
#include "view/ViewportLayout.h"
#include "view/gl/FrameInteraction.h"
#include "view/gl/FrameStatesGl.h"
#include "view/gl/SceneTraversal.h"

#include "ZelBox.h"
#include "ZelTexture.h"
#include "gl/ZelTextureText.h"

#include <string>

class C3dDisplaySystem;
class CProjection;
class RenderContext;
class ZelDisplayObject;
class ZelMatrix4;

// Draws the frames of one display system: every viewport of its layout with
// its states, letterbox and background, the scene of each viewport with the
// helpers around the tree, the walk of the scene objects (culled, measured
// for detail, error-checked), the splitters, and the depth-only pass of the
// shadow map. Needs the view's GL context current.
class CFrameRenderer : public SceneTraversal::Frame
{
public:
    // What the picking asked of this frame; the frame consumes the flags.
    struct PickState
    {
        bool m_bPickPending = false;
        bool m_bHoverHandled = false;
        bool m_bClickSelect = false;
        bool m_bDropPick = false;
        int m_nHoverSlot = CViewportLayout::PT_UPPER_RIGHT;
    };

    explicit CFrameRenderer(C3dDisplaySystem& display);
    ~CFrameRenderer() override;
    CFrameRenderer(const CFrameRenderer&) = delete;
    CFrameRenderer& operator=(const CFrameRenderer&) = delete;

    void Render();
    // The scene depth-only from the upper-right slot into an n x n viewport,
    // through the projection and modelview matrices loaded by the caller.
    void RenderDepthPass(int nSize);
    // With the context current: the driver's separate specular colour, the
    // label text and the figure picture.
    void LoadDisplayResources();
    void ReleaseGLResources();

    // Null restores the interaction that adds nothing.
    void SetInteraction(FrameInteraction* pInteraction);
    PickState& GetPickState() { return m_pick; }
    // Loaded at the next frame; an empty path drops the image.
    void SetBackgroundFile(const std::string& strPath);
    const ZelTexture& GetBackgroundTexture() const { return m_cBackgroundTexture; }
    const ZelTexture& GetFigureTexture() const { return m_cFigureTexture; }
    // The box the ground shadow lies under.
    void SetGroundBounds(const ZelBox& box) { m_cGroundBounds = box; }
    // Top edge of the first viewport of the last frame.
    int GetTopEdge() const { return m_nTopEdge; }

    // --- SceneTraversal::Frame ------------------------------------------------
    bool IsCulled(ZelDisplayObject& object, bool bInsideModel) override;
    bool IsOutsidePick(ZelDisplayObject& object, bool bInsideModel) override;
    bool IsViewingCamera(const ZelDisplayObject& object) const override;
    bool IsShown(const ZelDisplayObject& object) const override;
    int GetDetail(ZelDisplayObject& object) override;
    void PushObject(ZelDisplayObject& object, bool bInsideModel) override;
    void PopObject() override;
    void DrawSelectionBounds(ZelDisplayObject& object, int nDetail, bool bCulled) override;
    void TestPick(ZelDisplayObject& object) override;
    void AfterObject(ZelDisplayObject& object) override;

private:
    void RenderLayout();
    void RenderViewport(const CViewportLayout::Viewport& viewport, int nOrder, int nCount);
    void RenderScene(int nSlot);
    void TraverseScene(int nSlot, RenderContext& view, bool bSkipModel);
    void UpdateWorldMatrices(ZelDisplayObject& object, const ZelMatrix4& parent, int& nSelected);
    void UpdateAllWorldMatrices(bool bIncludeModel);
    void UpdateBackgroundImage();
    void DrawBackgroundImage(int nSlot);
    void DrawGroundShadow(const RenderContext& view);
    void DrawHeightIndicator(int nSlot, const RenderContext& view);
    void DrawWindMarker();
    // Registers 65 (where the fog starts and thickens) and 66 (its colour).
    void WriteFogRegisters(const RenderContext& view);
    void BindWindNoise();
    bool ShouldDrawWindObject() const;
    bool IsRenderModeWithoutHelpers() const;
    // The object's box where it is drawn: centre and radius for culling and
    // the projected size.
    void Measure(ZelDisplayObject& object, bool bInsideModel);
    float ComputeScreenSize(const float afCentre[3], float fRadius) const;
    bool PickRuns() const { return m_pick.m_bPickPending || m_pick.m_bHoverHandled; }

    C3dDisplaySystem& m_display;
    FrameStatesGl::ResetLists m_lists;
    FrameInteraction m_noInteraction;
    FrameInteraction* m_pInteraction = &m_noInteraction;
    PickState m_pick;
    ZelTexture m_cFigureTexture;
    ZelTexture m_cBackgroundTexture;
    std::string m_strBackgroundFile;
    ZelTextureText m_cText;
    ZelBox m_cGroundBounds;
    CFrustumCull m_cViewCull;
    CFrustumCull m_cPickCull;
    int m_nTopEdge = 0;
    // The viewport being drawn.
    int m_nSlot = CViewportLayout::PT_UPPER_RIGHT;
    RenderContext* m_pView = nullptr;
    bool m_bDepthPass = false;
    // The last measured object.
    const ZelDisplayObject* m_pMeasured = nullptr;
    float m_afCentre[3] = {0.0f, 0.0f, 0.0f};
    float m_fRadius = 0.0f;
    bool m_bCulled = false;
};
