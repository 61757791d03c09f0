// What nodes ask of the tree model through CNodeTreeModel beyond the
// compute itself: the growth timeline and the objects a node's push buttons
// select.

#include "model/TreeModel.h"

#include "generation/CGenerator.h"
#include "wind/CFan.h"

GrowthTimeline CTreeModel::GetGrowthTimeline() const
{
    GrowthTimeline timeline;
    timeline.m_bGrowth = m_sTimelineData.m_bGrowth;
    timeline.m_fBranchRate = m_sTimelineData.m_fBranchRate;
    timeline.m_uiCurrentFrame = m_sTimelineData.m_uiCurrentFrame;
    return timeline;
}

ZelSandboxIcon* CTreeModel::GetTreeGeneratorObject() const
{
    return GetTreeGenerator();
}

ZelSandboxIcon* CTreeModel::GetWindFanObject() const
{
    return m_pFan;
}
