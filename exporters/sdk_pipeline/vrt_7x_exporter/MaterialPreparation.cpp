/*
 * Chooses by merge mode whether a tree's materials are left separate, deduplicated, or
 * deduplicated and merged.
 */
#include "MaterialPreparation.h"

#include "MaterialDeduplication.h"
#include "MaterialMerger.h"
#include "MaterialUsage.h"
#include "RawTree.h"
#include "VrtMaterialComparator.h"

void PrepareRawMaterials(SRawTree& sTree, int32_t nMergeMode)
{
    // Modes 4 to 6 keep the material list as it is and just flag usage.
    if (nMergeMode >= 4 && nMergeMode <= 6)
    {
        FlagMaterialUsage(sTree);
        return;
    }

    VerdaxionExporter::DeduplicateMaterials(sTree, g_cVrtMaterialComparator, true);
    // Flagging follows deduplication because that step rebuilds the list and rewrites the indices.
    FlagMaterialUsage(sTree);
    if (nMergeMode != 0)
    {
        // Mode 2 passes true for both arguments, mode 3 for the first alone, and other non-zero
        // modes for neither.
        const bool bAggressive = nMergeMode == 2 || nMergeMode == 3;
        CMaterialMerger().Merge(sTree, bAggressive, nMergeMode == 2);
    }
}
