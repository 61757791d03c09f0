// A mesh force's mesh per level of detail of the model.

#include "forces/CForceObject.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assets/CAssets.h"
#include "node/ForceModel.h"
#include "node/ModelComputeState.h"

#include <algorithm>
#include <cstdint>

namespace
{

// The model's render flag of the modes that show ambient occlusion.
const uint32_t kAmbientOcclusionShown = 0x4000;
const uint32_t kLightingShown = 0x8000;

} // namespace

// All three states must hold together; without a model there is no interaction to degrade.
bool CForceObject::WantsLowDetailMeshes() const
{
    if (m_pTreeModel == nullptr)
        return false;
    const ModelComputeState& state = m_pTreeModel->GetComputeState();
    return state.m_bDegradingInteractively && state.m_bDegradationEnabled && state.m_bUseLowestLodMesh;
}

// Maps a model level to one of the asset's three mesh levels through the detail curve. Level 1 of
// 3 gives x = 0.5; a curve value of 0.6 there gives fDetail 0.4, and 2 * 0.4 + 0.5 = 1.3 truncates
// to mesh level 1. fDetail is handed back unclamped because the caller reads a value above 1 as a
// hidden level.
int CForceObject::ChooseMeshLod(const SMeshAsset& mesh, int nLevel, int nLevels, float& fDetail) const
{
    // A single level would divide by zero here, so it reads the start of the curve.
    const float x = nLevels < 2 ? 0.0f : static_cast<float>(nLevel) / static_cast<float>(nLevels - 1);
    const float c = m_props.m_pLevelOfDetail != nullptr ? m_props.m_pLevelOfDetail->Evaluate(x, nullptr, true) : 0.0f;
    fDetail = 1.0f - c;
    // A degraded interaction that asks for low-detail meshes draws the coarsest.
    if (WantsLowDetailMeshes())
        fDetail = 1.0f;
    int h = static_cast<int>(2.0f * fDetail + 0.5f);
    h = std::max(0, std::min(2, h));
    // Falls back towards finer meshes when the chosen one has no vertices. Level 0 is returned
    // even if it is empty too.
    while (h > 0 && mesh.Lods[h].Vertices.empty())
        --h;
    return h;
}

// Refills each level's skin from the mesh asset, then its render batch. The skins stay in the
// force's local space; users such as GetIncludedMeshGeometry apply the matrix themselves.
void CForceObject::RebuildLodMeshes()
{
    m_cMeshBounds.SetEmpty();
    const int nMeshId = m_props.m_pMesh->GetInt();
    const SMeshAsset* pMesh = nullptr;
    if (m_pTreeModel != nullptr && nMeshId != 0)
    {
        CAssets& assets = m_pTreeModel->GetAssets();
        pMesh = assets.GetMesh(nMeshId);
        m_bMeshIsCollection = assets.IsMeshCollection(nMeshId);
    }

    // Batches go before any skin is resized or rewritten, so none outlives the data it was built
    // from.
    for (SForceMeshLod& piece : m_vLods)
        piece.m_pRenderBatch.reset();
    bool bVertexCountChanged = false;
    const size_t nLevels = static_cast<size_t>(std::max(1, m_nLodCount));
    if (m_vLods.size() != nLevels)
    {
        m_vLods.resize(nLevels);
        bVertexCountChanged = true;
    }

    HostServices& host = GetHostServices();
    const bool bBatchMode = host.IsBatchMode();
    const uint32_t uiDrawFlags = m_pTreeModel != nullptr ? m_pTreeModel->GetDrawFlags() : 0u;
    const bool bLightmapMode =
        m_pTreeModel != nullptr && m_pTreeModel->GetRenderMode() == ForceModel::kLightmapRenderMode;
    const bool bQuads = m_pTreeModel != nullptr && m_pTreeModel->GetQuadLeaves();
    const int nMaterial = MaterialId();
    // Offset 1, contrast 1 and the range 0 to 1 stand in unless occlusion is shown on an included
    // force with a material. The order matches the arguments of SetRenderInfo below.
    float afAo[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    if ((uiDrawFlags & kAmbientOcclusionShown) != 0 && nMaterial > 0 && m_props.m_pIncludeInModel->GetBool())
    {
        afAo[0] = static_cast<float>(m_props.m_pAoOffset->GetFloat());
        afAo[1] = static_cast<float>(m_props.m_pAoContrast->GetFloat());
        afAo[2] = static_cast<float>(m_props.m_pAoMin->GetFloat());
        afAo[3] = static_cast<float>(m_props.m_pAoMax->GetFloat());
    }

    for (size_t i = 0; i < nLevels; ++i)
    {
        SForceMeshLod& piece = m_vLods[i];
        piece.m_pRenderBatch = std::make_unique<RenderBatch>();
        NodeSkin& skin = piece.m_cSkin;
        if (pMesh == nullptr)
        {
            skin.Reset();
            continue;
        }
        float fDetail = 0.0f;
        const int h = ChooseMeshLod(*pMesh, static_cast<int>(i), static_cast<int>(nLevels), fDetail);
        // Happens only when the curve falls below zero: a value of -0.1 gives 1.1 and the level
        // draws nothing.
        if (fDetail > 1.0f)
        {
            skin.Reset();
            continue;
        }

        const SMeshLod& lod = pMesh->Lods[h];
        piece.m_nNumTriangles = static_cast<int>(lod.Indices.size() / 3);
        piece.m_uiNumVertices = static_cast<std::uint32_t>(lod.Vertices.size());
        // Compared before ResizeVertices, which would make the two counts equal and hide the
        // change.
        if (skin.GetVertexCount() != piece.m_uiNumVertices)
            bVertexCountChanged = true;
        // A level no skin can hold stays empty, rather than being written
        // past its skin.
        if (lod.Vertices.size() > UINT32_MAX || lod.Indices.size() > UINT32_MAX ||
            !skin.ResizeVertices(piece.m_uiNumVertices) ||
            !skin.ResizeIndices(static_cast<std::uint32_t>(lod.Indices.size())))
        {
            ZelPrintf(&host, "<warning> force '%s' has a mesh too large to build its level %d.\n", GetName(),
                      static_cast<int>(i));
            piece.m_nNumTriangles = 0;
            piece.m_uiNumVertices = 0;
            skin.Reset();
            continue;
        }
        // Triangle indices are always filled; the quad list is an addition, cleared when quads are
        // off, absent from the asset or refused by the skin.
        std::copy(lod.Indices.begin(), lod.Indices.end(), skin.GetIndices());
        if (bQuads && !lod.QuadIndices.empty() &&
            skin.ResizeQuadIndices(static_cast<std::uint32_t>(lod.QuadIndices.size())))
            std::copy(lod.QuadIndices.begin(), lod.QuadIndices.end(), skin.GetQuadIndices());
        else
            skin.ClearQuadIndices(true);

        // Every level is placed at level 0's scale.
        const float fScale = pMesh->Lods[0].OrigScale;
        NodeSkinVertex* pVertices = skin.GetVertices();
        NodeSkinVertexExtra* pExtras = skin.GetExtras();
        for (std::uint32_t v = 0; v < piece.m_uiNumVertices; ++v)
        {
            const SMeshVertex& source = lod.Vertices[v];
            const ZelVector3 vPosition = source.Position * fScale;
            CopyMeshVertex(source, source.Normal, source.Binormal, source.Tangent, vPosition, pVertices[v]);
            NodeSkinVertexExtra& extra = pExtras[v];
            // Occlusion is reset to 0, 0, 0, 1 only after a count change. With unchanged counts
            // the stored values are left alone, which matters because SetAmbientOcclusionValues
            // itself asks for this rebuild.
            if (bVertexCountChanged)
            {
                std::fill(extra.m_afAmbientOcclusion, extra.m_afAmbientOcclusion + 3, 0.0f);
                extra.m_afAmbientOcclusion[3] = 1.0f;
            }
            extra.m_nBoneId = 0;
            std::fill(extra.m_afBaseUSpan, extra.m_afBaseUSpan + 2, 0.0f);
            std::fill(extra.m_afDetailUSpan, extra.m_afDetailUSpan + 2, 0.0f);
            // Carried by the raw export: defined, not left from fresh storage.
            std::fill(extra.m_afGrowthVelocity, extra.m_afGrowthVelocity + 3, 0.0f);
            // In lightmap mode the skin keeps the unwrapped coordinates it already has; copying
            // the asset's would overwrite a computed layout.
            if (!bLightmapMode)
            {
                extra.m_afUnwrappedUv[0] = source.LightmapTexCoords[0];
                extra.m_afUnwrappedUv[1] = source.LightmapTexCoords[1];
            }
            // Level 0 is built first, so the box is complete before SetRenderInfo uses it, and the
            // coarser levels share it. If level 0 is skipped, the box stays empty.
            if (i == 0)
                m_cMeshBounds.GrowToContain(vPosition);
        }

        skin.ApplyAmbientOcclusion(false, false, false);
        const bool bNoShading = (uiDrawFlags & (kAmbientOcclusionShown | kLightingShown)) == 0;
        skin.SetRenderInfo(bNoShading, afAo[0], afAo[1], afAo[2], afAo[3], m_cMeshBounds, false);
        // Batch mode draws nothing, so the batch object exists there but receives no skin.
        if (!bBatchMode)
        {
            piece.m_pRenderBatch->AddSkin(GetHostServices(), skin, false, bLightmapMode);
            piece.m_pRenderBatch->UploadIfBuffered(GetHostServices());
        }
    }

    // The node bounds are the local LOD-0 box.
    if (!m_vLods.empty() && m_cMeshBounds.IsValid())
        SetBounds(m_cMeshBounds);
    m_rebuild.m_bRebuildLodMeshes = false;
    // A one-shot request: the compute runs only if collections are dirty and one is ticked, and
    // the flag is dropped below either way.
    if (m_rebuild.m_bComputeAfterRebuild && m_rebuild.m_bCollectionsDirty && AnyCollectionTicked())
        RequestModelCompute();
    m_rebuild.m_bComputeAfterRebuild = false;
}
