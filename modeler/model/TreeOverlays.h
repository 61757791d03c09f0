#pragma once

#include "ZelRgba.h"
#include "model/HoverOutline.h"
#include "node/NodeDrawBuffers.h"

#include <vector>

class CNode;
class CTreeModel;
class ZelImmediateModeBuffer;
struct FrameView;

// What the tree model draws over its render batches: the selection highlight
// in the selection style, the hover outline, the node guides (full and, while
// navigating in low-detail mode, simplified) and the billboard transition
// plane. The model makes one and hands it out (CTreeModel::GetOverlays); it
// reads the drawing state through the model's public face and keeps the
// overlays' own geometry.
//
// Threads: the GUI thread.
class TreeOverlays
{
public:
    explicit TreeOverlays(CTreeModel& model);
    TreeOverlays(const TreeOverlays&) = delete;
    TreeOverlays& operator=(const TreeOverlays&) = delete;

    // The selection in the selection style while highlighting is on (the
    // selected batches rebuilt first when marked).
    void DrawSelectionHighlight();
    // A 4-pixel outline around the hovered node's outline set (see
    // HoverOutline) or the hovered generator's last one.
    void DrawHoverOutline();
    // Each category's first hover buffer with the category's solid program.
    void DrawCategoryBuffers();
    // The node frames of both guide sets (refilled by the root's guide pass
    // when marked) while draw flag 0x40 is set; while the view is navigated
    // in low-detail mode the two low-detail sets with their simplified lines.
    void DrawNodeGuides();
    // The billboard transition plane of the distance preview.
    void DrawBillboardPlane(const FrameView& view);
    // The nodes the hover outline covers, after the last DrawHoverOutline.
    const std::vector<CNode*>& GetHoverNodes() const { return m_vHoverNodes; }
    // The colour of the last hover stencil pass.
    const ZelRgba& GetHoverColor() const { return m_hoverColor; }
    NodeDrawBuffers& GetGuideBuffers(int nSet) { return m_aGuideBuffers[nSet]; }
    NodeDrawBuffers& GetNavigationGuideBuffers(int nSet) { return m_aNavigationGuideBuffers[nSet]; }
    // Both guide kinds are gathered anew at their next draw.
    void MarkGuidesDirty();
    bool AreGuidesDirty() const { return m_bGuidesDirty; }
    bool AreNavigationGuidesDirty() const { return m_bNavigationGuidesDirty; }

private:
    // The colour made current and put into register 60 (overdraw red in mode 6).
    void SetOverlayColor(const ZelRgba& color);
    // The buffer with the solid program of the category when shaders are in use.
    void DrawWithSolidProgram(int nCategory, ZelImmediateModeBuffer& buffer, int nPrimitive);

    CTreeModel& m_model;
    HoverOutline m_hoverOutline;
    std::vector<CNode*> m_vHoverNodes;
    ZelRgba m_hoverColor;
    NodeDrawBuffers m_aGuideBuffers[2];
    // The simplified lines shown while navigating in low-detail mode.
    NodeDrawBuffers m_aNavigationGuideBuffers[2];
    bool m_bGuidesDirty = false;
    bool m_bNavigationGuidesDirty = false;
};
