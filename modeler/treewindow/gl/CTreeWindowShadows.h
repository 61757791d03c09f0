#pragma once

#include "ZelBox.h"

#include <cstdint>
#include <functional>
#include <vector>

class C3dDisplaySystem;
class CTreeModel;
class TreeWindowSettings;

// The tree window's depth shadows: the shadow-map sizes offered, the depth
// target and the pass from the light that fills it for the preview shaders
// and the ground shadow. Everything runs on the GUI thread; the GL calls
// with the view's context current.
class CTreeWindowShadows
{
public:
    CTreeWindowShadows(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings);
    CTreeWindowShadows(const CTreeWindowShadows&) = delete;
    CTreeWindowShadows& operator=(const CTreeWindowShadows&) = delete;

    // Offers the shadow-map sizes the driver can take ("Insufficient
    // hardware" and the shadow properties off without framebuffer objects).
    void BuildShadowResolutionOptions(bool bFramebufferObjects, int nMaxRenderbufferSize);
    // The same from the current context's driver.
    void BuildShadowResolutionOptionsFromDriver();
    // With the context current; a size not offered disables depth shadows.
    void CreateShadowFramebuffer();
    // bSequenceRendering: the ground patch only grows, so that every frame
    // of a sequence lies on it.
    void RenderShadowMap(bool bSequenceRendering);
    void DeleteShadowFramebuffer();
    // A shot binds the map it rendered for its own passes.
    void BindShadowMapForShot();

    bool AreDepthShadowsAvailable() const { return m_bDepthShadowsAvailable; }
    int GetShadowResolution() const { return m_nShadowResolution; }
    uint32_t GetShadowDepthTexture() const { return m_uiShadowDepthTexture; }
    const ZelBox& GetShadowGroundBounds() const { return m_cShadowGroundBounds; }
    bool IsShadowBufferDirty() const { return m_bShadowBufferDirty; }
    void MarkShadowBufferDirty() { m_bShadowBufferDirty = true; }
    // Answers the status of the bound shadow target in place of the
    // driver's check (a complete target cannot be made to fail on demand);
    // empty restores the driver's.
    void SetShadowTargetCheck(std::function<uint32_t()> fnStatus) { m_fnShadowTargetStatus = std::move(fnStatus); }

private:
    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    const TreeWindowSettings& m_settings;
    uint32_t m_uiShadowFramebuffer = 0;
    uint32_t m_uiShadowDepthTexture = 0;
    int m_nShadowResolution = 1024;
    bool m_bDepthShadowsAvailable = true;
    bool m_bShadowBufferDirty = true;
    std::vector<int> m_vShadowSizes;
    ZelBox m_cShadowGroundBounds;
    std::function<uint32_t()> m_fnShadowTargetStatus;
};
