/*
 * Provides a predictable generator for node tests: it computes child placements, creates nodes
 * that the model owns, and pushes a length and seeds into them. Its public fields steer the
 * results, and counters and recorded lengths show how it was used. Results depend only on those
 * fields and the seeds passed in, so runs repeat exactly.
 */
#include "StandInGenerator.h"

#include "StandInNode.h"
#include "StandInTreeModel.h"
#include "ZelSysApp.h"

#include <algorithm>

StandInGenerator::StandInGenerator(StandInTreeModel* pModel, const char* pName, int nLevel)
    : m_pModel(pModel), m_nLevel(nLevel)
{
    SetName(pName);
}

StandInGenerator::~StandInGenerator() = default;

ZelGuid StandInGenerator::GetClassId() const
{
    return ZelGuid{{0x6e4e, 1, 1, 1}};
}

const char* StandInGenerator::GetTypeName() const
{
    return "StandInGenerator";
}

CNodeTreeModel* StandInGenerator::GetTreeModel() const
{
    return m_pModel;
}

// Returns true for an abort and false otherwise. The call and its length are recorded even when
// aborting. The replacement rule runs with m_mutex held, so it must not call back into this
// method.
bool StandInGenerator::ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements,
                                         float fLength, CNode* pParent)
{
    (void)pParent;
    ++m_nPlacementCalls;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_vLengths.push_back(fLength);
        if (m_bAbort)
            return true;
        if (m_fnPlace)
        {
            m_fnPlace(uiParentSeedId, placements);
            return false;
        }
    }
    // A local stream per call keeps the angles independent of thread order.
    RandomStream angles(m_uiGenerationSeed + uiParentSeedId);
    for (int k = 0; k < m_nChildren; ++k)
    {
        ChildPlacement placement;
        // Three children start at 0.25, 0.5 and 0.75. A spacing of 0.5 moves the last to 1.25,
        // which only the absolute value clamps to 1.
        placement.m_fRelativeStartPercent = static_cast<float>(k + 1) / static_cast<float>(m_nChildren + 1) + m_fSpacing;
        placement.m_fAbsoluteStartPercent = std::min(std::max(placement.m_fRelativeStartPercent, 0.0f), 1.0f);
        placement.m_fAngleStartPercent = angles.Next();
        placement.m_fSizeScalar = m_fChildSize;
        placement.m_pGenerator = this;
        placements.push_back(placement);
    }
    return false;
}

CNode* StandInGenerator::CreateNode()
{
    if (m_bRefuseNodes)
    {
        ZelPrintf(ZelSysApp::Instance(), "<error>Attempting to create nodes from an invalid generator %s\n",
                  GetName());
        return nullptr;
    }
    return m_pModel->Adopt(std::make_unique<StandInNode>());
}

void StandInGenerator::AddNode(CNode* pNode)
{
#pragma omp critical(stand_in_generator_nodes)
    m_vNodes.push_back(pNode);
}

void StandInGenerator::RemoveNode(CNode* pNode)
{
    m_vNodes.erase(std::remove(m_vNodes.begin(), m_vNodes.end(), pNode), m_vNodes.end());
}

void StandInGenerator::ApplyPropertiesToNode(CNode* pNode, bool bChangedOnly, bool bAll)
{
    (void)bChangedOnly;
    (void)bAll;
    ++m_nApplyCalls;
    const uint32_t uiPathSeed = pNode->GetPathSeed();
    for (int i = 0; i < StandInNode::kSeedCount; ++i)
    {
        // With path seed 10 and seed value 1234, this is 12340 % 9999 = 2341. Seeds the node lacks
        // are skipped.
        if (RandomStream* pSeed = pNode->GetSeed(i))
            *pSeed = RandomStream((uiPathSeed * m_auiSeedValues[i]) % 9999u);
    }
    pNode->SetRecordFloat(StandInNode::kLengthProperty, m_fLengthValue, nullptr);
    pNode->m_rsProperties.SetIndex((uiPathSeed * m_uiGenerationSeed) % 9999u);
    pNode->MarkDirty();
}
