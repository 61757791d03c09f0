// The leaf's growth timing along the timeline, and the node edits cleared
// with the resets of the wind and lightmap curves.

#include "nodes/leaf/LeafNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Frames to add for the growth offset: trunc(offset x 5 / k + 0.5) in 64
// bits, saturated so that a tiny k cannot overflow the conversion.
int64_t OffsetFrames(float fOffset, float fRate)
{
    // With offset 1 and rate 4 this is trunc(1.25 + 0.5) = 1 frame; with offset -1 and rate 2 it
    // is trunc(-2.5 + 0.5) = -2 frames.
    const double dFrames = std::trunc(static_cast<double>(fOffset) * 5.0 / fRate + 0.5);
    // The clamp comes before the cast, because converting an out-of-range double to an integer is
    // undefined. NaN would pass through the clamp, so it is caught on its own.
    const double dLimit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (std::isnan(dFrames))
        return 0;
    return static_cast<int64_t>(std::clamp(dFrames, -dLimit, dLimit));
}
} // namespace

// --- growth timing -------------------------------------------------------------------------------

void CLeafNode::OnStartResolved(float fStart)
{
    const CNodeTreeModel* pModel = GetTreeModel();
    const GrowthTimeline timeline = pModel != nullptr ? pModel->GetGrowthTimeline() : GrowthTimeline();
    // ApplyGrowthScale, GrowthOrientationWeight and GetAnatomicalPoint read this flag later
    // instead of asking the timeline again.
    SetLeafFlag(kFlagGrowing, timeline.m_bGrowth);
    if (!timeline.m_bGrowth)
        return;
    CNode* pParent = GetParentNode();
    if (pParent == nullptr)
    {
        m_iPlacementCount = 0;
        return;
    }
    auto recordFloat = [this](int nIndex) {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
    };
    const float fPercent = std::clamp(recordFloat(kGrowthStartPercent), 0.0f, 1.0f);
    const NodePropertyRecord* pSync = Records().GetPropertyRecord(kGrowthSyncWith);
    const int nSync = pSync != nullptr ? pSync->GetOptionIndex() : kSyncParent;

    // Summed in 64 bits: a negative offset larger than the start gives 0,
    // not a frame far in the future.
    int64_t nStart = m_iPlacementCount;
    // The parent's start frame is taken as it stands; the offset and speed below do not apply in
    // this mode.
    if (nSync == kSyncParentStartAndEnd)
    {
        nStart = pParent->m_iPlacementCount;
    }
    else
    {
        if (nSync == kSyncParent)
        {
            nStart = pParent->GetGrowthStartStep(fPercent);
        }
        else if (nSync == kSyncSiblings)
        {
            unsigned uiLow = 0;
            unsigned uiHigh = 0;
            if (pParent->m_pGenerator != nullptr)
                pParent->m_pGenerator->GetCountRange(uiLow, uiHigh);
            // A point between the two counts, rounded by the added half: 10 to 30 at 0.25 gives
            // 15.5, so frame 15. The subtraction is done in doubles because unsigned values would
            // wrap if the high count were below the low one.
            const double dFrame = (static_cast<double>(uiHigh) - static_cast<double>(uiLow)) * fPercent +
                                  static_cast<double>(uiLow) + 0.5;
            nStart = static_cast<int64_t>(dFrame);
        }
        else if (nSync == kSyncInPlace)
        {
            // This mode uses the leaf's own start fraction, not the percentage from the record.
            nStart = pParent->GetGrowthStartStep(fStart);
        }
        // The rate is the divisor in OffsetFrames, so a rate of zero or less adds no offset.
        const float fRate = recordFloat(kGrowthSpeedScale) * timeline.m_fBranchRate;
        if (fRate > 0.0f)
            nStart = std::max<int64_t>(nStart + OffsetFrames(recordFloat(kGrowthOffset), fRate), 0);
    }
    // The parent's answer may also lie outside the range, so the clamp covers all modes before the
    // value is narrowed to 32 bits.
    nStart = std::clamp<int64_t>(nStart, 0, std::numeric_limits<int32_t>::max());
    m_iPlacementCount = static_cast<int32_t>(nStart);

    if (nSync == kSyncInPlace)
    {
        m_fClampedStartPercent = fStart;
    }
    else
    {
        const float fAngle = Edits().GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        m_fClampedStartPercent =
            pParent->MapStartPercent(fStart, fAngle, 1.0f, m_vecPosition, m_matFrame, m_vecGrowthMotion);
    }
    const uint32_t uiStart = static_cast<uint32_t>(m_iPlacementCount);
    // The comparison keeps the unsigned subtraction from wrapping. A leaf starting at frame 40 has
    // grown 15 frames at frame 55 and 0 at frame 30.
    m_uiGrowthFrames = timeline.m_uiCurrentFrame > uiStart ? timeline.m_uiCurrentFrame - uiStart : 0;
}

// --- wind ----------------------------------------------------------------------------------------

void CLeafNode::ResetGeneration()
{
    // The base class knows nothing of the leaf's own record index, so the edit is cleared here
    // before its reset runs.
    Edits().ClearRecordEdit(kWindScalar);
    CNode::ResetGeneration();
}

// --- lightmap ------------------------------------------------------------------------------------

void CLeafNode::ResetLightmapScalar()
{
    Edits().ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}
