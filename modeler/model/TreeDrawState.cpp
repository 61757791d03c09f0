// The tree model's draw-state setters.
#include "model/TreeModel.h"

#include "ZelSysApp.h"

void CTreeModel::SetDrawFlags(uint32_t uiFlags)
{
    m_uiDrawFlags = uiFlags;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RequestViewUpdate();
        pApp->UpdateMainWindowState();
    }
}

void CTreeModel::SetRenderMode(int nMode)
{
    if (nMode != m_nRenderMode)
        m_nPreviousRenderMode = m_nRenderMode;
    m_nRenderMode = nMode;
    m_bSelectionBatchesDirty = true;
    m_overlays.MarkGuidesDirty();
    if (nMode == kLightmapRenderMode)
        m_bakeTools.EnsureLightmapUVs(false);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}
