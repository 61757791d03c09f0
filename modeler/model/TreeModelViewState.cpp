// The tree model's draw-state setters and its isolation summary.
#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

namespace
{

// Null entries are skipped, and an empty list counts as not isolated.
template <typename T>
bool AnyIsolated(const std::vector<T*>& objects)
{
    for (const T* pObject : objects)
    {
        if (pObject != nullptr && pObject->IsHiddenByParent())
            return true;
    }
    return false;
}
} // namespace

void CTreeModel::SetDrawFlags(uint32_t uiFlags)
{
    // The flags are stored before the dirty marks and the view request, so whatever redraws
    // afterwards reads the new value.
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
    // Setting the current mode again must not overwrite the previous one: going from 1 to 2 and
    // then to 2 again still leaves 1 as the previous mode.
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

// Recomputes the summary from scratch. Node editing looks at the nodes collected from the root,
// otherwise the generators count; forces and collision objects count in both cases. With node
// editing on and no root node, only those last two can set it.
void CTreeModel::UpdateIsolationState()
{
    bool bActive = false;
    if (m_bNodeEditing)
    {
        if (m_pRootNode != nullptr)
        {
            std::vector<ZelDisplayObject*> nodes;
            m_pRootNode->CollectDescendants(nodes, false);
            bActive = AnyIsolated(nodes);
        }
    }
    else
    {
        bActive = AnyIsolated(m_vGenerators);
    }
    m_bIsolationActive = bActive || AnyIsolated(m_vForces) || AnyIsolated(m_vCollisionObjects);
}
