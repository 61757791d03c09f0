// The leaf's growth timing along the timeline, and the resets of a leaf
// generator's wind and lightmap curves with the matching node edits.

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
CSplineProperty* CurveAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    if (static_cast<size_t>(nIndex) >= properties.size())
        return nullptr;
    return dynamic_cast<CSplineProperty*>(properties[static_cast<size_t>(nIndex)]);
}

// Frames to add for the growth offset: trunc(offset x 5 / k + 0.5) in 64
// bits, saturated so that a tiny k cannot overflow the conversion.
int64_t OffsetFrames(float fOffset, float fRate)
{
    const double dFrames = std::trunc(static_cast<double>(fOffset) * 5.0 / fRate + 0.5);
    const double dLimit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (std::isnan(dFrames))
        return 0;
    return static_cast<int64_t>(std::clamp(dFrames, -dLimit, dLimit));
}

void SetValue(CSplineProperty& curve, float fValue)
{
    if (curve.GetCurveValue() == fValue)
        return;
    curve.SetCurveValue(fValue);
    curve.Changed();
}

void SetVariance(CSplineProperty& curve, float fVariance)
{
    if (curve.GetVariance() == fVariance)
        return;
    curve.SetVariance(fVariance);
    curve.Changed();
}
} // namespace

// --- growth timing -------------------------------------------------------------------------------

void CLeafNode::OnStartResolved(float fStart)
{
    const CNodeTreeModel* pModel = GetTreeModel();
    const GrowthTimeline timeline = pModel != nullptr ? pModel->GetGrowthTimeline() : GrowthTimeline();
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
        const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
    };
    const float fPercent = std::clamp(recordFloat(kGrowthStartPercent), 0.0f, 1.0f);
    const NodePropertyRecord* pSync = GetPropertyRecord(kGrowthSyncWith);
    const int nSync = pSync != nullptr ? pSync->GetOptionIndex() : kSyncParent;

    // Summed in 64 bits: a negative offset larger than the start gives 0,
    // not a frame far in the future.
    int64_t nStart = m_iPlacementCount;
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
            const double dFrame = (static_cast<double>(uiHigh) - static_cast<double>(uiLow)) * fPercent +
                                  static_cast<double>(uiLow) + 0.5;
            nStart = static_cast<int64_t>(dFrame);
        }
        else if (nSync == kSyncInPlace)
        {
            nStart = pParent->GetGrowthStartStep(fStart);
        }
        const float fRate = recordFloat(kGrowthSpeedScale) * timeline.m_fBranchRate;
        if (fRate > 0.0f)
            nStart = std::max<int64_t>(nStart + OffsetFrames(recordFloat(kGrowthOffset), fRate), 0);
    }
    nStart = std::clamp<int64_t>(nStart, 0, std::numeric_limits<int32_t>::max());
    m_iPlacementCount = static_cast<int32_t>(nStart);

    if (nSync == kSyncInPlace)
    {
        m_fClampedStartPercent = fStart;
    }
    else
    {
        const float fAngle = GetEditValue(&NodeEditRecord::m_pRotation) + m_fAngleStartPercent;
        m_fClampedStartPercent =
            pParent->MapStartPercent(fStart, fAngle, 1.0f, m_vecPosition, m_matFrame, m_vecGrowthMotion);
    }
    const uint32_t uiStart = static_cast<uint32_t>(m_iPlacementCount);
    m_uiGrowthFrames = timeline.m_uiCurrentFrame > uiStart ? timeline.m_uiCurrentFrame - uiStart : 0;
}

// --- wind ----------------------------------------------------------------------------------------

void CLeafNode::ResetGeneratorCurves(const GeneratorProperties& properties)
{
    CSplineProperty* pScalar = CurveAt(properties, kWindScalar);
    if (pScalar == nullptr)
        return;
    SetValue(*pScalar, 1.0f);
    SetVariance(*pScalar, 0.0f);
    pScalar->EnableParentSpline()->SetPreset(1);
    ZelBezierSpline* pProfile = pScalar->EnableProfileSpline();
    pProfile->Clear();
    pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    pProfile->AddPoint(1.0f, 1.0f, 0.25f, 1.0f, 0.75f);
    pScalar->Changed();
}

void CLeafNode::ResetGeneration()
{
    ClearRecordEdit(kWindScalar);
    CNode::ResetGeneration();
}

bool CLeafNode::HasWindShape(const GeneratorProperties&) const
{
    return true;
}

void CLeafNode::NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties)
{
    CSplineProperty* pScalar = CurveAt(properties, kWindScalar);
    if (nGroup >= 3)
    {
        if (pScalar != nullptr)
            SetValue(*pScalar, 0.0f);
        return;
    }
    if (static_cast<size_t>(kWindGroup) < properties.size() && properties[kWindGroup] != nullptr)
        properties[kWindGroup]->SetInt(nGroup);
    if ((nGroup == 1 || bIndividual) && pScalar != nullptr)
        pScalar->EnableProfileSpline()->SetPreset(1);
}

// --- lightmap ------------------------------------------------------------------------------------

void CLeafNode::ResetLightmapScalar()
{
    ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}

void CLeafNode::ResetGeneratorCurve(const GeneratorProperties& properties)
{
    CSplineProperty* pScale = CurveAt(properties, kLightmapScale);
    if (pScale == nullptr)
        return;
    SetValue(*pScale, 0.0f);
    pScale->EnableParentSpline()->SetPreset(1);
}
