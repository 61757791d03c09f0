// The growth frames a spine generator's nodes start and end in, sampled
// across the parent curves of the start, length and speed settings.

#include "nodes/spine/SpineGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/spine/SpineNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using GeneratorPropertyReads::CurveAt;

namespace
{
const int kGrowthTimingStart = 200;
// Samples of the parent curves across the generator's parents.
const int kFrameSamples = 1000;

// A frame number: the low 32 bits of the value truncated toward zero as a
// 64-bit integer (0 for NaN, saturated beyond the 64-bit range).
uint32_t LowFrameBits(double dValue)
{
    if (std::isnan(dValue))
        return 0u;
    const double dLimit = 9223372036854775807.0;
    const int64_t lValue = dValue >= dLimit ? INT64_MAX : dValue <= -dLimit ? INT64_MIN : static_cast<int64_t>(dValue);
    return static_cast<uint32_t>(static_cast<uint64_t>(lValue));
}

// A start frame: one before the first frame is the first frame, not a
// wrapped count far beyond the last.
uint32_t StartFrame(double dValue)
{
    return dValue < 0.0 ? 0u : LowFrameBits(dValue);
}

// Value, variance and the parent curve (made when missing) of a curve
// property; value 0 and no curve for anything else.
struct CurveReading
{
    float fValue = 0.0f;
    float fVariance = 0.0f;
    ZelBezierSpline* pParent = nullptr;

    float ParentAt(float t) const { return pParent != nullptr ? pParent->Evaluate(t) : 0.0f; }
};

CurveReading ReadCurve(const CNode::GeneratorProperties& properties, int nIndex)
{
    CurveReading reading;
    if (CSplineProperty* pCurve = CurveAt(properties, nIndex))
    {
        reading.fValue = pCurve->GetCurveValue();
        reading.fVariance = std::fabs(pCurve->GetVariance());
        reading.pParent = pCurve->EnableParentSpline();
    }
    return reading;
}
} // namespace

void SpineGeneratorRules::GetCountRange(const GeneratorProperties& properties, CNodeGenerator* pGenerator,
                                        uint32_t& uiLow, uint32_t& uiHigh) const
{
    uiLow = 0;
    uiHigh = 0;
    const std::vector<CNodeGenerator*> parents =
        pGenerator != nullptr ? pGenerator->GetParentNodeGenerators() : std::vector<CNodeGenerator*>();
    if (parents.empty() || parents.front() == nullptr)
        return;

    // The parent's frames, and how fast branches grow.
    unsigned uiParentMin = 0;
    unsigned uiParentMax = 0;
    parents.front()->GetCountRange(uiParentMin, uiParentMax);
    const CNodeTreeModel* pModel = pGenerator->GetTreeModel();
    const double dRate = pModel != nullptr ? pModel->GetGrowthBranchRate() : 0.0;
    // Frame numbers are unsigned: the parent's span too.
    const double dSpan = static_cast<double>(static_cast<uint32_t>(uiParentMax - uiParentMin));
    const double dParentMin = static_cast<double>(uiParentMin);

    const CurveReading start = ReadCurve(properties, kGrowthTimingStart);
    const CurveReading length = ReadCurve(properties, CSpineNode::kSpineLength);
    const CurveReading speed = ReadCurve(properties, CSpineNode::kGrowthSpeedScale);

    uint32_t uiFirst = 2147483647u;
    uint32_t uiLast = 0u;
    for (int i = 0; i < kFrameSamples; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(kFrameSamples - 1);
        const double u = start.ParentAt(t);
        const double a = length.ParentAt(t);
        const double v = speed.ParentAt(t);
        const double s = dRate * (v * speed.fValue + speed.fVariance);
        const uint32_t uiGrowth = s > 0.0 ? LowFrameBits((a * length.fValue + length.fVariance) / s) : 0u;
        const uint32_t uiEnd = uiGrowth + LowFrameBits(dSpan * (u * start.fValue + start.fVariance) + dParentMin);
        const uint32_t uiStart = StartFrame(dSpan * (u * start.fValue - start.fVariance) + dParentMin);
        uiLast = std::max(uiLast, uiEnd);
        uiFirst = std::min(uiFirst, uiStart);
    }
    uiLow = uiFirst;
    uiHigh = uiLast;
}
