/*
 * Keeps one record per level of detail, with its parts, and strips them selectively. Prepare comes
 * first: it either leaves matching records alone or rebuilds the whole list. The Clear methods go
 * through all levels and tolerate missing parts, while the Drop methods work on one level and
 * count on its parts being there.
 */
#include "meshing/spine/SpineLevelRecords.h"

#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

#include <memory>

void SpineLevelRecords::Prepare(std::vector<SpineLod>& lods, int nLevels, int nParts)
{
    bool bRebuild = static_cast<int>(lods.size()) != nLevels;
    for (const SpineLod& lod : lods)
    {
        // One missing part in any level rebuilds all of them. Parts beyond nParts are not looked
        // at, so going from forked to unforked keeps the records.
        for (int p = 0; p < nParts && !bRebuild; ++p)
            bRebuild = !lod.m_apParts[p];
    }
    if (!bRebuild)
        return;
    for (SpineLod& lod : lods)
        lod.Free();
    lods.clear();
    lods.resize(static_cast<size_t>(nLevels));
    for (SpineLod& lod : lods)
    {
        for (int p = 0; p < nParts; ++p)
            lod.m_apParts[p] = std::make_unique<SpinePart>();
    }
}

void SpineLevelRecords::ClearBranches(std::vector<SpineLod>& lods, bool bForked)
{
    for (SpineLod& lod : lods)
    {
        if (SpinePart* pMain = lod.m_apParts[0].get())
        {
            for (SpineVertex& sample : pMain->m_vSpine)
            {
                sample.m_nFirstRingVertex = -1;
                sample.m_nRingVertexCount = 0;
            }
            pMain->m_pBranchSkin.reset();
            pMain->m_pCap.reset();
        }
        if (!bForked)
            continue;
        // Runs over all the part slots a record has, so slots without a part are skipped.
        for (int p = 1; p < SpineLod::kPartCount; ++p)
        {
            if (SpinePart* pPart = lod.m_apParts[p].get())
            {
                pPart->m_pBranchSkin.reset();
                pPart->m_pCap.reset();
            }
        }
    }
}

void SpineLevelRecords::ClearFronds(std::vector<SpineLod>& lods, int nParts)
{
    for (SpineLod& lod : lods)
    {
        for (int p = 0; p < nParts; ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            for (SpineVertex& sample : pPart->m_vSpine)
            {
                sample.m_nFrondFirstVertex = -1;
                sample.m_nFrondVertexCount = 0;
            }
            // Start and end both at 0 make an empty range, since FrondStrip::Build wants the start
            // below the end.
            pPart->m_nFrondStart = 0;
            pPart->m_nFrondEnd = 0;
            pPart->m_nFrondCount = 0;
            pPart->m_nFrondIndexCount = 0;
            pPart->m_fFrondLength = 0.0f;
            pPart->m_pFrondSkin.reset();
            pPart->m_pFrondMeshSkin.reset();
        }
    }
}

void SpineLevelRecords::DropBranchSkins(SpineLod& lod, int nParts)
{
    for (int p = 0; p < nParts; ++p)
    {
        // Parts are used without a null test, so nParts must not exceed what Prepare made. The
        // spine samples keep their ring ranges here, unlike in ClearBranches.
        lod.m_apParts[p]->m_pBranchSkin.reset();
        lod.m_apParts[p]->m_pCap.reset();
    }
}

void SpineLevelRecords::DropFrondSkins(SpineLod& lod, int nParts)
{
    for (int p = 0; p < nParts; ++p)
    {
        // Only the skins go; the frond range, counts and sample rows stay as they were.
        lod.m_apParts[p]->m_pFrondSkin.reset();
        lod.m_apParts[p]->m_pFrondMeshSkin.reset();
    }
}
