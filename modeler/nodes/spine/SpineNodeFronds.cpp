// The frond stage of one part at one level: the node gathers what the
// stages take of it, then the first frond's strip, normals and lists, the
// mesh fronds, the copies, and two-sided or inverted fronds; and the bones of
// one level for the tree model.

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "assets/SMeshAsset.h"
#include "meshing/spine/FrondIndices.h"
#include "meshing/spine/FrondInput.h"
#include "meshing/spine/FrondMeshes.h"
#include "meshing/spine/FrondNormals.h"
#include "meshing/spine/FrondReplication.h"
#include "meshing/spine/FrondStrip.h"
#include "meshing/spine/SpineThinning.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "node/AssetLibrary.h"
#include "node/Bone.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkin.h"
#include "node/PackedUnitVector.h"
#include "meshing/spine/SpinePart.h"

#include <memory>
#include <vector>

// --- the frond mesh ----------------------------------------------------------------------------

int32_t CSpineNode::ResolveFrondMeshId(int32_t nMeshId) const
{
    // An id of -2 asks for the parent's frond mesh, while other ids, 0 included, come back as they
    // stand. A parent that answers 7 gives 7; without a parent, or with one that answers 0, the id
    // stays -2.
    if (nMeshId != -2)
        return nMeshId;
    // A parent that names no frond mesh leaves the id to the lookup, which
    // finds nothing under -2.
    const CNode* pParent = GetParentNode();
    const int32_t nParent = pParent != nullptr ? pParent->GetSecondaryMaterialIndexOf(kMaterialsFrond) : 0;
    return nParent != 0 ? nParent : nMeshId;
}

const SMeshAsset* CSpineNode::FindFrondMesh(int32_t nMeshId) const
{
    // Id 0 stands for no mesh, so the library is not asked. A node outside a tree model, or a
    // model without a library, also gives null.
    if (nMeshId == 0)
        return nullptr;
    const CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    return pAssets != nullptr ? pAssets->GetMesh(nMeshId) : nullptr;
}

// Leaves its outcome in the part's two skins, which ComputeFronds reads afterwards: a null strip
// pointer, or the vertex and index counts of the mesh skin, decide whether copies and sides still
// follow.
void CSpineNode::BuildMeshFronds(const SpineMeshSettings& settings, int nMeshId, SpineLod& lod, float fLevel, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    const int32_t nId = ResolveFrondMeshId(nMeshId);
    const SMeshAsset* pMesh = FindFrondMesh(nId);
    if (pMesh == nullptr)
    {
        // Dropping the skin keeps an earlier compute's mesh from staying on the part. The strip is
        // left alone and serves as the frond, and m_nFrondMesh keeps the 0 that ComputeFronds gave
        // it.
        part.m_pFrondMeshSkin.reset();
        return;
    }
    m_nFrondMesh = nId;
    if (!part.m_pFrondMeshSkin)
        part.m_pFrondMeshSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pFrondMeshSkin;
    // The build below dereferences the strip's skin, so a part without one gets a mesh skin that
    // is anchored and reset, and nothing is mapped.
    if (!part.m_pFrondSkin)
    {
        skin.SetAnchor(m_vecPosition, settings.m_fronds.m_bLeafStyle);
        skin.Reset();
        return;
    }
    switch (FrondMeshes::Build(settings, GatherFrondInput(lod, fLevel, nPart), *pMesh, part.m_vSpine, part,
                               *part.m_pFrondSkin, skin, part.m_vMeshVertexPercents))
    {
        // The mesh takes the strip's place. The strip's skin is reset but stays allocated, so its
        // pointer alone does not tell that a strip is there to draw.
        case FrondMeshes::Result::kBuilt:
            part.m_pFrondSkin->Reset();
            break;
        case FrondMeshes::Result::kEmpty:
            break;
        // Here the pointer itself goes, which is why ComputeFronds tests m_pFrondSkin again before
        // the copies and the sides.
        case FrondMeshes::Result::kStripDropped:
            part.m_pFrondSkin.reset();
            break;
        case FrondMeshes::Result::kUnmapped:
            ZelPrintf(&GetHostServices(), "<warning> Failed to map mesh to frond for node '%s'.\n", GetName());
            ClearFrondGeometry();
            break;
    }
}

// --- the stage ---------------------------------------------------------------------------------

FrondInput CSpineNode::GatherFrondInput(const SpineLod& lod, float fLevel, int nPart) const
{
    // The part is dereferenced unchecked, so callers must have ruled out a null one, as
    // ComputeFronds does at its start.
    const SpinePart& part = *lod.m_apParts[nPart];
    FrondInput input;
    input.m_nPart = nPart;
    input.m_fLevel = fLevel;
    input.m_vAnchor = m_vecPosition;
    input.m_fSizeScalar = GetSizeScalar();
    // The main part has no fork jitter. The array starts at the first fork, so part 1 reads entry
    // 0 and part 2 reads entry 1.
    input.m_fForkRadiusJitter = nPart > 0 ? m_afForkRadiusJitter[nPart - 1] : 0.0f;
    // In growth mode the main growth set below is the grown share of the first level's main part:
    // 3 of a length of 12 gives 0.25. A missing part or a zero length leaves the input's default
    // and avoids the division.
    input.m_bGrowth = IsGrowthMode();
    input.m_fPartLength = part.m_fLength;
    input.m_fGrownLength = part.m_fGrownLength;
    // Ripples grow with the whole spine, not with this level's part.
    if (input.m_bGrowth && !m_vLods.empty() && m_vLods[0].m_apParts[0] && m_vLods[0].m_apParts[0]->m_fLength > 0.0f)
        input.m_fMainGrowth = m_vLods[0].m_apParts[0]->m_fGrownLength / m_vLods[0].m_apParts[0]->m_fLength;
    input.m_fGrowthFactor = m_fGrowthFactor;
    input.m_bOrientationFlipped = (m_uSpineFlags & kFlagOrientationFlipped) != 0;
    input.m_bNextLevelDrops = (m_uSpineFlags & kFlagNextLodFronds) != 0;
    if (Records().Bool(kLeafStyleFronds))
    {
        // Forks take the main part's direction too, from its first sample to its last. Fewer than
        // two samples span no direction, so the first column of the node's frame stands in.
        const SpinePart* pMain = lod.m_apParts[0].get();
        if (pMain != nullptr && pMain->m_vSpine.size() >= 2)
            input.m_fLeafDirection =
                PackUnitVector(Normalised(pMain->m_vSpine.back().m_vPosition - pMain->m_vSpine.front().m_vPosition));
        else
            input.m_fLeafDirection = PackUnitVector(m_matFrame.Column(0));
    }
    input.m_nMaterial = m_nFrondMaterial;
    const NodePropertyRecord* pMesh = GetPropertyRecord(kMaterialsFrond);
    input.m_pMesh = FindFrondMesh(ResolveFrondMeshId(pMesh != nullptr ? pMesh->GetSecondIndex() : 0));
    input.m_vStartUp = m_vStartUp;
    // The part's own count serves until the first level is found to hold the same part; then that
    // level's count replaces it.
    input.m_nFirstLevelCount = part.m_nFrondCount;
    if (!m_vLods.empty() && m_vLods[0].m_apParts[nPart])
        input.m_nFirstLevelCount = m_vLods[0].m_apParts[nPart]->m_nFrondCount;
    input.m_nNextLevelCount = m_nNextLodFrondCount;
    return input;
}

// Returns false when the strip or its index lists could not be built. A part with nothing to draw
// is no failure and returns true.
bool CSpineNode::ComputeFronds(SpineLod& lod, const SpineMeshSettings& settings, float fLevel, float, int nPart)
{
    SpinePart* pPart = lod.m_apParts[nPart].get();
    if (pPart == nullptr)
        return true;
    // Fork parts of an unforked spine, parts without samples and, in growth mode, parts whose
    // second frond length is exactly 0 carry no fronds. Both skins are freed so that nothing of an
    // earlier compute remains.
    if ((!IsBifurcated() && nPart != 0) || pPart->m_vSpine.empty() || (IsGrowthMode() && pPart->m_fFrondLength2 == 0.0f))
    {
        pPart->m_pFrondSkin.reset();
        pPart->m_pFrondMeshSkin.reset();
        return true;
    }
    SetStateFlag(kStateHasSkin, true);
    m_nFrondMesh = 0;

    // Without a branch surface the fronds thin the spine out themselves.
    const SpinePart* pMain = lod.m_apParts[0].get();
    // The main part's branch skin decides this for the forks as well. The thinning has to come
    // before the input and the strip, since both read the samples.
    if (!Records().Bool(kGeometryTypesBranch) || pMain == nullptr || !pMain->m_pBranchSkin ||
        pMain->m_pBranchSkin->GetIndexCount() == 0)
        SpineThinning::Thin(settings, fLevel, (m_uSpineFlags & kFlagWelding) != 0, VisitedPartCount(), lod);

    const FrondInput input = GatherFrondInput(lod, fLevel, nPart);
    if (!pPart->m_pFrondSkin)
        pPart->m_pFrondSkin = std::make_unique<NodeSkin>();
    if (!FrondStrip::Build(settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin, m_computeBounds,
                           lod.m_fFrondExtent))
        return false;
    // An empty strip counts as success. The mesh skin goes as well, because a mesh needs a strip
    // to be mapped onto.
    if (pPart->m_pFrondSkin->GetVertexCount() == 0)
    {
        pPart->m_pFrondMeshSkin.reset();
        return true;
    }
    // The setting is reported and the build goes on with it.
    if (settings.m_fronds.m_nInvalidFlipEdit != 0)
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - %s] Invalid flip setting (%d).\n", GetName(),
                  settings.m_fronds.m_nInvalidFlipEdit);
    FrondNormals::Build(settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin);
    if (!FrondIndices::Build(settings, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin))
        return false;
    // A record of 0 means no mesh, while -2 passes this test and is resolved to the parent's mesh.
    const int32_t nMesh = settings.m_fronds.m_nMeshRecord;
    if (nMesh != 0)
        BuildMeshFronds(settings, nMesh, lod, fLevel, nPart);
    else
        pPart->m_pFrondMeshSkin.reset();
    // No copies of a mesh frond that holds faces.
    const bool bMeshFaces = pPart->m_pFrondMeshSkin && pPart->m_pFrondMeshSkin->GetIndexCount() > 0;
    // The strip itself is the first frond, so a count of 1 needs no copies.
    if (pPart->m_nFrondCount > 1 && pPart->m_pFrondSkin && !bMeshFaces)
        FrondReplication::Build(settings, input, pPart->m_vSpine, *pPart, *pPart->m_pFrondSkin, m_computeBounds);
    // A mesh with vertices ends the stage here, so the two-sided and inverted settings below act
    // on strips.
    if (pPart->m_pFrondMeshSkin && pPart->m_pFrondMeshSkin->GetVertexCount() > 0)
        return true;
    // A mesh that failed has taken the strip with it.
    NodeSkin* pSkin = pPart->m_pFrondSkin.get();
    if (pSkin == nullptr)
        return true;
    // Two-sided wins when both settings are on.
    if (settings.m_fronds.m_bTwoSided)
        pSkin->MakeDoubleSided(GetHostServices());
    else if (settings.m_fronds.m_bInvert)
        pSkin->Invert();
    return true;
}

// --- bones -------------------------------------------------------------------------------------

void CSpineNode::CollectLodBones(int nLod, std::vector<Bone>& bones) const
{
    // A hidden node or a level out of range adds nothing. The bones are appended, so what the
    // caller has already collected stays in front.
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vLods.size() || IsHidden())
        return;
    const SpineLod& lod = m_vLods[static_cast<size_t>(nLod)];
    for (int p = 0; p < VisitedPartCount(); ++p)
    {
        if (const SpinePart* pPart = lod.m_apParts[p].get())
            bones.insert(bones.end(), pPart->m_vBones.begin(), pPart->m_vBones.end());
    }
}
