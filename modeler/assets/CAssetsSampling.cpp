// Mask and displacement grids of an asset library: loading and the samples
// generators take while they compute geometry.

#include "assets/CAssets.h"

#include "assets/DisplacementNoise.h"
#include "assets/GreyImage.h"

#include <cmath>

namespace
{

// The material layer whose alpha holds the material's displacement.
const int kNormalLayer = 1;
const int kAlphaChannel = 4;

// The fraction of a coordinate in 0..1, negative ones from the other end;
// not-a-number samples as 0.
float Wrap01(float f)
{
    float fFrac = f - std::trunc(f);
    if (fFrac < 0.0f)
        fFrac += 1.0f;
    return fFrac >= 0.0f && fFrac <= 1.0f ? fFrac : 0.0f;
}

bool LoadMark(const bool& bMark)
{
    return __atomic_load_n(&bMark, __ATOMIC_ACQUIRE);
}

} // namespace

bool CAssets::LoadDisplacementImage(SRoughnessAsset& displacement)
{
    return LoadGreyImage(displacement.Pixels, displacement.Width, displacement.Height, displacement.FileName,
                         displacement.Channel, displacement.Smooth);
}

bool CAssets::LoadMaskImage(SMaskAsset& mask)
{
    return LoadGreyImage(mask.Pixels, mask.Width, mask.Height, mask.FileName, mask.Channel, 0.0f);
}

float CAssets::SampleGrid(const float* pGrid, int nWidth, int nHeight, float fU, float fV)
{
    const float x = Wrap01(fU) * static_cast<float>(nWidth);
    const float y = Wrap01(fV) * static_cast<float>(nHeight);
    int x0 = static_cast<int>(x);
    int y0 = static_cast<int>(y);
    // Taken before the wrap, so a coordinate that rounds up to the far edge
    // samples the first column, not a distance of a whole width from it.
    const float tx = x - static_cast<float>(x0);
    const float ty = y - static_cast<float>(y0);
    if (x0 >= nWidth)
        x0 = 0;
    if (y0 >= nHeight)
        y0 = 0;
    const int x1 = x0 + 1 >= nWidth ? 0 : x0 + 1;
    const int y1 = y0 + 1 >= nHeight ? 0 : y0 + 1;
    const float* pRow0 = pGrid + static_cast<size_t>(y0) * static_cast<size_t>(nWidth);
    const float* pRow1 = pGrid + static_cast<size_t>(y1) * static_cast<size_t>(nWidth);
    const float a = pRow0[x0] + (pRow0[x1] - pRow0[x0]) * tx;
    const float b = pRow1[x0] + (pRow1[x1] - pRow1[x0]) * tx;
    return a + (b - a) * ty;
}

float CAssets::SampleMask(const SMaskAsset& mask, float fU, float fV) const
{
    if (mask.Pixels.empty() || mask.Width <= 0 || mask.Height <= 0)
        return 0.0f;
    return SampleGrid(mask.Pixels.data(), mask.Width, mask.Height, fU, fV);
}

float CAssets::SampleDisplacementMap(int nId, float fU, float fV) const
{
    const SRoughnessAsset* pMap = Find(m_vDisplacements, m_mapDisplacements, nId);
    if (pMap == nullptr || pMap->Pixels.empty() || pMap->Width <= 0 || pMap->Height <= 0)
        return 0.5f;
    return SampleGrid(pMap->Pixels.data(), pMap->Width, pMap->Height, fU, fV);
}

void CAssets::RebuildMaterialDisplacement(SMaterialAsset& material) const
{
    material.EmbeddedRoughness.Channel = kAlphaChannel;
    material.EmbeddedRoughness.FileName = material.LayerFile[kNormalLayer];
    LoadDisplacementImage(material.EmbeddedRoughness);
    m_uiDisplacementRebuilds.fetch_add(1);
    __atomic_store_n(&material.RoughnessRebuild, false, __ATOMIC_RELEASE);
}

float CAssets::SampleMaterialDisplacement(int nMaterialId, float fU, float fV) const
{
    const SMaterialAsset* pFound = Find(m_vMaterials, m_mapMaterials, nMaterialId);
    if (pFound == nullptr)
        return 0.5f;
    if (LoadMark(pFound->RoughnessRebuild))
    {
        // The embedded grid is derived data the sample fills on demand; the
        // critical section lets exactly one thread build it while the others
        // wait, and they all read it afterwards.
#pragma omp critical(CAssetsMaterialDisplacement)
        {
            if (LoadMark(pFound->RoughnessRebuild))
                RebuildMaterialDisplacement(const_cast<SMaterialAsset&>(*pFound));
        }
    }
    const SRoughnessAsset& embedded = pFound->EmbeddedRoughness;
    if (embedded.Pixels.empty() || embedded.Width <= 0 || embedded.Height <= 0)
        return 0.5f;
    return SampleGrid(embedded.Pixels.data(), embedded.Width, embedded.Height, fU, fV);
}

float CAssets::SampleDisplacement(int nSource, int nMaterial, float fU, float fV) const
{
    switch (nSource)
    {
    case -2:
        return SampleGrid(DisplacementNoise::GetGrid(), DisplacementNoise::kSize, DisplacementNoise::kSize, fU,
                          4.0f * fV) *
                   0.5f +
               0.5f;
    case -3:
        return SampleMaterialDisplacement(nMaterial, fU, fV);
    default:
        return SampleDisplacementMap(nSource, fU, fV);
    }
}

int CAssets::LookupMaterialCacheEntry(int nMaterialId, bool bSeparateEntry, bool bAskBlend)
{
    bool bBlend = false;
    if (bAskBlend && nMaterialId != 0)
    {
        const SMaterialAsset* pMaterial = Find(m_vMaterials, m_mapMaterials, nMaterialId);
        bBlend = pMaterial != nullptr && pMaterial->BlendBranchIntersections;
    }
    const MaterialCacheKey key{static_cast<uint32_t>(nMaterialId), bSeparateEntry, bBlend};
    const auto it = m_materialCache.find(key);
    if (it != m_materialCache.end())
        return it->second;
    const int nNumber = static_cast<int>(m_materialCache.size()) + 1;
    m_materialCache.emplace(key, nNumber);
    return nNumber;
}
