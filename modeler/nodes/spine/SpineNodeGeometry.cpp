// The geometry compute of a spine node: the level records and their parts,
// then the mesh stages (meshing/spine/) in their order on every level, and
// the node's bounds.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "meshing/ScopedMeshPhase.h"
#include "meshing/spine/BifurcationWeb.h"
#include "meshing/spine/BranchFaces.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/LevelCaps.h"
#include "meshing/spine/SpineLevelSkins.h"
#include "meshing/spine/SpineLevels.h"
#include "meshing/spine/SpineThinning.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpineSkeletonGrowth.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>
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
            BifurcationWeb::SpreadEndRing(settings, m_afForkAlignment[0], lod);
            BifurcationWeb::SetJoinPoints(lod);
        }
    }
    if ((m_uSpineFlags & kFlagWelding) != 0)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        WeldBranch(lod, settings, fLevel);
    }

    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        SpineThinning::Thin(settings, fLevel, (m_uSpineFlags & kFlagWelding) != 0, nParts, lod);
        // A converted spine's reference side has set its roll alignment by now.
        if (IsFirstLevel(lod) && m_pHandDrawn)
            m_pHandDrawn->m_bHasTarget = false;

        for (int p = 0; p < nParts; ++p)
            BuildBranchTexCoords(lod, settings, p);
        if (bForked)
            BifurcationWeb::ShapeWebs(settings, lod);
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
        LevelCaps::Decide(settings, input, lod, nParts);
    }
    {
        ScopedMeshPhase phase(MeshPhase::kRings);
        BranchFaces::Build(settings, lod, nParts, GetHostServices());
    }
    {
        // The cap skins are anchored at the node's start.
        ScopedMeshPhase phase(MeshPhase::kCaps);
        LevelCaps::Build(
            ReadCapBuildInput(GetTreeModel(), settings.m_nCapDisplacementSource, m_nCapMaterial, m_fGrowthRadiusFactor),
            m_vecPosition, lod, nParts, m_computeBounds);
    }
    if (bForked)
    {
        ScopedMeshPhase phase(MeshPhase::kWelding);
        BifurcationWeb::Complete(lod, (m_uSpineFlags & kFlagNextLodBranch) != 0, GetHostServices(), GetName());
    }
    if (IsFirstLevel(lod))
        SetStateFlag(kStateHasSkin, true);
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

    SpineSkeletonGrowth(*this).UpdateBuildFlags();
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
    SpineSkeletonGrowth(*this).UpdateBuildFlags();

    // Size measures against the generator's basis.
    float fLengthMeasure = m_fGeometryLength;
    if (!m_pHandDrawn)
    {
        fLengthMeasure = SpineSkeletonGrowth(*this).ComputeLength();
        if (m_aBreaks[0].m_bBroken)
            fLengthMeasure *= m_aBreaks[0].m_fBreakPercent;
    }
    const float fRadius = Records().Float(kBranchRadius);
    m_fBranchVolume = fRadius * fRadius * fLengthMeasure;
    m_fFrondArea = Records().Float(kFrondShapeWidth) * 0.25f * fLengthMeasure;

    const bool bBranch = Records().Bool(kGeometryTypesBranch);
    if (!bBranch)
        ClearBranchGeometry();
    const bool bFronds = Records().Bool(kGeometryTypesFrond);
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
    const bool bFrondsDrop = SpineLevels::DecideAll(settings, levelInput, m_vLods, VisitedPartCount());
    m_pComputeBasis = pBasis;

    // Meshing, level by level.
    const float fSizeScalar = Records().Float(kLodFrondSizeScalar);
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
            SpineLevelSkins::ScaleFronds(*lod.m_apParts[p], fScale, fNextScale, settings.m_fronds.m_bLeafStyle);
        }
    }

    m_pComputeBasis = nullptr;
    SpineLevelSkins::SetNextLevelPositions(m_vLods, VisitedPartCount());
    SpineLevelSkins::ApplySink(GetScaledSink(), m_vLods, VisitedPartCount(), m_computeBounds);
    SetBounds(m_computeBounds);
}
