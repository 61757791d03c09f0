/*
 * Works out what atlas size a tree asks for from its compiled record and passes it straight to the
 * tree, keeping no state between calls.
 */
#include "billboards/UpdateTreeBillboardImages.h"

#include "billboards/BillboardViews.h"
#include "settings/CSettingsTree.h"
#include "tree/SCompilerTreeRecord.h"

#include <cmath>

ZelVector2 TreeBillboardBaseSize(const SCompilerTreeRecord& record)
{
    const float fStart = record.m_fBillboardStart;
    // The finiteness test also stops NaN, which would pass the comparison with 0.
    if (record.m_vLods.empty() || !std::isfinite(fStart) || fStart <= 0.0f)
        return ZelVector2(0.0f, 0.0f);
    const SCompilerLod& lod = record.m_vLods.back();
    return BillboardBaseSize(lod.m_fRadius, lod.m_vBoundsMax.z - lod.m_vBoundsMin.z, fStart);
}

bool UpdateTreeBillboardImages(CSettingsTree& tree)
{
    return tree.UpdateBillboardTextures(TreeBillboardBaseSize(tree.GetRecord()));
}
