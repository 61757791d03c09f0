// What the generation graph and the tree model's compute ask of spine
// nodes and of the template node of a spine generator: the reference length,
// the range of growth frames, and the hooks that keep mesh collections and
// the nodes depending on changed meshes up to date.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using GeneratorPropertyReads::CurveAt;
using GeneratorPropertyReads::IntAt;
using GeneratorPropertyReads::ScalarAt;

namespace
{
const int kGrowthTimingStart = 200;
// Samples of the parent curves across the generator's parents.
const int kFrameSamples = 1000;
// Relative lengths refer up the generator chain; a chain this deep is a
// loop of relative generators, which has no length.
const int kMaxReferenceDepth = 256;
// The collection categories of a spine's geometry.
const int kBranchCategory = 0;
const int kCapCategory = 2;
const int kFrondCategory = 4;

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

// The frond geometry of a part: the mesh fronds when they hold faces, else
// the frond strips.
const NodeSkin* FrondSkinOf(const SpinePart& part)
{
    const NodeSkin* pMesh = part.m_pFrondMeshSkin.get();
    return pMesh != nullptr && pMesh->GetIndexCount() > 0 ? pMesh : part.m_pFrondSkin.get();
}
} // namespace

// --- reference length and growth frames ------------------------------------------------------------

float CSpineNode::GetLengthFactor(CNodeGenerator* pGenerator, const GeneratorProperties& properties) const
{
    if (IntAt(properties, kSpineLengthStyle) != 1)
        return ScalarAt(properties, kSpineLength);

    // Relative: a share of the one parent generator's reference length.
    static thread_local int s_nDepth = 0;
    const std::vector<CNodeGenerator*> parents =
        pGenerator != nullptr ? pGenerator->GetParentNodeGenerators() : std::vector<CNodeGenerator*>();
    CNodeGenerator* pParent = parents.size() == 1 ? parents.front() : nullptr;
    const CNode* pParentTemplate = pParent != nullptr ? pParent->GetTemplateNode() : nullptr;
    if (pParentTemplate == nullptr || s_nDepth >= kMaxReferenceDepth)
        return 0.0f;
    ++s_nDepth;
    const float fParent = pParentTemplate->GetLengthFactor(pParent, pParent->GetDerivedProperties());
    --s_nDepth;
    float r = std::max(fParent * ScalarAt(properties, kSpineLengthPercent), 0.0f);
    if (GeneratorPropertyReads::BoolAt(properties, kSpineLimitLength))
        r = std::min(r, std::fabs(ScalarAt(properties, kSpineLength)));
    return r;
}

void CSpineNode::GetCountRange(const GeneratorProperties& properties, CNodeGenerator* pGenerator, uint32_t& uiLow,
                               uint32_t& uiHigh) const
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
    const CurveReading length = ReadCurve(properties, kSpineLength);
    const CurveReading speed = ReadCurve(properties, kGrowthSpeedScale);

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

// --- mesh collections and changed meshes ----------------------------------------------------------

void CSpineNode::AfterCompute()
{
    if (m_vLods.empty() || m_pGenerator == nullptr)
        return;
    CNodeTreeModel* pModel = GetTreeModel();
    std::vector<int> collections;
    m_pGenerator->GetEnabledCollections(collections);
    if (pModel == nullptr || collections.empty())
        return;
    const SpineLod& lod = m_vLods[0];
    for (int nMeshId : collections)
    {
        for (const std::unique_ptr<SpinePart>& pPart : lod.m_apParts)
        {
            if (!pPart)
                continue;
            if (pPart->m_pBranchSkin)
                pModel->CopyMeshIntoGeometry(pPart->m_pBranchSkin.get(), nMeshId, m_vecPosition, kBranchCategory,
                                             nullptr);
            if (const NodeSkin* pFronds = FrondSkinOf(*pPart))
                pModel->CopyMeshIntoGeometry(pFronds, nMeshId, m_vecPosition, kFrondCategory, nullptr);
            if (pPart->m_pCap)
                pModel->CopyMeshIntoGeometry(&pPart->m_pCap->m_sSkin, nMeshId, m_vecPosition, kCapCategory, nullptr);
        }
    }
}

bool CSpineNode::HasForcedCollection() const
{
    if (m_pGenerator == nullptr)
        return false;
    std::vector<int> collections;
    m_pGenerator->GetEnabledCollections(collections);
    return std::any_of(collections.begin(), collections.end(), [this](int nId) { return IsAffectedByMeshForce(nId); });
}

void CSpineNode::CollectAfterForces(const std::set<int>& changed)
{
    const int nFrondMesh = GetMeshId();
    const bool bOwnMeshChanged = std::any_of(changed.begin(), changed.end(), [this, nFrondMesh](int nId) {
        return nId == nFrondMesh || IsAffectedByMeshForce(nId);
    });
    if (bOwnMeshChanged)
    {
        MarkDirty();
    }
    else if (m_pGenerator != nullptr)
    {
        std::vector<int> collections;
        m_pGenerator->GetEnabledCollections(collections);
        for (int nId : collections)
        {
            if (changed.count(nId) != 0)
                MarkDirty();
        }
    }
    CNode::CollectAfterForces(changed);
}

bool CSpineNode::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    const int nFrondMesh = GetMeshId();
    for (int nId : ids)
    {
        if (nId == nFrondMesh || IsAffectedByMeshForce(nId))
            return true;
    }
    if (m_pGenerator == nullptr)
        return false;
    std::vector<int> collections;
    m_pGenerator->GetEnabledCollections(collections);
    if (bAnyCollection && !collections.empty())
        return true;
    return std::any_of(collections.begin(), collections.end(), [&ids](int nId) { return ids.count(nId) != 0; });
}
