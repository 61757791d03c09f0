#pragma once

#include "treewindow/TreeWindowShotRules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C3dDisplaySystem;
class CTreeModel;

// The GL side of one shot: an off-screen target of the plan's size, the
// edge-streak pass behind the scene, the jittered samples added up in an
// accumulation buffer, the covered alpha, and the pixels read back. What
// the shot draws with is set by the caller (CShotStateGuard).
class CShotRenderer
{
public:
    struct Steps
    {
        // With the shot's target current, before anything is drawn: the
        // shadow map, the view at the shot's size, the selection hidden,
        // the light.
        std::function<void()> fnPrepare;
        // After each drawn sample (1 up to the samples drawn).
        std::function<void(int)> fnProgress;
    };

    CShotRenderer(CTreeModel& model, C3dDisplaySystem& display);

    // The pixels as B, G, R, A bytes, bottom row first; false with the
    // reason when no target could be had (nothing was drawn).
    bool Render(const TreeWindowShotRules::ShotPlan& plan, const Steps& steps, std::vector<uint8_t>& vPixels,
                std::string& strError);
    // The edge-streaked image (BGRA) as a texture; the pixels are changed.
    static uint32_t CreateStreakTexture(uint8_t* pBgra, int nWidth, int nHeight);

private:
    // One draw of the scene into the bound target.
    void DrawScene();

    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
};
