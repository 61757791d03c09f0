// The geometry of a spine node per level of detail: the LOD records and
// their parts, the resampling of every level, the decisions which levels
// keep their branch and fronds, the meshing of each level, the frond size
// across levels, the next-level positions of caps and branch ends, the sink
// and the node's bounds.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "meshing/ScopedMeshPhase.h"
#include "meshing/spine/BranchIndices.h"
#include "meshing/spine/BranchRings.h"
#include "meshing/spine/CapSetup.h"
#include "meshing/spine/SpineLevels.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "meshing/spine/Cap.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpinePart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
void DeleteBranchSkins(SpinePart& part)
{
    part.m_pBranchSkin.reset();
    part.m_pCap.reset();
}

void DeleteFrondSkins(SpinePart& part)
{
    part.m_pFrondSkin.reset();
    part.m_pFrondMeshSkin.reset();
}

// Scales a skin's vertices and next-level positions about a pivot per
// vertex: the side record's first three ambient-occlusion slots (where the
// frond stage leaves the row's spine point), less vOffset; or about the
// origin with bAboutOrigin.
void ScaleAboutPivots(NodeSkin& skin, float fScale, float fNextScale, const ZelVector3& vOffset, bool bAboutOrigin)
{
    NodeSkinVertex* pVertices = skin.GetVertices();
    const NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pVertices[i];
        const ZelVector3 vPivot =
            bAboutOrigin ? ZelVector3() : ZelVector3::Load(pExtras[i].m_afAmbientOcclusion) - vOffset;
        const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition) - vOffset;
        const ZelVector3 vLodPosition = ZelVector3::Load(vertex.m_afLodPosition) - vOffset;
        (vPivot + (vPosition - vPivot) * fScale).Store(vertex.m_afPosition);
        (vPivot + (vLodPosition - vPivot) * fNextScale).Store(vertex.m_afLodPosition);
    }
}
} // namespace

// --- clearing ----------------------------------------------------------------------------------------

void CSpineNode::ClearBranchGeometry()
{
    for (SpineLod& lod : m_vLods)
    {
        if (SpinePart* pMain = lod.m_apParts[0].get())
        {
            for (SpineVertex& sample : pMain->m_vSpine)
            {
                sample.m_nFirstRingVertex = -1;
                sample.m_nRingVertexCount = 0;
            }
            DeleteBranchSkins(*pMain);
        }
        if (!IsBifurcated())
            continue;
        for (int p = 1; p < kPartCount; ++p)
        {
            if (lod.m_apParts[p])
                DeleteBranchSkins(*lod.m_apParts[p]);
        }
    }
}

void CSpineNode::ClearFrondGeometry()
{
    for (SpineLod& lod : m_vLods)
    {
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            for (SpineVertex& sample : pPart->m_vSpine)
            {
                sample.m_nFrondFirstVertex = -1;
                sample.m_nFrondVertexCount = 0;
            }
            pPart->m_nFrondStart = 0;
            pPart->m_nFrondEnd = 0;
            pPart->m_nFrondCount = 0;
            pPart->m_nFrondIndexCount = 0;
            pPart->m_fFrondLength = 0.0f;
            DeleteFrondSkins(*pPart);
        }
    }
}

// --- the meshing stages ----------------------------------------------------------------------------

void CSpineNode::BuildBranchGeometry(SpineLod& lod, const SpineMeshSettings& settings, float fLevel)
{
    const bool bForked = IsBifurcated();
    const int nParts = bForked ? kPartCount : 1;
    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        for (int p = 0; p < nParts; ++p)
        {
            if (BuildBranchRings(lod, settings, fLevel, p))
                continue;
            // The level goes without a branch surface rather than with a part of one.
            ZelPrintf(&GetHostServices(),
                      "<warning> node '%s' has too many branch segments to build its branch surface.\n", GetName());
            for (int q = 0; q < nParts; ++q)
            {
                for (SpineVertex& sample : lod.m_apParts[q]->m_vSpine)
                {
                    sample.m_nFirstRingVertex = -1;
                    sample.m_nRingVertexCount = 0;
                }
                DeleteBranchSkins(*lod.m_apParts[q]);
            }
            return;
        }
        if (bForked)
        {
            SpreadBifurcationRing(lod);
            SetJoinPoints(lod);
        }
    }
    if ((m_uSpineFlags & kFlagWelding) != 0)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        WeldBranch(lod, settings, fLevel);
    }

    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        OptimizeSpinePoints(lod, fLevel);
        // A converted spine's reference side has set its roll alignment by now.
        if (IsFirstLevel(lod) && m_pHandDrawn)
            m_pHandDrawn->m_bHasTarget = false;

        for (int p = 0; p < nParts; ++p)
            BuildBranchTexCoords(lod, settings, p);
        if (bForked)
        {
            ShapeLeftWeb(lod);
            ShapeRightWeb(lod);
        }
    }
    {
        ScopedMeshPhase phase(MeshPhase::kCaps);
        CapSetupInput input;
        input.m_fLevel = fLevel;
        input.m_bForked = bForked;
        input.m_fStartRadius = m_fStartRadius;
        input.m_fSizeScalar = GetSizeScalar();
        input.m_bHasBasis = m_pComputeBasis != nullptr;
        input.m_fBasisRadius = m_pComputeBasis != nullptr ? m_pComputeBasis[kBasisRadius] : 0.0f;
        for (int p = 0; p < nParts; ++p)
        {
            SpinePart& part = *lod.m_apParts[p];
            input.m_nPart = p;
            input.m_fTextureLength = part.m_fLength + (p > 0 ? lod.m_apParts[0]->m_fLength : 0.0f);
            CapSetup::Decide(settings, input, part.m_vSpine, part.m_pBranchSkin.get(), part.m_pCap);
        }
    }

    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        const bool bQuads = settings.m_bQuads;
        for (int p = 0; p < nParts; ++p)
        {
            SpinePart& part = *lod.m_apParts[p];
            if (!part.m_pBranchSkin)
                continue;
            NodeSkin& skin = *part.m_pBranchSkin;
            BranchRings::BuildNormals(settings, part.m_vSpine, skin);
            if (!bQuads)
                skin.ClearQuadIndices(true);
            // The cap's border ring follows the end ring in the skin.
            const bool bBorder = part.m_pCap && part.m_pCap->m_fBorder != 0.0f;
            BranchIndices::Build(part.m_vSpine, bBorder, skin, GetHostServices());
            if (bQuads)
                BranchIndices::BuildQuads(part.m_vSpine, bBorder, skin);
        }
    }
    {
        ScopedMeshPhase phase(MeshPhase::kCaps);
        for (int p = 0; p < nParts; ++p)
        {
            // The part's cap is built, and the node's box takes in its skin,
            // which is anchored at the node's start.
            SpinePart& part = *lod.m_apParts[p];
            if (!part.m_pCap || !part.m_pBranchSkin)
                continue;
            part.m_pCap->Build(*part.m_pBranchSkin, ReadCapBuildInput(GetTreeModel(), settings.m_nCapDisplacementSource,
                                                                      m_nCapMaterial, m_fGrowthRadiusFactor));
            NodeSkin& skin = part.m_pCap->m_sSkin;
            skin.ExpandBounds(m_computeBounds);
            skin.SetAnchor(m_vecPosition, false);
        }
    }
    if (bForked)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        CompleteBifurcation(lod);
    }
    if (IsFirstLevel(lod))
        SetStateFlag(kStateHasSkin, true);
}

void CSpineNode::SetJoinPoints(SpineLod& lod) const
{
    const ZelVector3 P = lod.m_vBifurcationPoint;
    const ZelVector3 A = lod.m_vBifurcationAxis;
    const float fAxis = Dot(A, A);
    ZelVector3 aQ[2];
    for (int k = 1; k <= 2; ++k)
    {
        const SpinePart& fork = *lod.m_apParts[k];
        if (fork.m_vSpine.size() < 2 || !fork.m_pBranchSkin)
            continue;
        const SpineVertex& ring = fork.m_vSpine[1];
        float fBest = FLT_MAX;
        for (int32_t j = 0; j < ring.m_nRingVertexCount; ++j)
        {
            const ZelVector3 v = ZelVector3::Load(fork.m_pBranchSkin->GetVertices()[ring.m_nFirstRingVertex + j].m_afPosition);
            const float s = fAxis != 0.0f ? Dot(v - P, A) / fAxis : 0.0f;
            const ZelVector3 q = P + s * A;
            const float d = Distance(q, v);
            if (j == 0 || d < fBest)
            {
                fBest = d;
                aQ[k - 1] = q;
            }
        }
    }
    const SpinePart& main = *lod.m_apParts[0];
    ZelVector3 D;
    if (!main.m_vSpine.empty() && main.m_pBranchSkin)
    {
        const SpineVertex& end = main.m_vSpine.back();
        const NodeSkinVertex* pRing = main.m_pBranchSkin->GetVertices() + end.m_nFirstRingVertex;
        D = ZelVector3::Load(pRing[end.m_nRingVertexCount / 2].m_afPosition) - ZelVector3::Load(pRing[0].m_afPosition);
    }
    const ZelVector3 M = (aQ[0] + aQ[1]) * 0.5f;
    lod.m_vJoinPointA = M - D;
    lod.m_vJoinPointB = M + D;
}

// --- the geometry compute --------------------------------------------------------------------------

void CSpineNode::ComputeGeometry()
{
    SetStateFlag(kStateHasSkin, false);
    if (!m_apSkeleton[0] || m_apSkeleton[0]->empty() || IsDisabled())
        return;
    // The growth trimming scales the skeleton's radius afresh.
    if (m_bStartRadiusScaled)
    {
        m_fStartRadius = m_fUnscaledStartRadius;
        m_bStartRadiusScaled = false;
    }

    // Materials: 0 takes the parent's.
    const CNode* pParent = GetParentNode();
    const int anMaterialProperties[] = {kMaterialsBranch, kMaterialsCap, kMaterialsFrond};
    int32_t* const apMaterials[] = {&m_nBranchMaterial, &m_nCapMaterial, &m_nFrondMaterial};
    for (int i = 0; i < 3; ++i)
    {
        const NodePropertyRecord* pRecord = GetPropertyRecord(anMaterialProperties[i]);
        *apMaterials[i] = pRecord != nullptr ? pRecord->GetIndex() : 0;
        if (*apMaterials[i] == 0 && pParent != nullptr)
            *apMaterials[i] = pParent->GetMaterialIndexOf(anMaterialProperties[i]);
    }

    // Level count: the model's, while its levels of detail are on.
    const CNodeTreeModel* pModel = GetTreeModel();
    const int nLevels = pModel != nullptr && pModel->IsLodEnabled() ? std::max(pModel->GetLodCount(), 1) : 1;

    // Records: rebuilt when the count changes or a part this compute needs
    // is missing; reused otherwise.
    bool bRebuild = static_cast<int>(m_vLods.size()) != nLevels;
    for (const SpineLod& lod : m_vLods)
    {
        for (int p = 0; p < VisitedPartCount() && !bRebuild; ++p)
            bRebuild = !lod.m_apParts[p];
    }
    if (bRebuild)
    {
        ClearBranchGeometry();
        ClearFrondGeometry();
        for (SpineLod& lod : m_vLods)
            lod.Free();
        m_vLods.clear();
        m_vLods.resize(static_cast<size_t>(nLevels));
        for (SpineLod& lod : m_vLods)
        {
            for (int p = 0; p < VisitedPartCount(); ++p)
                lod.m_apParts[p] = std::make_unique<SpinePart>();
        }
    }

    UpdateBuildFlags();
    const SpineMeshSettings settings = ReadSpineMeshSettings(*this);
    const float fLevelStep = nLevels > 1 ? 1.0f / static_cast<float>(nLevels - 1) : 0.0f;
    {
        ScopedMeshPhase phase(MeshPhase::kResampling);
        for (int n = 0; n < nLevels; ++n)
            ResampleSpine(m_vLods[static_cast<size_t>(n)], settings, static_cast<float>(n) * fLevelStep);
    }

    const SpineLod& first = m_vLods[0];
    m_fGeometryLength = first.m_apParts[0]->m_fLength;
    if (IsBifurcated())
        m_fGeometryLength += std::max(first.m_apParts[1]->m_fLength, first.m_apParts[2]->m_fLength);

    // A degraded interaction without skin compute keeps the last skins.
    if (const ModelComputeState* pState = GetModelComputeState())
    {
        if (pState->m_bInteractionInProgress && pState->m_bDegradationEnabled &&
            !pState->m_bInteractiveAllowSkinCompute && !pState->m_bInteractionStateChanged)
        {
            SetBounds(m_computeBounds);
            return;
        }
    }
    UpdateBuildFlags();

    // Size measures against the generator's basis.
    float fLengthMeasure = m_fGeometryLength;
    if (!m_pHandDrawn)
    {
        fLengthMeasure = ComputeLength();
        if (m_aBreaks[0].m_bBroken)
            fLengthMeasure *= m_aBreaks[0].m_fBreakPercent;
    }
    const float fRadius = RecordFloat(kBranchRadius);
    m_fBranchVolume = fRadius * fRadius * fLengthMeasure;
    m_fFrondArea = RecordFloat(kFrondShapeWidth) * 0.25f * fLengthMeasure;

    const bool bBranch = RecordBool(kGeometryTypesBranch);
    if (!bBranch)
        ClearBranchGeometry();
    const bool bFronds = RecordBool(kGeometryTypesFrond);
    if (!bFronds)
        ClearFrondGeometry();

    const float* pBasis = nullptr;
    if (m_pGenerator != nullptr)
    {
        const CNode* pTemplate = m_pGenerator->GetTemplateNode();
        pBasis = (pTemplate != nullptr ? pTemplate : this)->GetLodBasis(m_pGenerator);
    }
    SpineLevelInput levelInput;
    levelInput.m_nLevelCount = nLevels;
    levelInput.m_bHasBasis = pBasis != nullptr;
    if (pBasis != nullptr)
    {
        levelInput.m_fBasisBranchVolume = pBasis[kBasisBranchVolume];
        levelInput.m_fBasisFrondArea = pBasis[kBasisFrondArea];
    }
    levelInput.m_fBranchVolume = m_fBranchVolume;
    levelInput.m_fFrondArea = m_fFrondArea;
    levelInput.m_fGrowthRadius = m_fGrowthRadius;
    bool bFrondsDrop = false;
    for (int n = 0; n < nLevels; ++n)
    {
        levelInput.m_nLevel = n;
        const SpineLevelDecision decision = SpineLevels::Decide(settings, levelInput);
        SpineLod& lod = m_vLods[static_cast<size_t>(n)];
        lod.m_bNoBranch = decision.m_bNoBranch;
        lod.m_bNoCap = decision.m_bNoCap;
        lod.m_bNoFronds = decision.m_bNoFronds;
        bFrondsDrop = bFrondsDrop || decision.m_bNoFronds;
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            if (lod.m_apParts[p])
                lod.m_apParts[p]->m_nFrondCount = decision.m_nFrondCount;
        }
    }
    m_pComputeBasis = pBasis;

    // Meshing, level by level.
    const float fSizeScalar = RecordFloat(kLodFrondSizeScalar);
    const bool bLeafStyle = RecordBool(kLeafStyleFronds);
    for (int n = 0; n < nLevels; ++n)
    {
        SpineLod& lod = m_vLods[static_cast<size_t>(n)];
        const SpineLod* pNext = n + 1 < nLevels ? &m_vLods[static_cast<size_t>(n) + 1] : nullptr;
        const float h = static_cast<float>(n) * fLevelStep;
        float l = std::min(static_cast<float>(n + 1) * fLevelStep, 1.0f);
        if (bFrondsDrop)
            l = -1.0f;

        if (!bBranch || lod.m_bNoBranch)
        {
            for (int p = 0; p < VisitedPartCount(); ++p)
                DeleteBranchSkins(*lod.m_apParts[p]);
        }
        else
        {
            SetSpineFlag(kFlagNextLodBranch, pNext != nullptr && pNext->m_bNoBranch);
            BuildBranchGeometry(lod, settings, h);
        }

        if (!bFronds || lod.m_bNoFronds)
        {
            for (int p = 0; p < VisitedPartCount(); ++p)
                DeleteFrondSkins(*lod.m_apParts[p]);
            continue;
        }
        SetSpineFlag(kFlagNextLodFronds, pNext != nullptr && pNext->m_bNoFronds);
        // No level scales its fronds when any level drops them.
        const float fScale = bFrondsDrop ? 1.0f : 1.0f + h * (fSizeScalar - 1.0f);
        const float fNextScale = bFrondsDrop ? 1.0f : 1.0f + l * (fSizeScalar - 1.0f);
        ScopedMeshPhase phase(MeshPhase::kFronds);
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            const SpinePart* pNextPart = pNext != nullptr ? pNext->m_apParts[p].get() : nullptr;
            m_nNextLodFrondCount = (pNextPart != nullptr ? pNextPart : lod.m_apParts[p].get())->m_nFrondCount;
            if (!ComputeFronds(lod, settings, h, l, p))
            {
                // The level goes without fronds rather than with a part of them.
                ZelPrintf(&GetHostServices(), "<warning> node '%s' has too many frond segments to build its fronds.\n",
                          GetName());
                for (int q = 0; q < VisitedPartCount(); ++q)
                {
                    for (SpineVertex& sample : lod.m_apParts[q]->m_vSpine)
                    {
                        sample.m_nFrondFirstVertex = -1;
                        sample.m_nFrondVertexCount = 0;
                    }
                    DeleteFrondSkins(*lod.m_apParts[q]);
                }
                break;
            }
            ScaleFrondSkins(*lod.m_apParts[p], fScale, fNextScale, bLeafStyle);
        }
    }

    m_pComputeBasis = nullptr;
    SetNextLodPositions();
    ApplySink();
    SetBounds(m_computeBounds);
}

// --- fronds across levels ----------------------------------------------------------------------------

void CSpineNode::ScaleFrondSkins(SpinePart& part, float fScale, float fNextScale, bool bLeafStyle) const
{
    if (NodeSkin* pSkin = part.m_pFrondSkin.get())
    {
        // Leaf-style fronds come back from their anchor first.
        const ZelVector3 vAnchor = bLeafStyle ? pSkin->GetAnchor() : ZelVector3();
        ScaleAboutPivots(*pSkin, fScale, fNextScale, vAnchor, false);
        pSkin->ApplyAmbientOcclusion(true, false);
    }
    if (NodeSkin* pSkin = part.m_pFrondMeshSkin.get())
    {
        ScaleAboutPivots(*pSkin, fScale, fNextScale, ZelVector3(), bLeafStyle);
        pSkin->ApplyAmbientOcclusion(true, false);
    }
}

// --- next-level positions and sink -------------------------------------------------------------------

void CSpineNode::SetNextLodPositions()
{
    const size_t nLevels = m_vLods.size();
    for (size_t n = 0; n < nLevels; ++n)
    {
        SpineLod& lod = m_vLods[n];
        const SpineLod* pNext = n + 1 < nLevels ? &m_vLods[n + 1] : nullptr;
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            SpinePart& part = *lod.m_apParts[p];
            if (!part.m_pCap)
                continue;
            const SpinePart* pNextPart = pNext != nullptr ? pNext->m_apParts[p].get() : nullptr;
            const bool bCapDropsNext = pNext != nullptr && (pNextPart == nullptr || !pNextPart->m_pCap);
            const bool bBranchDropsNext = pNext != nullptr && pNext->m_bNoBranch;
            part.m_pCap->SetNextLodPositions(part.m_pBranchSkin.get(), bCapDropsNext, bBranchDropsNext);
        }
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            if (NodeSkin* pSkin = lod.m_apParts[p]->m_pBranchSkin.get())
                pSkin->ApplyAmbientOcclusion(true, false);
        }
    }
}

void CSpineNode::ApplySink()
{
    const std::vector<SpineVertex>& main = m_vLods[0].m_apParts[0]->m_vSpine;
    if (main.size() < 2)
        return;
    const ZelVector3 vSink = GetScaledSink() * main[1].m_mFrame.Column(2);
    if (LengthSquared(vSink) == 0.0f)
        return;
    for (SpineLod& lod : m_vLods)
    {
        for (int p = 0; p < VisitedPartCount(); ++p)
        {
            SpinePart& part = *lod.m_apParts[p];
            if (part.m_pCap)
                part.m_pCap->m_sSkin.Translate(vSink);
            for (NodeSkin* pSkin : {part.m_pBranchSkin.get(), part.m_pFrondSkin.get(), part.m_pFrondMeshSkin.get()})
            {
                if (pSkin != nullptr)
                    pSkin->Translate(vSink);
            }
        }
    }
    if (m_computeBounds.IsValid())
    {
        m_computeBounds.m_vMin -= vSink;
        m_computeBounds.m_vMax -= vSink;
    }
}
