/*
 * Chooses by merge mode how far a raw tree's materials are de-duplicated, marked and merged.
 */
#include "materials/MaterialPreparation.h"

#include "MaterialDeduplication.h"
#include "materials/MaterialMerger.h"
#include "materials/MaterialUsage.h"
#include "raw/RawTree.h"
#include "materials/VrtMaterialComparator.h"

void PrepareRawMaterials(SRawTree& sTree, int32_t nMergeMode)
{
    if (nMergeMode >= 4 && nMergeMode <= 6)
    {
        FlagMaterialUsage(sTree);
        return;
    }

    VerdaxionExporter::DeduplicateMaterials(sTree, g_cVrtMaterialComparator, true);
    // Must come before the merge, because CanMerge reads the branch mark to keep branch materials
    // apart from the rest.
    FlagMaterialUsage(sTree);
    if (nMergeMode != 0)
    {
        const bool bAggressive = nMergeMode == 2 || nMergeMode == 3;
        CMaterialMerger().Merge(sTree, bAggressive, nMergeMode == 2);
    }
}
