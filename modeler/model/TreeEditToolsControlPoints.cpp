// The tree model's list of control points: listing and unlisting them, and
// growing and shrinking the control-point selection at the per-frame update.

#include "model/TreeEditTools.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "forces/CControlPoint.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"

#include <algorithm>
#include <set>

namespace
{
ZelDisplaySystem* ActiveDisplaySystem(HostViewState& host)
{
    return host.GetActiveDisplaySystem();
}

bool IsPresentAndSelected(const CControlPoint* pPoint)
{
    return pPoint != nullptr && pPoint->IsSelected();
}
} // namespace

void TreeEditTools::AddControlPoint(CControlPoint* pPoint)
{
    ZelDisplaySystem* pDisplay = ActiveDisplaySystem(m_model.GetHostServices());
    if (pPoint == nullptr || pDisplay == nullptr)
        return;
    // A point listed by another model leaves that list first, so that no
    // list keeps a point it no longer hears about.
    if (pPoint->GetListingModel() != nullptr && pPoint->GetListingModel() != &m_model.GetForceModel())
        pPoint->GetListingModel()->ForgetControlPoint(pPoint);
    pPoint->SetListingModel(&m_model.GetForceModel());
    if (std::find(m_vControlPoints.begin(), m_vControlPoints.end(), pPoint) == m_vControlPoints.end())
        m_vControlPoints.push_back(pPoint);
    pDisplay->AddDisplayObject(pPoint);
}

void TreeEditTools::ForgetControlPoint(CControlPoint* pPoint)
{
    auto it = std::find(m_vControlPoints.begin(), m_vControlPoints.end(), pPoint);
    if (it != m_vControlPoints.end())
        m_vControlPoints.erase(it);
    if (pPoint != nullptr && pPoint->GetListingModel() == &m_model.GetForceModel())
        pPoint->SetListingModel(nullptr);
}

void TreeEditTools::RemoveControlPoints(CNode* pNode, bool bAll)
{
    if (m_vControlPoints.empty() || pNode == nullptr)
        return;
    ZelDisplaySystem* pDisplay = ActiveDisplaySystem(m_model.GetHostServices());
    if (bAll)
    {
        if (TreeViewState* pWindow = TreeViewState::Active(m_model.GetHostServices()))
            pWindow->DropManipulatorTargets();
    }
    else
    {
        // A node whose point is being worked on keeps all of them, so that
        // its curve stays whole.
        const bool bAnySelected = std::any_of(m_vControlPoints.begin(), m_vControlPoints.end(),
                                              [pNode](const CControlPoint* pPoint) {
                                                  return pPoint->GetNode() == pNode && pPoint->IsSelected();
                                              });
        if (bAnySelected)
            return;
    }
    std::vector<CControlPoint*> kept;
    kept.reserve(m_vControlPoints.size());
    for (CControlPoint* pPoint : m_vControlPoints)
    {
        if (pPoint->GetNode() != pNode)
        {
            kept.push_back(pPoint);
            continue;
        }
        pPoint->SetListingModel(nullptr);
        if (pDisplay != nullptr)
            pDisplay->RemoveDisplayObject(pPoint);
    }
    m_vControlPoints.swap(kept);
    pNode->GetHandDrawnEditing().ReleaseControlPointObjects();
}

void TreeEditTools::ReleaseEditingReferences()
{
    for (CControlPoint* pPoint : m_vControlPoints)
    {
        if (pPoint->GetListingModel() == &m_model.GetForceModel())
            pPoint->SetListingModel(nullptr);
    }
    m_vControlPoints.clear();
    m_model.GetHover().SetHoverObject(nullptr);
}

void TreeEditTools::GrowControlPointSelection()
{
    // Collected first, so that a point selected here does not grow further
    // in the same step; the set takes each neighbour once.
    std::set<CControlPoint*> grown;
    for (CControlPoint* pPoint : m_vControlPoints)
    {
        if (!pPoint->IsSelected())
            continue;
        for (CControlPoint* pNeighbour : {pPoint->GetPrevious(), pPoint->GetNext()})
        {
            if (pNeighbour != nullptr && !pNeighbour->IsSelected())
                grown.insert(pNeighbour);
        }
    }
    for (CControlPoint* pPoint : grown)
        pPoint->SetSelected(true);
    m_bGrowControlPoints = false;
}

void TreeEditTools::ShrinkControlPointSelection()
{
    std::set<CControlPoint*> shrunk;
    for (CControlPoint* pPoint : m_vControlPoints)
    {
        if (!pPoint->IsSelected())
            continue;
        if (!IsPresentAndSelected(pPoint->GetPrevious()) || !IsPresentAndSelected(pPoint->GetNext()))
            shrunk.insert(pPoint);
    }
    for (CControlPoint* pPoint : shrunk)
        pPoint->SetSelected(false);
    m_bShrinkControlPoints = false;
}

void TreeEditTools::QueueControlPointUpdate(CNode* pNode)
{
    if (pNode == nullptr)
        return;
#pragma omp critical(verdaxion_control_point_queue)
    m_vControlPointQueue.push_back(pNode);
}

void TreeEditTools::RunQueuedControlPointUpdates()
{
    // Taken first: making control points may queue nothing further, but the
    // list must not change under the walk.
    std::vector<CNode*> queued;
    queued.swap(m_vControlPointQueue);
    for (CNode* pNode : queued)
        pNode->GetHandDrawnEditing().CreateControlPointObjects();
}
