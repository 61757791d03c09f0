/*
 * Runs the conversion of one raw tree as a fixed sequence, where later steps read what earlier
 * ones left in the raw tree and in sTree. The material list and the indices into it are settled
 * first, because a material's index is also the index of its render state. LODs, billboards and
 * the remaining states build on that. A failure is only remembered and does not cut the sequence
 * short.
 */
#include "convert/TreeConversion.h"

#include "materials/BillboardMaterial.h"
#include "materials/BillboardRenderState.h"
#include "convert/DrawCallOrder.h"
#include "materials/KindMaterials.h"
#include "convert/LodBuild.h"
#include "materials/MaterialPreparation.h"
#include "materials/PassRenderStates.h"
#include "materials/RenderStates.h"
#include "convert/TreeGlobals.h"
#include "convert/TreeWind.h"
#include "shaders/VertexDecls.h"

namespace Verdaxion
{

bool BuildTreeData70(STreeData70& sTree, SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    SRawMaterial sBillboardMaterial;
    // Extraction comes before the drop below, so that item indices are checked against the
    // shortened list they were renumbered for.
    const bool bBillboardMaterial = ExtractBillboardMaterial(sRawTree, sBillboardMaterial, sTree.m_strTreeName);
    // Every later step finds a material (and a render state) for each item.
    DropGeometryWithoutMaterial(sRawTree, sTree.m_strTreeName);

    const int32_t nMergeMode = sConfig.m_nMergeMaterials;
    PrepareRawMaterials(sRawTree, nMergeMode);
    // Modes 4 to 6 replace the whole material list and renumber the items, so this has to be
    // finished before BuildRenderStates.
    if (nMergeMode >= 4 && nMergeMode <= 6)
        SplitMaterialsByKind(sRawTree, sConfig);

    sTree.m_bDepthPrepass = sConfig.m_bDepth;
    sTree.m_bShadowCasting = sConfig.m_eShadowMaps != 0;

    const bool bMaterials = BuildRenderStates(sTree, sRawTree, sConfig);
    BuildLodsAndBillboards(sTree, sRawTree, sBillboardMaterial, sConfig);
    BuildWind(sTree, sRawTree, sConfig);
    BuildTreeGlobals(sTree, sRawTree, sConfig);
    BuildVertexDecls(sTree, sConfig);
    BuildBillboardRenderState(sTree, sRawTree, sBillboardMaterial, sConfig);
    if (sTree.m_bDepthPrepass)
        MakeDepthRenderStates(sTree);
    if (sTree.m_bShadowCasting)
        MakeShadowRenderStates(sTree);
    if (nMergeMode == 6)
        OrderDrawCallsByLowestLod(sTree);

    return bBillboardMaterial && bMaterials;
}

} // namespace Verdaxion
