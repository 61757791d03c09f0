#pragma once

#include "ZelMatrix4.h"

#include <cstdint>

class Zel3dCamera;
class ZelDisplayObject;

// The render context of one viewport: what every draw call learns of the
// current view. The projection captures camera frame, matrices and viewport
// after it loaded them; the display system fills the per-frame flags.
// Matrices are column-major with the translation in elements 12-14.
class RenderContext
{
public:
    // The camera that drives the view; null for views without one.
    Zel3dCamera* m_pCamera = nullptr;
    // The camera frame in world space.
    float m_vecPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_vecDirection[3] = {0.0f, -1.0f, 0.0f};
    float m_vecRight[3] = {1.0f, 0.0f, 0.0f};
    float m_vecUp[3] = {0.0f, 0.0f, 1.0f};
    // The modelview loaded; the camera stores its world matrix here first.
    ZelMatrix4 m_matModelview;
    // While a projection applies: the view matrix it loads; after the
    // capture: the inverse of the modelview.
    ZelMatrix4 m_matCameraToWorld;
    ZelMatrix4 m_matProjection;
    double m_adModelview[16] = {};
    double m_adProjection[16] = {};
    // The projection restricted to the pick region while a pick pass runs;
    // the projection otherwise.
    double m_adPickProjection[16] = {};
    // Vertical field of view in degrees (perspective views).
    float m_fFieldOfView = 45.0f;
    float m_fNear = 0.1f;
    float m_fFar = 100.0f;
    // Near and far follow the scene.
    uint8_t m_bAutoClip = 1;
    uint8_t m_bOrthographic = 0;
    // GL viewport x, y, width, height at the capture.
    int32_t m_aiViewport[4] = {0, 0, 0, 0};
    // GL viewport when the label was drawn; clicks on the label test it.
    int32_t m_aiLabelViewport[4] = {0, 0, 0, 0};
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    // The focused viewport.
    uint8_t m_bCurrent = 0;
    float m_fIconScale = 1.0f;
    // Far clip x 0.01 x icon scale.
    float m_fIconDistance = 1.0f;
    // World units per pixel at the world origin.
    float m_fWorldPerPixel = 1.0f;
    // The "General Rendering:3D icons" mode.
    int32_t m_nIconMode = 2;
    // Viewports in the layout: 1, 2 or 4.
    int32_t m_nViewportCount = 1;
    // Drawing order of this viewport in the layout, 0 first.
    int32_t m_nOrderIndex = 0;
    uint8_t m_bPicking = 0;
    uint8_t m_bNavigating = 0;
    ZelDisplayObject* m_pHovered = nullptr;
    // The shadow depth pass draws through this context: the capture keeps
    // the viewport.
    uint8_t m_bDepthPass = 0;
    // The tree model's drawing state the scene helpers (forces) follow,
    // copied per viewport: navigation in low-detail mode hides them; the
    // selection style, the edge outlines and their colour; the object under
    // the mouse.
    uint8_t m_bHideHelpers = 0;
    int32_t m_nSelectionStyle = 1;
    uint8_t m_bShowEdges = 0;
    float m_afEdgeColor[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    const ZelDisplayObject* m_pCurrentObject = nullptr;

    // Fills the context from the matrices and viewport the projection loaded
    // (read back from GL, or the values it loaded: the same numbers): matrix
    // copies, the camera frame, the projection's pixel size and the world
    // size of a pixel. With bPick the pick projection is left as the pick
    // pass set it; a depth pass keeps the viewport.
    // What a camera hands the view before the frame: its world matrix as the
    // modelview, the inverse (the view matrix the projection loads), its
    // field of view, and near and far following the scene.
    void TakeCamera(const ZelMatrix4& world, float fFieldOfView);

    void Capture(const double adModelview[16], const double adProjection[16], const int32_t aiViewport[4],
                 uint32_t uiWidth, uint32_t uiHeight, bool bPick);
};
