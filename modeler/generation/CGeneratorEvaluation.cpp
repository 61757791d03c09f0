// Evaluation of generator properties for nodes and the copying of the values
// into the nodes' property records.

#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "HostServices.h"
#include "generation/CGenerationModel.h"
#include "node/CNode.h"
#include "node/CachePrefetch.h"
#include "node/NodeGeneratorRules.h"
#include "node/ControlPointModel.h"
#include "node/NodePropertyRecord.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
const char* const kRootKindName = "Tree";

float ParentCurveAt(CSplineProperty* pProperty, float fX)
{
    return pProperty->EnableParentSpline()->Evaluate(fX);
}

// The factor of an ancestor below the parent level. bBothForms picks the
// mirrored form for a negative cascade; otherwise the first form serves every
// cascade. A negative factor counts as 0.
float CascadeFactor(CSplineProperty* pProperty, float fX, bool bBothForms)
{
    const float fCascade = pProperty->GetParentCascade();
    float fFactor = 0.0f;
    if (fCascade >= 0.0f || !bBothForms)
        fFactor = (ParentCurveAt(pProperty, fX) - 1.0f) * fCascade + 1.0f;
    else
        fFactor = 1.0f - (ParentCurveAt(pProperty, 1.0f - fX) - 1.0f) * fCascade;
    return fFactor < 0.0f ? 0.0f : fFactor;
}

// The product of the factors k = 0 .. nLast over the node (k = 0) and its
// ancestor nodes, each at that node's own place on its parent: cascade
// factors below nLast, the plain curve at nLast. The walk ends early at the
// top of the tree.
float AncestorProduct(CSplineProperty* pProperty, CNode* pNode, uint32_t nLast, bool bBothForms)
{
    float fProduct = 1.0f;
    CNode* pStep = pNode;
    for (uint32_t k = 0; k <= nLast && pStep != nullptr; ++k, pStep = pStep->GetParentNode())
    {
        const float fX = pStep->GetRelativeStartPercent();
        fProduct *= (k < nLast) ? CascadeFactor(pProperty, fX, bBothForms) : ParentCurveAt(pProperty, fX);
    }
    return fProduct;
}

uint32_t* CursorOf(RandomStream* pStream)
{
    return pStream != nullptr ? &pStream->Index() : nullptr;
}

bool IsRootNode(const CNode* pNode)
{
    return std::strcmp(pNode->GetKindName(), kRootKindName) == 0;
}

// The value of a curve property for a node at its place fX on its parent.
float EvaluateAtPlace(CSplineProperty* pProperty, CNode* pNode, float fX, RandomStream* pStream)
{
    const float fValue = pProperty->GetCurveValue();
    const float fVariance = pProperty->GetVariance();
    if (!pProperty->HasFlagsA(CSplineProperty::kHasParentCurve))
    {
        if (pProperty->HasFlagsA(CSplineProperty::kHasVariance) && pStream != nullptr)
            return fValue + (2.0f * pStream->Next() - 1.0f) * fVariance;
        return fValue;
    }
    const uint32_t uiLevel = pProperty->GetParentLevel();
    if (uiLevel == 0)
    {
        if (pProperty->GetParentCurve() == nullptr)
            pProperty->EnableParentSpline();
        return pProperty->Evaluate(fX, CursorOf(pStream));
    }
    const float fProduct = AncestorProduct(pProperty, pNode, uiLevel, true);
    // Over ancestors the spread is drawn whenever a stream is given.
    float fResult = pStream != nullptr ? fProduct * (fValue + (2.0f * pStream->Next() - 1.0f) * fVariance)
                                       : fProduct * fValue;
    if (pProperty->HasFlagsB(CSplineProperty::kRounded))
        fResult += 0.5f;
    return fResult;
}

// Strength, enabled state and profile of every force group for the node,
// drawn from its force stream.
void ApplyForceStrengths(const std::vector<ForceGroup>& groups, const ZelProperty* pAllowForces, CNode* pNode)
{
    const bool bAllow = pAllowForces == nullptr || pAllowForces->GetBool();
    for (size_t i = 0; i < groups.size(); ++i)
    {
        CSplineProperty* pProperty = groups[i].m_pProperty;
        if (pProperty == nullptr)
            continue;
        const float fStrength = CGenerator::EvaluateProperty(pProperty, pNode, &pNode->m_rsProperties);
        const bool bEnabled = bAllow && pProperty->IsCurveEnabled();
        // Groups make their profile when they are made; a property without
        // one gets it once, from whichever filling thread asks first.
        ZelBezierSpline* pCurve = pProperty->GetProfileCurve();
        if (pCurve == nullptr)
        {
#pragma omp critical(GeneratorForceProfile)
            pCurve = pProperty->EnableProfileSpline();
        }
        pNode->Forces().SetForceStrength(static_cast<int>(i), bEnabled, fStrength, pCurve);
    }
}
} // namespace

// --- evaluation ------------------------------------------------------------------------------

float CGenerator::EvaluateProperty(CSplineProperty* pProperty, CNode* pNode, RandomStream* pStream)
{
    if (pProperty == nullptr || pNode == nullptr)
        return 0.0f;
    return EvaluateAtPlace(pProperty, pNode, pNode->GetRelativeStartPercent(), pStream);
}

float CGenerator::EvaluateCurveOverAncestors(CNode* pNode, CSplineProperty* pProperty, float fX)
{
    if (pProperty == nullptr || pNode == nullptr)
        return 0.0f;
    const uint32_t uiLevel = pProperty->GetParentLevel();
    if (uiLevel == 0)
    {
        pProperty->EnableParentSpline();
        return pProperty->Evaluate(fX, nullptr);
    }
    return AncestorProduct(pProperty, pNode, uiLevel - 1, false) * pProperty->GetCurveValue();
}

float CGenerator::EvaluatePropertyAt(CNode* pNode, CSplineProperty* pProperty, RandomStream* pStream, float fX)
{
    if (pProperty == nullptr || pNode == nullptr)
        return 0.0f;
    const uint32_t uiLevel = pProperty->GetParentLevel();
    if (uiLevel == 0)
    {
        pProperty->EnableParentSpline();
        return pProperty->Evaluate(fX, CursorOf(pStream));
    }
    return AncestorProduct(pProperty, pNode, uiLevel, false) * pProperty->GetCurveValue();
}

void CGenerator::ApplyHandDrawnScalars(bool bSizeScalar, bool bSink)
{
    struct Target
    {
        bool bWanted;
        CSplineProperty* pProperty;
        void (CNode::*pSetter)(float);
    };
    const Target targets[] = {{bSizeScalar, m_ownProperties.m_pSizeScalarProperty, &CNode::SetLocalSizeScalar},
                              {bSink, m_ownProperties.m_pSinkProperty, &CNode::SetSink}};
    for (const Target& target : targets)
    {
        if (!target.bWanted || target.pProperty == nullptr)
            continue;
        const uint32_t uiLevel = target.pProperty->GetParentLevel();
        for (CNode* pNode : m_nodeList.GetNodes())
        {
            RandomStream stream(pNode->GetPathSeed());
            float fValue = 0.0f;
            if (uiLevel != 0)
            {
                fValue = AncestorProduct(target.pProperty, pNode, uiLevel, false) * target.pProperty->GetCurveValue();
            }
            else
            {
                target.pProperty->EnableParentSpline();
                fValue = target.pProperty->Evaluate(pNode->GetRelativeStartPercent(), &stream.Index());
            }
            (pNode->*target.pSetter)(fValue);
        }
    }
}

// --- values into nodes -----------------------------------------------------------------------

// What a fill reads of the node again and again, and the dirty marks it
// owes the node. A settled node (one whose kind's record setters do not
// react to the values) keeps its place, streams and record count over the
// fill, takes its records plainly and its marks once at the end: skeleton
// marks repeat nothing, and a geometry mark after one does nothing, so only
// which kind came first matters (a geometry mark first also reaches the
// children). Nothing between the records reads the marks while the fill
// stays settled.
struct CGenerator::FillState
{
    FillState(CNode* pNode, bool bSettled)
        : m_pNode(pNode)
        , m_bSettled(bSettled)
        , m_fPlace(bSettled ? pNode->GetRelativeStartPercent() : 0.0f)
        , m_nRecords(bSettled ? pNode->Records().size() : 0)
    {
    }

    float Place() const { return m_bSettled ? m_fPlace : m_pNode->GetRelativeStartPercent(); }

    RandomStream* Stream(int32_t nSeed)
    {
        if (!m_bSettled || nSeed >= kCachedSeeds)
            return m_pNode->GetSeed(nSeed);
        const uint32_t uiBit = 1u << static_cast<uint32_t>(nSeed);
        if ((m_uiStreamsFetched & uiBit) == 0)
        {
            m_apStreams[static_cast<size_t>(nSeed)] = m_pNode->GetSeed(nSeed);
            m_uiStreamsFetched |= uiBit;
        }
        return m_apStreams[static_cast<size_t>(nSeed)];
    }

    size_t RecordCount() const { return m_bSettled ? m_nRecords : m_pNode->Records().size(); }

    void Mark(bool bSkeleton, bool bGeometry)
    {
        if (bSkeleton && !m_bDirty && !m_bGeometry)
            m_bDirtyFirst = true;
        m_bDirty = m_bDirty || bSkeleton;
        m_bGeometry = m_bGeometry || bGeometry;
        if (!m_bSettled)
            Flush();
    }

    void Flush()
    {
        if (m_bGeometry && !m_bDirtyFirst)
            m_pNode->MarkGeometryDirty();
        if (m_bDirty)
            m_pNode->MarkDirty();
        m_bDirty = m_bGeometry = m_bDirtyFirst = false;
    }

    // Before work that may change the node or a property (whose next read
    // then runs the generator's update, which may fill and mark nodes): the
    // marks go out, and the rest of the fill reads and marks as it goes.
    void Unsettle()
    {
        Flush();
        m_bSettled = false;
    }

    static const int32_t kCachedSeeds = 16;
    CNode* m_pNode;
    bool m_bSettled;
    const float m_fPlace;    // read once while settled
    const size_t m_nRecords; // read once while settled
    bool m_bDirty = false;
    bool m_bGeometry = false;
    bool m_bDirtyFirst = false;
    uint32_t m_uiStreamsFetched = 0;
    std::array<RandomStream*, kCachedSeeds> m_apStreams;
};

void CGenerator::PlanFillSteps()
{
    m_vFillSteps.assign(m_vDescriptors.size(), FillStep());
    for (size_t i = 0; i < m_vDescriptors.size(); ++i)
    {
        const PropertyTemplateRecord& descriptor = m_vDescriptors[i];
        FillStep& step = m_vFillSteps[i];
        step.m_pProperty = i < m_vProperties.size() ? m_vProperties[i] : nullptr;
        step.m_nSeed = descriptor.m_nSeedIndex;
        step.m_bVarianceToNode = descriptor.m_bVarianceToNode;
        step.m_bRefitsHandDrawn = descriptor.m_bRefitsHandDrawn;
        step.m_bAffectsSkeleton = descriptor.m_bAffectsSkeleton;
        step.m_bAffectsGeometry = descriptor.m_bAffectsGeometry;
        if (step.m_pProperty == nullptr)
            continue;
        if (descriptor.IsCurve())
        {
            step.m_pCurve =
                i < m_vCurves.size() ? m_vCurves[i] : dynamic_cast<CSplineProperty*>(step.m_pProperty);
            if (step.m_pCurve == nullptr)
                step.m_eKind = FillStep::kValue;
            else
                step.m_eKind = descriptor.m_bRandomScale ? FillStep::kRandomScale : FillStep::kCurve;
        }
        else
        {
            step.m_eKind = descriptor.m_bMaterialGroup ? FillStep::kMaterialGroup : FillStep::kValue;
        }
    }
}

// Inline: the fill's loop runs it for every record of every node.
inline void CGenerator::FillRecord(CNode* pNode, unsigned nIndex, FillState& state, int& nChosenRow)
{
    const FillStep& step = m_vFillSteps[nIndex];
    // A refused property has nothing to give; a node of another class has
    // no record at this index.
    if (step.m_eKind == FillStep::kMissing || nIndex >= state.RecordCount())
        return;
    // Taken before any read, which may run the container's update and clear it.
    const bool bPropertyChanged = step.m_bRefitsHandDrawn && step.m_pProperty->IsChanged();

    RandomStream* pStream = nullptr;
    const int32_t nSeed = step.m_nSeed;
    if (nSeed >= 0 && static_cast<uint32_t>(nSeed) < m_uiNumSeeds)
    {
        pStream = state.Stream(nSeed);
    }
    else if (nSeed != -1)
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR] '%s' seed reference greater than the number of reported seeds",
                  step.m_pProperty->GetName());
        return;
    }

    const int nRecord = static_cast<int>(nIndex);
    switch (step.m_eKind)
    {
    case FillStep::kCurve:
    case FillStep::kRandomScale:
    {
        CSplineProperty* pCurve = step.m_pCurve;
        float fValue = 0.0f;
        if (step.m_eKind == FillStep::kRandomScale)
        {
            fValue = pCurve->Evaluate(state.Place(), CursorOf(pStream));
            fValue *= pStream != nullptr ? pStream->Next() : 1.0f;
        }
        else
        {
            fValue = EvaluateAtPlace(pCurve, pNode, state.Place(), pStream);
        }
        ZelBezierSpline* pProfile = pCurve->GetProfileCurve();
        if (pProfile == nullptr)
            pProfile = pCurve->EnableProfileSpline();
        if (state.m_bSettled)
            pNode->Records()[nIndex].AssignFloat(fValue, pProfile);
        else
            pNode->SetRecordFloat(nRecord, fValue, pProfile);
        if (step.m_bVarianceToNode)
            pNode->Records().GetPropertyRecord(nRecord)->SetSecondaryFloat(pCurve->GetVariance());
        break;
    }
    case FillStep::kMaterialGroup:
        ApplyMaterialGroup(pNode, nIndex, pStream, nChosenRow, state);
        state.Mark(step.m_bAffectsSkeleton, step.m_bAffectsGeometry);
        return;
    default:
        if (state.m_bSettled)
            pNode->Records()[nIndex].Assign(step.m_pProperty->GetValue(), nullptr);
        else
            pNode->SetRecordValue(nRecord, step.m_pProperty->GetValue(), nullptr);
        break;
    }

    state.Mark(step.m_bAffectsSkeleton, step.m_bAffectsGeometry);
    if (step.m_bRefitsHandDrawn && !GetHostServices().IsActiveViewBusy() && bPropertyChanged)
    {
        state.Unsettle();
        if (m_pModel != nullptr)
            m_pModel->GetControlPointModel().RemoveControlPoints(pNode, true);
        pNode->GetHandDrawnEditing().RebuildControlPoints();
    }
}

bool CGenerator::SkipFillWhileFrozen()
{
    if (m_pModel == nullptr || !m_pModel->IsComputeFrozen())
        return false;
    m_bFillSkippedWhileFrozen.store(true, std::memory_order_relaxed);
    return true;
}

void CGenerator::RedoFillsSkippedWhileFrozen(const std::vector<CGenerator*>& generators)
{
    for (CGenerator* pGenerator : generators)
    {
        if (!pGenerator->m_bFillSkippedWhileFrozen.exchange(false, std::memory_order_relaxed))
            continue;
        // A whole fill leaves a node as any skipped fill would have.
        for (CNode* pNode : pGenerator->m_nodeList.GetVisibleNodes())
            pGenerator->ApplyPropertiesToNode(pNode, false, true);
    }
}

void CGenerator::ApplyPropertiesToNode(CNode* pNode, bool bForces, bool bAll)
{
    if (pNode == nullptr || pNode->IsHidden() || SkipFillWhileFrozen())
        return;
    if (!CountsMatch())
        return;
    const uint32_t uiPathSeed = pNode->GetPathSeed();

    for (size_t i = 0; i < m_vSeeds.size(); ++i)
    {
        const GeneratorSeed& seed = m_vSeeds[i];
        if (!(bAll || seed.m_bChanged) || seed.m_pProperty == nullptr)
            continue;
        if (RandomStream* pStream = pNode->GetSeed(static_cast<int>(i)))
            *pStream = RandomStream(uiPathSeed * static_cast<uint32_t>(seed.m_pProperty->GetInt()));
    }

    if (IsRootNode(pNode) && m_ownProperties.m_pSizeScalarProperty != nullptr)
        pNode->SetLocalSizeScalar(m_ownProperties.m_pSizeScalarProperty->Evaluate(0.0f, nullptr));

    // This filling's own copy of the remembered row (see MaterialRowMemory).
    int nChosenRow = m_materialRows.GetChosenMaterialRow();
    FillState state(pNode, !pNode->GetKindTraits().m_bRecordsReact);
    // The records of a node filled before are long out of the cache: every
    // line is asked for at once rather than each write waiting in turn.
    PrefetchPropertyRecords(*pNode);
    for (size_t i = 0; i < m_vFillSteps.size(); ++i)
    {
        if (!bAll)
        {
            const int32_t nSeed = m_vFillSteps[i].m_nSeed;
            if (nSeed < 0 || static_cast<size_t>(nSeed) >= m_vSeeds.size() ||
                !m_vSeeds[static_cast<size_t>(nSeed)].m_bChanged)
                continue;
        }
        FillRecord(pNode, static_cast<unsigned>(i), state, nChosenRow);
    }
    state.Flush();
    m_materialRows.SetChosenMaterialRow(nChosenRow);

    if (!(bForces || bAll))
        return;
    if (m_ownProperties.m_pForcesSeedProperty != nullptr)
        pNode->m_rsProperties =
            RandomStream(uiPathSeed * static_cast<uint32_t>(m_ownProperties.m_pForcesSeedProperty->GetInt()));
    ApplyForceStrengths(m_forceGroups.GetGroups(), m_ownProperties.m_pAllowForcesProperty, pNode);
    pNode->MarkDirty();
}

void CGenerator::ApplyPropertyToNode(CNode* pNode, unsigned nIndex)
{
    int nChosenRow = m_materialRows.GetChosenMaterialRow();
    ApplyPropertyToNode(pNode, nIndex, nChosenRow);
    m_materialRows.SetChosenMaterialRow(nChosenRow);
}

void CGenerator::ApplyPropertyToVisibleNodes(unsigned nIndex)
{
    for (CNode* pNode : m_nodeList.GetVisibleNodes())
        ApplyPropertyToNode(pNode, nIndex);
}

void CGenerator::ApplyPropertyToNode(CNode* pNode, unsigned nIndex, int& nChosenRow)
{
    if (nIndex >= m_uiNumDescriptors)
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s'] property index out of range (%d not int [0, %d)) in generator "
                  "'%s'\n",
                  GetName(), static_cast<int>(nIndex), static_cast<int>(m_uiNumDescriptors), GetName());
        return;
    }
    if (pNode == nullptr || !CountsMatch())
        return;
    FillState state(pNode, false);
    FillRecord(pNode, nIndex, state, nChosenRow);
}

uint32_t CGenerator::StreamDraws(size_t nIndex) const
{
    const PropertyTemplateRecord& descriptor = m_vDescriptors[nIndex];
    ZelProperty* pProperty = m_vProperties[nIndex];
    if (pProperty == nullptr)
        return 0;
    if (descriptor.IsCurve())
    {
        const CSplineProperty* pCurve = nIndex < m_vCurves.size() ? m_vCurves[nIndex] : nullptr;
        if (pCurve == nullptr)
            return 0;
        const uint32_t uiCurveDraw = pCurve->HasFlagsA(CSplineProperty::kHasVariance) &&
                                             !pCurve->HasFlagsB(CSplineProperty::kNoVariance)
                                         ? 1
                                         : 0;
        if (descriptor.m_bRandomScale)
            return uiCurveDraw + 1;
        if (!pCurve->HasFlagsA(CSplineProperty::kHasParentCurve))
            return pCurve->HasFlagsA(CSplineProperty::kHasVariance) ? 1 : 0;
        return pCurve->GetParentLevel() == 0 ? uiCurveDraw : 1;
    }
    if (descriptor.m_bMaterialGroup)
        return dynamic_cast<ZelMultiProperty*>(pProperty) != nullptr ? 1 : 0;
    return 0;
}

void CGenerator::ApplyEditedProperties(CNode* pNode)
{
    if (pNode == nullptr || pNode->IsHidden() || SkipFillWhileFrozen())
        return;
    if (pNode->Records().size() != m_vDescriptors.size())
    {
        ApplyEditedSeedsWhole(pNode);
        return;
    }
    const uint32_t uiPathSeed = pNode->GetPathSeed();
    int nUnusedRow = -1; // material groups are filled whole, never alone
    FillState state(pNode, !pNode->GetKindTraits().m_bRecordsReact);
    for (const EditedProperty& edit : m_vEdited)
    {
        RandomStream* pStream = pNode->GetSeed(edit.m_nSeed);
        uint32_t uiStart = 0;
        if (pStream != nullptr)
        {
            uiStart = RandomStream(uiPathSeed * edit.m_uiSeedValue).GetIndex();
            pStream->SetIndex((uiStart + edit.m_uiOffset) % RandomTableSize);
        }
        // The whole checks (and their messages) only where one would fail.
        if (edit.m_nIndex < m_uiNumDescriptors && m_vProperties.size() == m_uiNumDescriptors)
            FillRecord(pNode, edit.m_nIndex, state, nUnusedRow);
        else
            ApplyPropertyToNode(pNode, edit.m_nIndex, nUnusedRow);
        if (pStream != nullptr)
            pStream->SetIndex((uiStart + edit.m_uiTotal) % RandomTableSize);
    }
    state.Flush();
}

void CGenerator::ApplyEditedSeedsWhole(CNode* pNode)
{
    const uint32_t uiPathSeed = pNode->GetPathSeed();
    int nChosenRow = m_materialRows.GetChosenMaterialRow();
    for (size_t k = 0; k < m_vEdited.size(); ++k)
    {
        const EditedProperty& edit = m_vEdited[k];
        bool bSeen = false;
        for (size_t j = 0; j < k && !bSeen; ++j)
            bSeen = m_vEdited[j].m_nSeed == edit.m_nSeed;
        if (bSeen)
            continue;
        if (RandomStream* pStream = pNode->GetSeed(edit.m_nSeed))
            *pStream = RandomStream(uiPathSeed * edit.m_uiSeedValue);
        for (size_t i = 0; i < m_vDescriptors.size(); ++i)
        {
            if (m_vDescriptors[i].m_nSeedIndex == edit.m_nSeed)
                ApplyPropertyToNode(pNode, static_cast<unsigned>(i), nChosenRow);
        }
    }
    m_materialRows.SetChosenMaterialRow(nChosenRow);
}

void CGenerator::ApplyMaterialGroup(CNode* pNode, unsigned nIndex, RandomStream* pStream, int& nChosenRow,
                                    FillState& state)
{
    const PropertyTemplateRecord& descriptor = m_vDescriptors[nIndex];
    ZelMultiProperty* pGroup = dynamic_cast<ZelMultiProperty*>(m_vProperties[nIndex]);
    if (pGroup == nullptr)
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s']Property index %d should be a multiproperty but isn't.\n", GetName(),
                  static_cast<int>(nIndex));
        pNode->SetRecordValue(static_cast<int>(nIndex), ZelVariant::FromInt(0), nullptr);
        return;
    }

    const bool bGeometry = descriptor.m_bGeometryColumn;
    const size_t nMaterialColumn = bGeometry ? 1 : 0;
    const size_t nWeightColumn = nMaterialColumn + 1;
    const size_t nColumns = static_cast<size_t>(pGroup->GetColumnCount());
    const int nRows = pGroup->GetRowCount();

    // Running sums of the weights; a malformed row adds nothing. Kept per
    // thread for its capacity: every node of a generator fills its groups.
    thread_local std::vector<float> cumulative;
    cumulative.assign(static_cast<size_t>(nRows), 0.0f);
    // The cells are read in place: a valid table has every row complete.
    const size_t nRowSize = pGroup->IsValid() ? nColumns : 0;
    float fTotal = 0.0f;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        ZelProperty* pWeightCell =
            nRowSize > nWeightColumn ? pGroup->GetChild(nRow, static_cast<int>(nWeightColumn)) : nullptr;
        if (pWeightCell == nullptr)
        {
            ZelPrintf(&GetHostServices(),
                      "<error>[INTERNAL ERROR - '%s']Multi-material property group has incorrect property count (%d "
                      "instead of 2)\n",
                      GetName(), static_cast<int>(nRowSize));
            cumulative[static_cast<size_t>(nRow)] = fTotal;
            continue;
        }
        CSplineProperty* pWeight = dynamic_cast<CSplineProperty*>(pWeightCell);
        float fWeight = pWeight != nullptr ? EvaluateProperty(pWeight, pNode, nullptr)
                                           : static_cast<float>(pWeightCell->GetFloat());
        if (fWeight < 0.0f)
        {
            state.Unsettle();
            if (pWeight != nullptr)
            {
                pWeight->SetCurveValue(0.0f);
                pWeight->Changed();
            }
            else
            {
                pWeightCell->SetFloat(0.0);
            }
            fWeight = 0.0f;
        }
        fTotal += fWeight;
        cumulative[static_cast<size_t>(nRow)] = fTotal;
    }

    // Exactly one draw per group and node, rows or not.
    const float fDraw = pStream != nullptr ? pStream->Next() : 0.0f;
    int nChosen = nRows > 0 ? nRows - 1 : 0;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (fTotal * fDraw <= cumulative[static_cast<size_t>(nRow)])
        {
            nChosen = nRow;
            break;
        }
    }
    if (static_cast<int>(nIndex) == m_materialRows.GetFirstMaterialGroup())
        nChosenRow = nChosen;
    else if (m_pTemplate != nullptr && m_pTemplate->GetGeneratorRules().ReusesFirstMaterialRow(m_vProperties) &&
             nChosenRow >= 0 && nChosenRow < nRows)
        nChosen = nChosenRow;

    int32_t nMaterial = 0;
    int32_t nGeometryId = 0;
    if (nRows > 0 && nRowSize > nMaterialColumn)
    {
        if (ZelProperty* pMaterialCell = pGroup->GetChild(nChosen, static_cast<int>(nMaterialColumn)))
        {
            nMaterial = pMaterialCell->GetInt();
            ZelProperty* pGeometryCell = bGeometry ? pGroup->GetChild(nChosen, 0) : nullptr;
            if (pGeometryCell != nullptr)
                nGeometryId = pGeometryCell->GetInt();
        }
    }
    pNode->SetRecordValue(static_cast<int>(nIndex), ZelVariant::FromInt(nMaterial), nullptr);
    if (bGeometry)
        pNode->Records()
            .GetPropertyRecord(static_cast<int>(nIndex))
            ->SetSecondaryValue(ZelVariant::FromInt(nGeometryId));
}
