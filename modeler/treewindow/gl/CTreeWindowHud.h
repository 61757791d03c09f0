#pragma once

#include "ZelTexture.h"
#include "gl/ZelTextureText.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dDisplaySystem;
class CTreeModel;
struct LightmapTriangleOwner;
struct TreeWindowPointerState;

// The tree window's heads-up display: timing and notices, the polygon
// statistics, the lightmap layout, the handle hover text, the level-of-detail
// slider, the wind gauges, the safe frame and the one-frame warnings. Drawing
// the slider and the gauges records where they are for the pointer's hit
// tests. With the view's context current.
class CTreeWindowHud
{
public:
    // What a frame's display depends on besides the model and the view.
    struct Frame
    {
        uint32_t m_uiWidth = 1;
        uint32_t m_uiHeight = 1;
        bool m_bOverlay = false;
        bool m_bConservingMemory = false;
        bool m_bWindGusting = false;
        // "Lightmap view": the layout square's share of the view.
        float m_fLightmapView = 0.0f;
        bool m_bSafeFrame = false;
        float m_fSafeFrameWidth = 0.0f;
        float m_fSafeFrameHeight = 0.0f;
    };

    CTreeWindowHud(CTreeModel& model, C3dDisplaySystem& display, TreeWindowPointerState& pointer);
    CTreeWindowHud(const CTreeWindowHud&) = delete;
    CTreeWindowHud& operator=(const CTreeWindowHud&) = delete;

    // The knob textures from the application's data folder (with a trailing "/").
    void LoadDisplayResources(const std::string& strDataFolder);
    void DrawHud(const Frame& frame);

    // The one-frame warnings the next frame shows and then forgets.
    void AddHudMessage(const std::string& strMessage) { m_vHudMessages.push_back(strMessage); }
    std::vector<std::string> GetHudMessages() const { return m_vHudMessages; }
    void ClearHudMessages() { m_vHudMessages.clear(); }

private:
    void DrawStatistics(const Frame& frame);
    void DrawLightmapPreview(const Frame& frame);
    void DrawLodSlider();
    void DrawWindGauges(const Frame& frame);
    static bool IsLightmapOwnerSelected(const LightmapTriangleOwner& owner);

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    TreeWindowPointerState& m_pointer;
    ZelTextureText m_cHudFont;
    ZelTexture m_cStrengthIndicator;
    ZelTexture m_cStrengthIndicatorOutline;
    std::vector<std::string> m_vHudMessages;
};
