#pragma once

#include "model/OcclusionQueryRenderer.h"

// The bake's GL work: a framebuffer object (colour and depth, one sample)
// as the target, gluPerspective and gluLookAt cameras, and a pool of
// GL_SAMPLES_PASSED queries made by the first bake and kept.
class GlOcclusionQueryRenderer : public OcclusionQueryRenderer
{
public:
    bool SupportsQueries() override;
    bool Begin(int nSize) override;
    void SetCamera(const AmbientOcclusionSample& sample, const float afTarget[3], FrameView& view) override;
    void BeginLevel() override;
    void PushLocalMatrix(const float afLocal[16]) override;
    void PopLocalMatrix() override;
    void BeginPoints() override;
    void QueryPoints(const float* pPositions, size_t nCount, uint32_t* puiPassed) override;
    void EndPoints() override;
    void End() override;

private:
    unsigned int m_uiFramebuffer = 0;
    unsigned int m_uiColor = 0;
    unsigned int m_uiDepth = 0;
    int m_nPreviousFramebuffer = 0;
    int m_nSize = 0;
};
