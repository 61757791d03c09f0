// What nodes ask of the tree model through CNodeTreeModel beyond the
// compute itself: the growth timeline and the objects a node's push buttons
// select.

#include "model/TreeModel.h"

#include "generation/CGenerator.h"
#include "wind/CFan.h"

GrowthTimeline CTreeModel::GetGrowthTimeline() const
{
    GrowthTimeline timeline;
    timeline.m_bGrowth = m_compute.GetTimelineData().m_bGrowth;
    timeline.m_fBranchRate = m_compute.GetTimelineData().m_fBranchRate;
    timeline.m_uiCurrentFrame = m_compute.GetTimelineData().m_uiCurrentFrame;
    timeline.m_fLeafRate = m_compute.GetTimelineData().m_fLeafRate;
    timeline.m_bSeason = m_compute.GetTimelineData().m_bSeason;
    // The GUI leaf rate is scaled down by ten: 25 becomes 2.5.
    timeline.m_fGrowthValue = m_compute.GetTimelineData().m_fLeafRateGUI / 10.0f;
    // The check avoids dividing by zero; with an end frame of 0 the season position keeps the
    // value GrowthTimeline starts with. Both frames are cast first because an integer division
    // would drop the fraction: frame 30 of 120 gives 0.25.
    if (m_compute.GetTimelineData().m_uiEndFrame > 0)
        timeline.m_fSeasonPosition = static_cast<float>(m_compute.GetTimelineData().m_uiCurrentFrame) /
                                     static_cast<float>(m_compute.GetTimelineData().m_uiEndFrame);
    return timeline;
}

// Null when no generator has a start node template.
ZelSandboxIcon* CTreeModel::GetTreeGeneratorObject() const
{
    return GetTreeGenerator();
}

ZelSandboxIcon* CTreeModel::GetWindFanObject() const
{
    return m_pFan;
}

// The result is true even if the lists come back empty, so it says nothing about their contents.
bool CTreeModel::GetAssetLists(std::vector<std::pair<std::string, int>>& materials,
                               std::vector<std::pair<std::string, int>>& displacements,
                               std::vector<std::pair<std::string, int>>& meshes) const
{
    m_assets.GetMaterialList(materials);
    m_assets.GetDisplacementList(displacements);
    m_assets.GetMeshList(meshes);
    return true;
}
