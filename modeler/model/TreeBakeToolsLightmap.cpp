// The lightmap pass. Every piece of geometry of the tree and of
// the forces gets one rectangle in a square atlas, sized by its coordinate
// extent, its surface, its material's unwrap scale and its own scalar; the
// packed rectangles become the pieces' unwrapped coordinates.
#include "model/TreeBakeTools.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "geometry/LightmapLayoutPacker.h"
#include "node/CNodeGenerator.h"
#include "node/LightmapLayout.h"
#include "node/UnwrapSettings.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
// A false answer makes ComputeLightmapUVs return false at once, so each call doubles as a point
// where the pass can be cancelled.
bool Step(HostProgress& host, int nStep, const char* pText)
{
    return host.StepProgress(nStep, pText);
}

// Every kind of geometry gets one entry per object and index, with the
// standard margin.
void PrepareUnwrapSettings()
{
    // The settings are changed through a reference, so these values stay in force after the pass
    // ends.
    UnwrapSettings& settings = GetUnwrapSettings();
    settings.m_nBranchMode = 2;
    settings.m_nCapMode = 2;
    settings.m_nFacingLeafMode = 2;
    settings.m_nFrondMode = 2;
    settings.m_nMeshMode = 2;
    settings.m_nNonFacingLeafMode = 2;
    settings.m_fMargin = 0.05f;
}

// The owner of every triangle of the gathered coordinates, from the marks
// the pieces left; the pieces name themselves by their own address.
std::vector<LightmapTriangleOwner> TriangleOwners(const std::vector<CGenerator*>& generators,
                                                  const std::vector<CForceObject*>& forces,
                                                  const std::vector<LightmapLayout::OwnerMark>& marks,
                                                  size_t uiTriangles)
{
    // Marks carry bare addresses, so owners are looked up by address alone and a mark's pointer is
    // not dereferenced.
    std::unordered_map<const void*, LightmapTriangleOwner> owners;
    for (CGenerator* pGenerator : generators)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            CNodeGenerator* pNodeGenerator = pNode->GetGenerator();
            // A node without a generator still owns its triangles, with a null display object.
            const LightmapTriangleOwner owner{pNode,
                                              pNodeGenerator != nullptr ? pNodeGenerator->AsDisplayObject() : nullptr};
            // A node kind names itself as its own class does.
            owners[static_cast<const void*>(pNode)] = owner;
            // This cast yields the address of the complete object, which can differ from the CNode
            // pointer when CNode is not its first base. Registering both lets a mark match either
            // way.
            owners[dynamic_cast<const void*>(pNode)] = owner;
        }
    }
    for (CForceObject* pForce : forces)
    {
        if (pForce != nullptr)
            owners[static_cast<const void*>(pForce)] = {pForce, nullptr};
    }
    // Triangles that no known mark covers keep a default-constructed owner.
    std::vector<LightmapTriangleOwner> result(uiTriangles);
    for (size_t m = 0; m < marks.size(); ++m)
    {
        const auto it = owners.find(marks[m].m_pObject);
        if (it == owners.end())
            continue;
        // A mark counts coordinate pairs, three to a triangle, and its range runs to the next mark
        // or to the end. With marks at pairs 0 and 12 and 6 triangles, the first owns triangles 0
        // to 3 and the second 4 and 5. The marks must ascend, since a lower successor gives an
        // empty range; the outer min keeps writes inside result.
        const size_t uiEnd = std::min(m + 1 < marks.size() ? marks[m + 1].m_uiFirstPair / 3 : uiTriangles, uiTriangles);
        for (size_t t = marks[m].m_uiFirstPair / 3; t < uiEnd; ++t)
            result[t] = it->second;
    }
    return result;
}

const char* const kComputingArea = "Computing area...";
} // namespace

TreeBakeTools::TreeBakeTools(CTreeModel& model) : m_model(model) {}

// Measures all pieces first, then packs, then writes the coordinates. Every false return comes
// before the stored coordinates are cleared, so a cancelled or failed run keeps the previous ones.
bool TreeBakeTools::ComputeLightmapUVs()
{
    const std::vector<CForceObject*>& forces = m_model.GetForces();
    CStartNode* const pRootNode = m_model.GetRootNode();
    if (pRootNode == nullptr)
        return false;
    if (!Step(m_model.GetHostServices(), 0, "Gathering parts..."))
        return false;
    PrepareUnwrapSettings();
    LightmapLayout layout;

    // The max keeps level 0 in the pass even when the level count is 0.
    const int nLevels = m_model.IsLodEnabled() ? std::max(1, m_model.GetLodCount()) : 1;
    for (int i = 0; i < nLevels; ++i)
        pRootNode->GetLightmapPass().RemapTexCoordsForLightmap(i, 0, layout);
    // A force's pieces are its own (level 0) at every level, and gathering a
    // piece again changes nothing, so every force gathers once.
    for (CForceObject* pForce : forces)
    {
        if (pForce != nullptr)
            pForce->GatherLightmapParts(0, 0, layout);
    }

    if (!Step(m_model.GetHostServices(), 0, kComputingArea))
        return false;
    const int nEntries = static_cast<int>(layout.GetCount());
    float fLargest = 0.0f;
    for (int i = 0; i < nEntries; ++i)
    {
        LightmapLayoutEntry& entry = layout.GetEntry(static_cast<std::size_t>(i));
        // From here on m_fArea holds a length, the side of a square of equal surface, so it can be
        // averaged with the coordinate extents. An area of 0.25 becomes 0.5; a negative one is
        // clamped to 0, as its root would be NaN.
        entry.m_fArea = std::sqrt(std::max(0.0f, entry.m_fArea));
        fLargest = std::max(fLargest, entry.m_fArea);
        if (!Step(m_model.GetHostServices(), i, kComputingArea))
            return false;
    }
    if (!Step(m_model.GetHostServices(), nEntries, kComputingArea))
        return false;
    // Small trees: the largest piece is brought up to a root area of 2.
    const bool bRescale = fLargest > 0.0f && fLargest < 1.0f;
    for (int i = 0; i < nEntries; ++i)
    {
        LightmapLayoutEntry& entry = layout.GetEntry(static_cast<std::size_t>(i));
        const float fDu = entry.m_afMaxUv[0] - entry.m_afMinUv[0];
        const float fDv = entry.m_afMaxUv[1] - entry.m_afMinUv[1];
        // With a largest root of 0.5 the divisor is 0.25, so that piece gets 2 and one of 0.25
        // gets 1; proportions between pieces hold. The test for fLargest above 0 keeps this from
        // dividing by zero.
        const float a = bRescale ? entry.m_fArea / (fLargest * 0.5f) : entry.m_fArea;
        const float fScale =
            m_model.GetAssets().GetMaterialUnwrapScale(static_cast<int>(entry.m_uiSub)) * entry.m_fScalar;
        // This is the mean of extent and root area, times the scale: extent 3, root 1 and scale
        // 1.5 give (3 + 1) / 2 * 1.5 = 3. A piece with no extent in one direction still gets half
        // its root area there.
        entry.m_sPack.m_fWidth = ((fDu - a) * 0.5f + a) * fScale;
        entry.m_sPack.m_fHeight = ((fDv - a) * 0.5f + a) * fScale;
    }

    const int nTarget = pRootNode->GetLightmapResolution(false);
    m_nLightmapTargetSize = nTarget;
    // The packer receives the requested size here, and the same array is read back below as the
    // atlas size.
    float afSize[2] = {static_cast<float>(nTarget), static_cast<float>(nTarget)};
    if (!LightmapLayoutPacker::ComputeLightmapLayout(layout.GetPackEntries(), afSize))
        return false;
    if (!Step(m_model.GetHostServices(), 0, "Applying results..."))
        return false;

    // No cancel point follows, so the sizes, coordinates, index table and owners are replaced
    // together.
    m_nLightmapPackedWidth = static_cast<int>(std::lround(afSize[0]));
    m_nLightmapDisplayResolution = pRootNode->GetLightmapResolution(true);
    m_afLightmapAtlasSize[0] = afSize[0];
    m_afLightmapAtlasSize[1] = afSize[1];
    // Cleared once before the loop, because all levels and forces share these two vectors.
    m_vUnwrappedCoordinates.clear();
    m_vUnwrappedIndexTable.clear();
    layout.SetOwnerSink(&m_vUnwrappedCoordinates);
    for (int j = 0; j < nLevels; ++j)
    {
        pRootNode->GetLightmapPass().GatherUnwrappedUvs(j, 0, layout, m_vUnwrappedCoordinates, m_vUnwrappedIndexTable,
                                                        0, true);
        for (CForceObject* pForce : forces)
        {
            if (pForce != nullptr)
                pForce->GatherUnwrappedUvs(j, 0, layout, m_vUnwrappedCoordinates, m_vUnwrappedIndexTable, 0, true);
        }
    }
    layout.SetOwnerSink(nullptr);
    // Six values make a triangle, three pairs of two, matching the division by 3 on the marks: 36
    // values are 6 triangles.
    m_vUnwrappedOwners =
        TriangleOwners(m_model.GetGenerators(), forces, layout.GetOwnerMarks(), m_vUnwrappedCoordinates.size() / 6);
    return true;
}

// Returns true when the coordinates were computed, or when the user agrees to go on without them.
bool TreeBakeTools::EnsureLightmapUVs(bool bAskOnCancel)
{
    HostServices& host = m_model.GetHostServices();
    // If the display was not opened here, an outer operation may hold it, so it is closed below
    // only when this call opened it.
    const bool bOpened = host.BeginProgress("Lightmap", 0, true);
    const bool bComputed = ComputeLightmapUVs();
    if (bOpened)
        host.EndProgress();
    if (bComputed)
        return true;

    bool bAnswer = false;
    if (bAskOnCancel)
        bAnswer = AskQuestion("Save", "You cancelled lightmap computation.\n\nDo you wish to save the tree anyway, "
                                      "without lightmap UVs?");
    // The lightmap preview has nothing to show. Set directly: this may run
    // inside SetRenderMode, and the mode before the preview stays the
    // previous one.
    if (m_model.GetDrawState().m_nRenderMode == ModelDrawSettings::kLightmapRenderMode)
    {
        // TreeCompute reads this same field by reference, so later computes no longer mark the
        // root dirty for the lightmap or start this pass again.
        m_model.GetDrawState().m_nRenderMode = TreeDrawState::kDefaultRenderMode;
        m_model.GetDrawState().MarkBatchesDirty();
        m_model.GetDrawState().SetAllBatchesDirty(true);
        host.NotifyRenderModeChanged();
    }
    host.RequestViewUpdate();
    return bAnswer;
}

// Resets the factors that scale each rectangle, then repacks. Without a root the other resets
// still happen, but the final computation returns false.
bool TreeBakeTools::ResetLightmapScalars()
{
    CStartNode* const pRootNode = m_model.GetRootNode();
    if (pRootNode != nullptr)
        pRootNode->ResetLightmapScalar();
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (pForce != nullptr)
            pForce->ResetLightmapScalar();
    }
    for (CGenerator* pGenerator : m_model.GetGenerators())
    {
        if (pGenerator != nullptr)
            pGenerator->ResetLightmapScalars();
    }
    m_model.GetAssets().ResetUnwrapScales();
    if (pRootNode != nullptr)
        pRootNode->MarkDirty();
    HostServices& host = m_model.GetHostServices();
    host.RefreshPropertyBar(false, true);
    host.RequestAssetPaneRefresh();
    // A cancel here asks nothing and simply returns false.
    return EnsureLightmapUVs(false);
}

bool TreeBakeTools::AskQuestion(const char* pTitle, const char* pText) const
{
    // With no callback installed the answer counts as no, so a cancelled computation is then not
    // accepted.
    return m_fnAskQuestion ? m_fnAskQuestion(pTitle, pText) : false;
}
