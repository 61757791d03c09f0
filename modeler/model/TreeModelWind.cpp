// The tree model's side of the wind: whether it runs, the wind anchor and
// trunk length, the shader state the wind object reads, and the reset of
// the generators' wind weights.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "model/RenderModeFlags.h"
#include "nodes/StartNode.h"
#include "wind/CFan.h"

bool CTreeModel::IsWindActive() const
{
    return !m_bWindSuspended && m_pFan != nullptr && m_pFan->IsWindEnabled();
}

void CTreeModel::ScaleWindToTree()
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

bool CTreeModel::IsShaderPreviewReady() const
{
    return !m_bShadersOff && !m_bShaderLoadFailed && !m_bShadersDirty && (m_uiDrawFlags & RenderModeFlags::kShaderBit) != 0;
}

void CTreeModel::ResetGenerators()
{
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->ResetComputedState();
    InvalidateTree();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestTreeWindowRefresh();
}
