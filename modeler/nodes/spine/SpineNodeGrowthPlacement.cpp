// Where and when a spine starts while the tree model animates growth: its
// start step on the timeline, where it sits on a parent that is still
// growing, how far it has grown, and the step at which a child at some
// percent along it starts. Also the bend profile the generation algorithms
// use to favour children where the spine bends.

#include "nodes/spine/SpineNode.h"

#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// "Growth:Timing:Sync with".
const int kSyncParent = 0;
const int kSyncSiblings = 1;
const int kSyncParentStartAndEnd = 2;
const int kSyncInPlace = 3;
// Template order: "Growth:Smoothing", "Growth:Timing:Start %", "Growth:Timing:Offset".
const int kGrowthSmoothingIndex = 198;
const int kGrowthStartPercentIndex = 200;
const int kGrowthOffsetIndex = 202;

// A start step as a node keeps it: never below 0, never beyond int32.
int32_t ClampStep(int64_t nStep)
{
    return static_cast<int32_t>(std::clamp<int64_t>(nStep, 0, std::numeric_limits<int32_t>::max()));
}

const SpinePart* MainPart(const std::vector<SpineLod>& lods)
{
    return lods.empty() ? nullptr : lods[0].m_apParts[0].get();
}

// The angle in degrees between two directions; 0 when either has no length.
float BendAngle(const ZelVector3& a, const ZelVector3& b)
{
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    const float fCosine = Dot(a, b) / fLengths;
    if (fCosine >= 1.0f)
        return 0.0f;
    if (fCosine <= -1.0f)
        return 180.0f;
    return std::acos(fCosine) * 180.0f / 3.14159265358979f;
}
} // namespace

// --- growth placement --------------------------------------------------------------------------------

void CSpineNode::OnStartResolved(float fStart)
{
    m_growth.m_fGrowthRadiusFactor = 1.0f;
    const CNodeTreeModel* pModel = GetTreeModel();
    const bool bGrowth = pModel != nullptr && pModel->GetGrowthTimeline().m_bGrowth;
    m_shape.SetSpineFlag(SpineShape::kFlagGrowthMode, bGrowth);
    if (!bGrowth)
    {
        m_fClampedStartPercent = fStart;
        return;
    }
    const CNode* pParent = GetParentNode();
    if (pParent == nullptr)
    {
        m_iPlacementCount = 0;
        m_growth.m_nGrowthAge = 0;
        return;
    }

    const float fShare = std::clamp(RecordValues().Float(kGrowthStartPercentIndex), 0.0f, 1.0f);
    const int32_t nSync = RecordValues().Option(kGrowthSyncWith);
    // Summed in 64 bits: an offset that moves the start below 0 gives 0, and
    // nothing wraps.
    int64_t nStep = m_iPlacementCount;
    if (nSync == kSyncParentStartAndEnd)
    {
        nStep = pParent->m_iPlacementCount;
    }
    else
    {
        if (nSync == kSyncParent)
        {
            nStep = pParent->GetGrowthStartStep(fShare);
        }
        else if (nSync == kSyncSiblings)
        {
            unsigned uiLow = 0;
            unsigned uiHigh = 0;
            if (pParent->m_pGenerator != nullptr)
                pParent->m_pGenerator->GetCountRange(uiLow, uiHigh);
            const double dStep = (static_cast<double>(uiHigh) - static_cast<double>(uiLow)) * fShare +
                                 static_cast<double>(uiLow) + 0.5;
            nStep = TruncateToInt32(dStep);
        }
        else if (nSync == kSyncInPlace)
        {
            nStep = pParent->GetGrowthStartStep(fStart);
        }
        const float fRate = RecordValues().Float(kGrowthSpeedScale) * pModel->GetGrowthBranchRate();
        if (fRate > 0.0f)
        {
            // A tiny rate saturates the offset instead of overflowing it.
            const double dOffset = static_cast<double>(RecordValues().Float(kGrowthOffsetIndex)) * 5.0 / fRate + 0.5;
            nStep = std::max<int64_t>(nStep + TruncateToInt32(dOffset), 0);
        }
    }
    m_iPlacementCount = ClampStep(nStep);

    if (nSync == kSyncInPlace)
    {
        m_fClampedStartPercent = fStart;
    }
    else
    {
        const float fAngle = Edits().GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        m_fClampedStartPercent = pParent->MapStartPercent(fStart, fAngle, RecordValues().Float(kGrowthSmoothingIndex),
                                                          m_vecPosition, m_matFrame, m_growth.m_vGrowthOffset);
    }
    const int64_t nAge = static_cast<int64_t>(pModel->GetGrowthStep()) - m_iPlacementCount;
    m_growth.m_nGrowthAge = ClampStep(nAge);
}

float CSpineNode::MapStartPercent(float fPercent, float fAngle, float fSmoothing, ZelVector3& vPosition,
                                  ZelMatrix3& matFrame, ZelVector3& vMotion) const
{
    vMotion = ZelVector3();
    const SpinePart* pMain = MainPart(m_mesh.m_vLods);
    if (pMain == nullptr)
        return fPercent;
    // A part of no length counts as fully grown.
    const float fGrown = pMain->m_fLength > 0.0f ? pMain->m_fGrownLength / pMain->m_fLength : 1.0f;
    const float p = fPercent * fGrown;
    const std::vector<SpineVertex>& full = pMain->m_vFullSpine;
    const auto it = std::find_if(full.begin(), full.end(), [p](const SpineVertex& s) { return s.m_fPercent >= p; });
    if (it == full.end())
        return fPercent;
    const size_t k = static_cast<size_t>(it - full.begin());
    const SpineVertex& upper = full[k];
    const SpineVertex& lower = full[k > 0 ? k - 1 : 0];
    const float fSpan = upper.m_fPercent - lower.m_fPercent;
    const float d = fSpan != 0.0f ? (p - lower.m_fPercent) / fSpan : 1.0f;

    vPosition = Lerp(lower.m_vPosition, upper.m_vPosition, d);
    vMotion = Lerp(lower.m_vGrowthVelocity, upper.m_vGrowthVelocity, d);
    ZelMatrix3 attached;
    for (int e = 0; e < 9; ++e)
        attached.m_af[e] = lower.m_mFrame.m_af[e] + (upper.m_mFrame.m_af[e] - lower.m_mFrame.m_af[e]) * d;
    attached.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), fAngle * 360.0f);
    attached.Orthonormalize();
    // Smoothing 1 keeps the child's own frame, 0 takes the attachment's.
    for (int e = 0; e < 9; ++e)
        matFrame.m_af[e] = attached.m_af[e] + fSmoothing * (matFrame.m_af[e] - attached.m_af[e]);
    matFrame.Orthonormalize();
    return p;
}

float CSpineNode::GetSpineScale() const
{
    const SpinePart* pMain = MainPart(m_mesh.m_vLods);
    if (!m_shape.IsGrowthMode() || pMain == nullptr || !(pMain->m_fLength > 0.0f))
        return 1.0f;
    return pMain->m_fGrownLength / pMain->m_fLength;
}

uint32_t CSpineNode::GetGrowthStartStep(float fPercent) const
{
    const SpinePart* pMain = MainPart(m_mesh.m_vLods);
    if (!m_shape.IsGrowthMode() || pMain == nullptr)
        return 0;
    const CNodeTreeModel* pModel = GetTreeModel();
    const float fRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0f;
    const float s = RecordValues().Float(kGrowthSpeedScale) * fRate;
    if (s == 0.0f)
        return static_cast<uint32_t>(kPlacementCountUnset);
    const NodePropertyRecord* pSpeed = Records().GetPropertyRecord(kGrowthSpeedScale);
    const float c = pSpeed != nullptr ? pSpeed->EvaluateCurve(fPercent) : fPercent;
    // A tiny rate saturates the step count instead of overflowing it.
    const double dSteps = static_cast<double>(c) * pMain->m_fLength / s;
    return static_cast<uint32_t>(ClampStep(static_cast<int64_t>(m_iPlacementCount) + TruncateToInt32(dSteps)));
}

// --- bend profile --------------------------------------------------------------------------------------

void CSpineNode::CollectSplitPoints(BendProfile& profile) const
{
    const SpinePart* pMain = MainPart(m_mesh.m_vLods);
    if (pMain == nullptr || m_shape.IsBifurcated() || pMain->m_vSpine.size() < 3)
        return;
    const std::vector<SpineVertex>& spine = pMain->m_vSpine;
    profile.reserve(profile.size() + spine.size());
    profile.emplace_back(0.0f, 0.0f);
    for (size_t j = 1; j + 1 < spine.size(); ++j)
    {
        const ZelVector3 vIn = spine[j].m_vPosition - spine[j - 1].m_vPosition;
        const ZelVector3 vOut = spine[j + 1].m_vPosition - spine[j].m_vPosition;
        profile.emplace_back(spine[j].m_fPercent, BendAngle(vIn, vOut));
    }
    profile.emplace_back(1.0f, 0.0f);
}
