// The tree model's side of the wind: whether it runs, the wind anchor and
// trunk length, the shader state the wind object reads, and the reset of
// the generators' wind weights.

#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <cmath>

namespace
{
// The wind time and the simulation's frame values in the preview shaders' bank.
const int kWindTimeRegister = 38;
const int kWindFrameRegister = 41;
} // namespace

bool TreeCompute::IsWindActive() const
{
    return !m_bWindSuspended && m_pFan != nullptr && m_pFan->IsWindEnabled();
}

void TreeCompute::ScaleWindToTree()
{
    ZelVector3 vSum;
    int nCount = 0;
    float fLongest = 0.0f;
    if (m_pRootNode != nullptr)
        m_pRootNode->CollectWindExtents(vSum, nCount, fLongest);
    m_sWind.SetWindAnchor(nCount != 0 ? vSum / static_cast<float>(nCount) : ZelVector3());
    m_sWind.m_fMaxLevel1Length = fLongest != 0.0f ? fLongest : 1.0f;
    m_bWindRescalePending = false;
}

void TreeCompute::ResetGenerators()
{
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->ResetComputedState();
    InvalidateTree();
    m_model.GetHostServices().RequestTreeWindowRefresh();
}

void TreeCompute::UploadWindConstants(bool bFreeze)
{
    HostServices& host = m_model.GetHostServices();
    float t = m_bWindOnTimeline ? m_fTimelineTime : static_cast<float>(host.GetTimeSeconds());
    m_sWind.Update(!bFreeze && IsWindActive(), t, m_sWindConstants.m_sFrame);
    // On the timeline the shaders see the simulation's own clock.
    if (m_bWindOnTimeline)
        t = m_sWind.m_fLastTime;
    m_sWindConstants.m_afTime[0] = t;
    m_sWindConstants.m_afTime[1] = std::cos(t) + 1.0f;
    m_sWindConstants.m_afTime[2] = std::sin(t) + 1.0f;
    m_sWindConstants.m_afTime[3] = m_pFan != nullptr && m_pFan->IsWindEnabled() ? 1.0f : 0.0f;
    // The registers wait for the programs.
    TreeRenderBatches& batches = m_model.GetBatches();
    if (batches.GetPreviewShaders().Get(PreviewShaders::kBranchMain) == nullptr)
        return;
    CShaderManager& shaders = batches.GetShaderManager();
    shaders.SetConstantVec4(kWindTimeRegister, m_sWindConstants.m_afTime);
    const float* pValues = m_sWindConstants.m_sFrame.m_afValues;
    for (int i = 0; i < WindFrameValues::kCount; ++i)
        shaders.SetConstantComponent(kWindFrameRegister + i / 4, i % 4, pValues[i]);
}
