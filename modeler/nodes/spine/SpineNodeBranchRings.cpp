// The node's side of the branch surface's rings: the skin, the flares and
// the skeleton's values handed to the ring stage; and the parent's surface
// and the skeleton's values handed to the weld.

#include "nodes/spine/SpineNode.h"

#include "meshing/FlarePlacement.h"
#include "meshing/FlareProfile.h"
#include "meshing/spine/BranchRings.h"
#include "meshing/spine/BranchWeld.h"
#include "meshing/spine/WeldSurface.h"
#include "node/AssetLibrary.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "node/RandomStream.h"
#include "meshing/spine/SpinePart.h"
#include "nodes/spine/SpineMeshSettingsReader.h"

#include <algorithm>
#include <cmath>

// Packs the node's state into plain input structs for the ring stage and the weld, which work on
// the parts' spines and skins. Within a level BuildBranchRings has to run on part 0 before the
// forks, since they read its last ring, and before WeldBranch, which counts a part without a skin
// as not welded. WeldBranch casts onto the parent through a small adapter and leaves its outcome
// in the level and in a node-wide flag. AsksForQuads answers false without a tree model or draw
// model.
bool CSpineNode::AsksForQuads() const
{
    CNodeTreeModel* pModel = GetTreeModel();
    const NodeDrawModel* pDraw = pModel != nullptr ? pModel->GetDrawModel() : nullptr;
    return pDraw != nullptr && pDraw->GetQuadBranches();
}

bool CSpineNode::BuildBranchRings(SpineLod& lod, const SpineMeshSettings& settings, float h, int nPart)
{
    SpinePart& part = *lod.m_apParts[nPart];
    // The skin is kept between builds; only the first one allocates it.
    if (!part.m_pBranchSkin)
        part.m_pBranchSkin = std::make_unique<NodeSkin>();
    NodeSkin& skin = *part.m_pBranchSkin;
    skin.SetAnchor(m_vecPosition, false);
    if (m_fStartRadius == 0.0f)
        SetStateFlag(kStateHasSkin, false);

    // The same seed at every level and recompute: the same flares.
    RandomStream stream(settings.m_uiFlareSeed);
    PlaceFlareList(stream, settings.m_flareCurves, settings.m_flares, part.m_vFlares);
    // Only the spine itself is flared, not the forks.
    std::vector<SkinFlare> vFlares;
    if (nPart == 0)
        for (const Flare& flare : part.m_vFlares)
            vFlares.push_back(ToSkinFlare(flare));

    const bool bForked = IsBifurcated();
    BranchRingInput input;
    input.m_nPart = nPart;
    input.m_fLevel = h;
    input.m_bForked = bForked;
    input.m_bGrowth = IsGrowthMode();
    input.m_fStartRadius = m_fStartRadius;
    input.m_fGrowthRadius = m_fGrowthRadius;
    input.m_fSizeScalar = GetSizeScalar();
    input.m_fSpineLength = m_fSpineLength;
    // Jitter is stored for the forks only: part 1 reads entry 0, part 2 entry 1.
    input.m_fForkRadiusJitter = nPart > 0 ? m_afForkRadiusJitter[nPart - 1] : 0.0f;
    input.m_fGrownLength = part.m_fGrownLength;
    const SpinePart* pMain = lod.m_apParts[0].get();
    // Hands a fork the vertex count of the main part's last ring; the input keeps its default
    // while that part is missing or empty.
    if (nPart > 0 && pMain != nullptr && !pMain->m_vSpine.empty())
        input.m_nForkRingCount = pMain->m_vSpine.back().m_nRingVertexCount;
    if (!BranchRings::Build(settings, input, vFlares, part.m_vSpine, skin, m_computeBounds))
        return false;

    const std::vector<SpineVertex>& spine = part.m_vSpine;
    // The fork point lies past the spine's end along the fork axis: with radius 0.5, distance 2
    // and axis (0, 0, 1) it is 1 above the last point.
    if (bForked && nPart == 0 && !spine.empty())
        lod.m_vBifurcationPoint = spine.back().m_vPosition + lod.m_vBifurcationAxis * lod.m_fBifurcationRadius *
                                                                 Records().Float(kBifurcationDistance);
    return true;
}

namespace
{
// The parent's surface as the weld casts onto it, from one child's seed
// and weld context at one level value.
class ParentWeldSurface : public WeldSurface
{
public:
    // Holds the parent by reference and the context as a bare pointer, so it must not outlive
    // either; WeldBranch uses it as a local.
    ParentWeldSurface(CNode& parent, float fLevel, uint32_t uiSeedId, PlacementContext* pContext)
        : m_parent(parent)
        , m_fLevel(fLevel)
        , m_uiSeedId(uiSeedId)
        , m_pContext(pContext)
    {
    }
    bool CastRay(const ZelVector3& vOrigin, const ZelVector3& vDirection, float fReach, NodeSkinVertex& hit,
                 NodeSkinVertexExtra& hitExtra, int& nKind) override
    {
        return m_parent.HitTestSurface(vOrigin, vDirection, m_fLevel, hit, hitExtra, m_uiSeedId, fReach, m_pContext,
                                       nKind);
    }

private:
    CNode& m_parent;
    float m_fLevel;
    uint32_t m_uiSeedId;
    PlacementContext* m_pContext;
};
} // namespace

void CSpineNode::WeldBranch(SpineLod& lod, const SpineMeshSettings& settings, float h)
{
    CNode* pParent = GetParentNode();
    if (pParent == nullptr)
        return;
    SpinePart* pPart = lod.m_apParts[0].get();
    BranchWeldInput input;
    input.m_nWeldSamples = lod.m_nWeldSamples;
    input.m_fWeldDistance = m_fWeldDistance;
    input.m_fParentRadius = m_fParentRadiusAux;
    input.m_vStart = m_vecPosition;
    input.m_fSpineLength = m_fSpineLength;
    // Only a spine parent fills these fields; under another kind of node they keep the input's
    // defaults.
    if (const CSpineNode* pSpineParent = dynamic_cast<const CSpineNode*>(pParent))
    {
        input.m_bParentIsSpine = true;
        ReadDetailLayerSettings(*pSpineParent, input.m_parentDetailLayer);
        input.m_bOtherMaterial = pSpineParent->m_nBranchMaterial != m_nBranchMaterial;
        const CNodeTreeModel* pModel = GetTreeModel();
        const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
        input.m_bOwnDetailLayer = pAssets != nullptr && pAssets->MaterialHasDetailLayer(m_nBranchMaterial);
    }
    ParentWeldSurface surface(*pParent, h, m_uiSeedId, m_pWeld.get());
    BranchWeld::FrondRange fronds;
    bool bWelded = false;
    // A missing part or skin ends on the same path as a weld that failed.
    if (pPart != nullptr && pPart->m_pBranchSkin)
    {
        // The weld works on a copy of the frond range, written back only after success, so a
        // failure leaves the part's own range as it was.
        fronds.m_nStart = pPart->m_nFrondStart;
        fronds.m_nEnd = pPart->m_nFrondEnd;
        bWelded =
            BranchWeld::Weld(settings, input, surface, pPart->m_vSpine, *pPart->m_pBranchSkin, m_computeBounds, fronds);
    }
    if (!bWelded)
    {
        // The flag belongs to the node, not the level: a failure here is also seen by later levels
        // until the flag is set again, and by BuildBranchTexCoords.
        SetSpineFlag(kFlagWelding, false);
        lod.m_bWelded = false;
        return;
    }
    pPart->m_nFrondStart = fronds.m_nStart;
    pPart->m_nFrondEnd = fronds.m_nEnd;
    lod.m_bWelded = (m_uSpineFlags & kFlagWelding) != 0;
}
