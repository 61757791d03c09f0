// The skeleton of a spine node: placement on the parent, the growth-mode
// start, then the hand-drawn or the procedural growth (SpineSkeletonGrowth).

#include "nodes/spine/SpineNode.h"

#include "meshing/ScopedMeshPhase.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "nodes/spine/SpineDrawnSkeleton.h"
#include "nodes/spine/SpineSkeletonGrowth.h"

#include <memory>

// --- skeleton entry --------------------------------------------------------------------------------

void CSpineNode::ComputeSkeleton()
{
    ScopedMeshPhase phase(MeshPhase::kSkeleton);
    Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    // The skeleton writes a new start radius for the growth trimming to scale.
    m_shape.m_bStartRadiusScaled = false;
    if (!m_shape.m_pWeld && RecordValues().Bool(kWeldingEnabled))
        m_shape.m_pWeld = std::make_unique<PlacementContext>();

    if (!PrepareCompute(m_shape.m_pWeld.get(), nullptr))
    {
        ResetSkeleton();
        return;
    }
    m_shape.m_vStartUp = m_matFrame.Column(1);
    m_shape.m_fSpineLength = 0.0f;
    m_shape.m_fLength = 0.0f;
    m_shape.m_fGeometryLength = 0.0f;

    if (m_shape.IsGrowthMode())
    {
        const CNodeTreeModel* pModel = GetTreeModel();
        const int64_t nStep = pModel != nullptr ? static_cast<int64_t>(pModel->GetGrowthStep()) : 0;
        if (nStep < static_cast<int64_t>(m_iPlacementCount) && RecordValues().Float(kGrowthStartSize) <= 0.0f)
        {
            // Not started yet.
            if (m_pGenerator != nullptr)
                m_pGenerator->UpdateClosestNode(this, 0.0f);
            ResetSkeleton();
            return;
        }
        if (m_pGenerator != nullptr)
            m_pGenerator->UpdateClosestNode(this, GetSpineScale());
    }
    if (m_pHandDrawn)
        SpineDrawnSkeleton(*this).Build();
    else
        SpineSkeletonGrowth(*this).Grow();
}
