// The last two steps of a level's resampling: the growth trimming of the
// main part while the tree model animates growth, and the wind values of
// every sample (the node keeps its own branch values).

#include "nodes/spine/SpineNode.h"

#include "ZelBezierSpline.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "meshing/spine/SpineGrowth.h"
#include "meshing/spine/SpineWind.h"
#include "meshing/BranchWindData.h"
#include "meshing/spine/SpinePart.h"
#include "meshing/spine/SpinePartSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
float Clamp01(float f)
{
    return std::min(std::max(f, 0.0f), 1.0f);
}

// The slope of a curve at x over a step of 0.001, taken backwards where
// there is room.
float CurveSlope(ZelBezierSpline& curve, float x)
{
    const float h = 0.001f;
    if (x > h)
        return (curve.Evaluate(x) - curve.Evaluate(x - h)) / h;
    return (curve.Evaluate(x + h) - curve.Evaluate(x)) / h;
}
} // namespace

// --- growth trimming -------------------------------------------------------------------------------

float CSpineNode::ComputeGrowthFraction(float fPartLength, float fRate) const
{
    const CNode* pParent = GetParentNode();
    const bool bSync = Records().Option(kGrowthSyncWith) == 2 && pParent != nullptr && m_pGenerator != nullptr &&
                       m_pGenerator->GetLevel() > 1;
    if (bSync)
        return pParent->GetSpineScale();
    const float fStartSize = Records().Float(kGrowthStartSize);
    if (m_nGrowthAge <= 0)
        return fStartSize;
    if (fStartSize >= 1.0f)
        return 1.0f;
    const float x = Records().Float(kGrowthSpeedScale) * static_cast<float>(m_nGrowthAge) * fRate;
    const float f = fPartLength > x ? Clamp01(x / fPartLength) : 1.0f;
    const float c = Records().Profile(kGrowthSpeedScale, f);
    return Clamp01((1.0f - fStartSize) * c + fStartSize);
}

void CSpineNode::ApplyGrowth(SpineLod& lod)
{
    if (!lod.m_apParts[0])
        return;
    SpinePart& part = *lod.m_apParts[0];
    // Copy-constructed, so the kept samples start without growth velocity.
    part.m_vFullSpine.clear();
    part.m_vFullSpine.insert(part.m_vFullSpine.end(), part.m_vSpine.begin(), part.m_vSpine.end());

    const CNodeTreeModel* pModel = GetTreeModel();
    const float fRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0f;
    if (!IsGrowthMode() || fRate < 0.0f)
        return;

    SpineGrowthInput input;
    input.m_fFraction = ComputeGrowthFraction(part.m_fLength, fRate);
    const float g = input.m_fFraction;
    if (g < 1.0f)
    {
        // The slope of the property's own curve, not the node edit's.
        const NodePropertyRecord* pSpeed = GetPropertyRecord(kGrowthSpeedScale);
        ZelBezierSpline* pCurve = pSpeed != nullptr ? pSpeed->GetCurve() : nullptr;
        m_fGrowthFactor = pCurve != nullptr ? CurveSlope(*pCurve, g) : 1.0f;
        input.m_fSpeed = Records().Float(kGrowthSpeedScale);
    }
    input.m_fSlope = m_fGrowthFactor;
    input.m_fRate = fRate;
    input.m_vOffset = m_vGrowthOffset;
    SpineSamples::Part samples;
    SwapSamples(part, samples);
    SpineGrowth::Trim(input, samples, part.m_EndVertex);
    SwapSamples(part, samples);
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    for (size_t j = 0; j < spine.size() && j < part.m_vFullSpine.size(); ++j)
        part.m_vFullSpine[j].m_vGrowthVelocity = spine[j].m_vGrowthVelocity;

    m_fGrowthRadiusFactor = Records().Profile(kGrowthRadius, g);
    const float fWeld = m_fWeldDistance;
    if ((m_uSpineFlags & kFlagWelding) != 0 && 2.0f * fWeld > part.m_fGrownLength)
    {
        const float x = fWeld != 0.0f ? Clamp01((part.m_fGrownLength - fWeld) / fWeld) : 0.0f;
        m_fGrowthRadiusFactor *= std::sqrt(x);
    }
    // The skeleton's radius times this compute's factor: a geometry-only
    // recompute or another level does not multiply it again.
    if (!m_bStartRadiusScaled)
    {
        m_fUnscaledStartRadius = m_fStartRadius;
        m_bStartRadiusScaled = true;
    }
    m_fStartRadius = m_fUnscaledStartRadius * m_fGrowthRadiusFactor;
}

// --- wind data ---------------------------------------------------------------------------------------

void CSpineNode::AssignWindData(SpineLod& lod, const SpineMeshSettings& settings)
{
    float afParent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int nParentLevel = 0;
    if (const CNode* pParent = GetParentNode())
    {
        const float fStart = m_fAbsoluteStartPercent + GetEditValue(&NodeEditRecord::m_pPosition);
        pParent->GetWindDataAt(afParent, fStart, m_uiSeedId, nParentLevel);
    }
    const bool bFirstLevel = IsFirstLevel(lod);
    if (bFirstLevel)
        m_nWindLevel = nParentLevel;

    if (!settings.m_bWindApply || nParentLevel >= 2 || settings.m_fronds.m_bLeafStyle)
    {
        SpineWind::Assign(settings, afParent, -1, VisitedPartCount(), lod);
        return;
    }
    // The node's own values come from its first level; every level uses them.
    if (bFirstLevel)
    {
        m_nWindLevel = nParentLevel + 1;
        SetBranchWindData(m_nWindLevel, afParent, settings.m_fWindWeight, SpineWind::Direction(settings, lod),
                          m_afWindData);
    }
    SpineWind::Assign(settings, m_afWindData, m_nWindLevel == 1 ? 0 : 2, VisitedPartCount(), lod);
}
