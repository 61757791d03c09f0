/*
 * Answers visibility queries by comparing each point's height with a threshold, and counts the
 * calls it receives so a test can check how it was driven. Constructing an instance installs it as
 * the renderer and destroying it uninstalls it, so it has to stay alive while anything queries it.
 * Occluders are counted but have no effect on the answers.
 */
#pragma once

#include "model/AmbientOcclusionSample.h"
#include "model/FrameView.h"
#include "model/OcclusionQueryRenderer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Visibility on the CPU: a point passes unless it lies below the shadow
// height (a stand-in for geometry covering it).
class CpuOcclusionRenderer : public OcclusionQueryRenderer
{
public:
    CpuOcclusionRenderer() { Install(this); }
    ~CpuOcclusionRenderer() override { Install(nullptr); }

    bool SupportsQueries() override { return m_bQueries; }
    bool Begin(int nSize) override
    {
        m_nSize = nSize;
        ++m_nBegun;
        return true;
    }
    void SetCamera(const AmbientOcclusionSample& sample, const float afTarget[3], FrameView& view) override
    {
        (void)afTarget;
        for (int k = 0; k < 3; ++k)
            view.m_afCameraPosition[k] = sample.m_afPosition[k];
        ++m_nCameras;
    }
    void BeginLevel() override {}
    void PushLocalMatrix(const float*) override { ++m_nOccluders; }
    void PopLocalMatrix() override {}
    void BeginPoints() override {}
    void QueryPoints(const float* pPositions, size_t nCount, uint32_t* puiPassed) override
    {
        m_vBatches.push_back(nCount);
        // Positions are packed xyz triples, so 3 * i + 2 picks point i's z. At the default height,
        // z = -2 gives 0 and z = -1 gives 4.
        for (size_t i = 0; i < nCount; ++i)
            puiPassed[i] = pPositions[3 * i + 2] < m_fShadowHeight ? 0u : 4u;
    }
    void EndPoints() override {}
    void End() override { ++m_nEnded; }

    bool m_bQueries = true;
    float m_fShadowHeight = -1.0f;
    int m_nSize = 0;
    int m_nBegun = 0;
    int m_nEnded = 0;
    int m_nCameras = 0;
    int m_nOccluders = 0; // mesh forces drawn
    std::vector<size_t> m_vBatches;
};
