// The geometry compute of a spine node: the level records, the input the
// mesher reads of the node, the mesher's two phases, and what they leave of
// the node's state and its bounds.

#include "nodes/spine/SpineNode.h"

#include "meshing/spine/SpineLevelInput.h"
#include "meshing/spine/SpineLevelRecords.h"
#include "meshing/spine/SpineMeshOutput.h"
#include "meshing/spine/SpineMesher.h"
#include "meshing/spine/SpinePart.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelComputeState.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/ParentWeldSurface.h"
#include "nodes/spine/SpineMeshInputReader.h"
#include "nodes/spine/SpineMeshSettingsReader.h"
#include "nodes/spine/SpineSkeletonGrowth.h"

#include <algorithm>
#include <iterator>
#include <optional>

void CSpineNode::ComputeGeometry()
{
    // Cleared before the early return, so a disabled node or one without a skeleton reports no
    // skin. The keep step sets it again from the mesher's output.
    Flags().SetStateFlag(NodeFlags::kStateHasSkin, false);
    if (!m_shape.m_apSkeleton[0] || m_shape.m_apSkeleton[0]->empty() || IsDisabled())
        return;
    // The growth trimming scales the skeleton's radius afresh.
    if (m_shape.m_bStartRadiusScaled)
    {
        // Growth multiplies the start radius, so the plain one is put back first. A radius of 2 at
        // factor 0.5 became 1; without this the next compute would start from 1 and reach 0.5.
        m_shape.m_fStartRadius = m_shape.m_fUnscaledStartRadius;
        m_shape.m_bStartRadiusScaled = false;
    }

    // Materials: 0 takes the parent's.
    CNode* pParent = GetParentNode();
    // The two arrays run in step: entry i of one names the property, entry i of the other the
    // field it fills.
    const int anMaterialProperties[] = {kMaterialsBranch, kMaterialsCap, kMaterialsFrond};
    int32_t* const apMaterials[] = {&m_mesh.m_nBranchMaterial, &m_mesh.m_nCapMaterial, &m_mesh.m_nFrondMaterial};
    for (int i = 0; i < 3; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(anMaterialProperties[i]);
        *apMaterials[i] = pRecord != nullptr ? pRecord->GetIndex() : 0;
        // A missing record counts as 0 too. Without a parent the material stays 0.
        if (*apMaterials[i] == 0 && pParent != nullptr)
            *apMaterials[i] = pParent->GetPropertyRules().GetMaterialIndexOf(anMaterialProperties[i]);
    }

    // Level count: the model's, while its levels of detail are on.
    const CNodeTreeModel* pModel = GetTreeModel();
    // At least one level comes out, even for a model that counts 0, because the code below reads
    // m_vLods[0] unchecked.
    const int nLevels = pModel != nullptr && pModel->IsLodEnabled() ? std::max(pModel->GetLodCount(), 1) : 1;
    SpineLevelRecords::Prepare(m_mesh.m_vLods, nLevels, m_shape.VisitedPartCount());

    // The flags are brought up to date before the settings and the input are read from the node.
    SpineSkeletonGrowth(*this).UpdateBuildFlags();
    const SpineMeshSettings settings = ReadSpineMeshSettings(*this);
    // The weld casts onto the parent's surface.
    std::optional<ParentWeldSurface> surface;
    // The input reader gets this object's address, so it is held here for the whole compute,
    // through both mesher phases. A node without a parent passes null.
    if (pParent != nullptr)
        surface.emplace(*pParent, m_uiSeedId, m_shape.m_pWeld.get());
    const SpineMeshInput input = ReadSpineMeshInput(*this, settings, surface ? &*surface : nullptr);
    SpineMeshOutput output;
    SpineMesher mesher(settings, input, m_mesh.m_vLods, output);

    // What the mesher changed of the node's state; the same after either phase.
    const auto keep = [this, &output]() {
        m_shape.SetSpineFlag(SpineShape::kFlagBifurcated, output.m_bForked);
        m_shape.SetSpineFlag(SpineShape::kFlagWelding, output.m_bWelding);
        std::copy(std::begin(output.m_aBreaks), std::end(output.m_aBreaks), std::begin(m_shape.m_aBreaks));
        // The plain radius is stored once. When keep runs again after the second phase the flag is
        // already set; storing then would save the scaled radius as the unscaled one.
        if (output.m_bStartRadiusScaled && !m_shape.m_bStartRadiusScaled)
        {
            m_shape.m_fUnscaledStartRadius = m_shape.m_fStartRadius;
            m_shape.m_bStartRadiusScaled = true;
        }
        if (output.m_bStartRadiusScaled)
            m_shape.m_fStartRadius = output.m_fStartRadius;
        m_growth.m_fGrowthFactor = output.m_fGrowthFactor;
        m_growth.m_fGrowthRadiusFactor = output.m_fGrowthRadiusFactor;
        std::copy(std::begin(output.m_afWindData), std::end(output.m_afWindData), std::begin(m_mesh.m_afWindData));
        m_mesh.m_nWindLevel = output.m_nWindLevel;
        m_mesh.m_nFrondMesh = output.m_nFrondMesh;
        Flags().SetStateFlag(NodeFlags::kStateHasSkin, output.m_bHasSkin);
        // A converted spine's reference side has set its roll alignment.
        if (output.m_bFirstLevelBranch && m_pHandDrawn)
            m_pHandDrawn->m_bHasTarget = false;
        SetBounds(output.m_bounds);
    };
    mesher.Resample();
    // Needed before the lines below, as the fork flag it sets is what IsBifurcated is asked about.
    keep();

    const SpineLod& first = m_mesh.m_vLods[0];
    // A forked spine measures its main part plus the longer fork: 10 with forks of 4 and 6 gives
    // 16.
    m_shape.m_fGeometryLength = first.m_apParts[0]->m_fLength;
    if (m_shape.IsBifurcated())
        m_shape.m_fGeometryLength += std::max(first.m_apParts[1]->m_fLength, first.m_apParts[2]->m_fLength);

    // A degraded interaction without skin compute keeps the last skins.
    if (const ModelComputeState* pState = GetModelComputeState())
    {
        // All four conditions must hold. The node then has its new samples, state and length, but
        // skips the size measures and the mesh phase. A change of the interaction state lets the
        // full compute run.
        if (pState->m_bInteractionInProgress && pState->m_bDegradationEnabled &&
            !pState->m_bInteractiveAllowSkinCompute && !pState->m_bInteractionStateChanged)
            return;
    }

    // Size measures against the generator's basis.
    float fLengthMeasure = m_shape.m_fGeometryLength;
    // A hand-drawn spine is measured by its samples, others by the computed length, cut at the
    // main part's break. The break percent is a fraction: a length of 10 broken at 0.3 counts as
    // 3.
    if (!m_pHandDrawn)
    {
        fLengthMeasure = SpineSkeletonGrowth(*this).ComputeLength();
        if (m_shape.m_aBreaks[0].m_bBroken)
            fLengthMeasure *= m_shape.m_aBreaks[0].m_fBreakPercent;
    }
    const float fRadius = RecordValues().Float(kBranchRadius);
    // A measure for comparing with the basis rather than a true volume, as there is no pi in it:
    // radius 0.5 and length 8 give 2. For the frond area, width 2 and length 8 give 4.
    m_mesh.m_fBranchVolume = fRadius * fRadius * fLengthMeasure;
    m_mesh.m_fFrondArea = RecordValues().Float(kFrondShapeWidth) * 0.25f * fLengthMeasure;

    const float* pBasis = nullptr;
    if (m_pGenerator != nullptr)
    {
        const CNode* pTemplate = m_pGenerator->GetTemplateNode();
        // The generator's template node supplies the basis if there is one, otherwise this node
        // does. Without a generator the basis stays null.
        pBasis = (pTemplate != nullptr ? pTemplate : this)->GetLodBasis(m_pGenerator);
    }
    SpineLevelInput levelInput;
    levelInput.m_nLevelCount = nLevels;
    // With no basis the two basis sizes keep their defaults and the mesher gets a basis radius of
    // 0, so this flag has to tell the cases apart.
    levelInput.m_bHasBasis = pBasis != nullptr;
    if (pBasis != nullptr)
    {
        levelInput.m_fBasisBranchVolume = pBasis[kBasisBranchVolume];
        levelInput.m_fBasisFrondArea = pBasis[kBasisFrondArea];
    }
    levelInput.m_fBranchVolume = m_mesh.m_fBranchVolume;
    levelInput.m_fFrondArea = m_mesh.m_fFrondArea;
    levelInput.m_fGrowthRadius = m_growth.m_fGrowthRadius;
    mesher.Mesh(levelInput, pBasis != nullptr ? pBasis[kBasisRadius] : 0.0f);
    // Run again so that the skin flag, the bounds and the frond mesh id reflect the mesh phase.
    keep();
}
