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
    timeline.m_fLeafRate = m_sTimelineData.m_fLeafRate;
    timeline.m_bSeason = m_sTimelineData.m_bSeason;
    timeline.m_fGrowthValue = m_sTimelineData.m_fLeafRateGUI / 10.0f;
    if (m_sTimelineData.m_uiEndFrame > 0)
        timeline.m_fSeasonPosition = static_cast<float>(m_sTimelineData.m_uiCurrentFrame) /
                                     static_cast<float>(m_sTimelineData.m_uiEndFrame);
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
