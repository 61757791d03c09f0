/*
 * Sorts the geometry of each raw level of detail by material, turns it into draw calls, and then
 * adds billboards and index sizes. BuildLodsAndBillboards sizes the LOD list first, since
 * BuildLods fills existing entries and gives up when the counts disagree. BuildLods collects the
 * items per material, marks their kinds on the render state and passes them to AddDrawCall, which
 * builds vertices before indices. The wrappers merely point into the raw tree, so its lists must
 * not change during the build.
 */
#include "convert/LodBuild.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/Billboards.h"
#include "Core/CoreAssert.h"
#include "convert/DrawCallBuild.h"
#include "convert/GeometryWrapper.h"

namespace Verdaxion
{

namespace
{

// The raw lists in the order their items stand within a material's draw call.
struct SListKind
{
    ERawGeometryKind    m_eList;
    int                 m_nKind;
};

// Caps and fronds share one draw kind but stay separate lists, caps first. BuildDrawCall still
// moves facing-leaf vertices behind the meshes, while the indices keep this order.
const SListKind c_asListOrder[] =
{
    { RAW_GEOMETRY_BRANCH, DRAW_GEOMETRY_BRANCH },
    { RAW_GEOMETRY_CAP, DRAW_GEOMETRY_FROND_OR_CAP },
    { RAW_GEOMETRY_FROND, DRAW_GEOMETRY_FROND_OR_CAP },
    { RAW_GEOMETRY_LEAF, DRAW_GEOMETRY_LEAF },
    { RAW_GEOMETRY_FACING_LEAF, DRAW_GEOMETRY_FACING_LEAF },
    { RAW_GEOMETRY_MESH, DRAW_GEOMETRY_RIGID_MESH }
};

// Both build functions take the count from here, so they agree. Four raw LODs give 4 when enabled
// and 1 otherwise; none gives 0 either way.
size_t LodsToBuild(const SRawTree& sRawTree)
{
    return sRawTree.m_bLodEnabled ? sRawTree.m_aLods.size( ) : std::min<size_t>(1, sRawTree.m_aLods.size( ));
}

// Flags are only raised, so a state keeps the kinds marked by earlier LODs while later ones are
// built.
void MarkPresent(SRenderState& sState, int nKind)
{
    switch (nKind)
    {
    case DRAW_GEOMETRY_BRANCH:          sState.m_bBranchesPresent = 1; break;
    case DRAW_GEOMETRY_FROND_OR_CAP:    sState.m_bFrondsPresent = 1; break;
    case DRAW_GEOMETRY_FACING_LEAF:     sState.m_bFacingLeavesPresent = 1; break;
    case DRAW_GEOMETRY_LEAF:            sState.m_bLeavesPresent = 1; break;
    case DRAW_GEOMETRY_RIGID_MESH:      sState.m_bRigidMeshesPresent = 1; break;
    default:                            break;
    }
}

// The result is an index into m_abGeometryKinds, not a bit; the default keeps it within the array.
int GeometryKindFlag(int nKind)
{
    switch (nKind)
    {
    case DRAW_GEOMETRY_BRANCH:          return GEOMETRY_KIND_BRANCHES;
    case DRAW_GEOMETRY_FROND_OR_CAP:    return GEOMETRY_KIND_FRONDS_AND_CAPS;
    case DRAW_GEOMETRY_LEAF:            return GEOMETRY_KIND_LEAVES;
    case DRAW_GEOMETRY_FACING_LEAF:     return GEOMETRY_KIND_FACING_LEAVES;
    default:                            return GEOMETRY_KIND_RIGID_MESHES;
    }
}

// One draw call of the items, with their indices, when any has something to draw.
void AddDrawCall(SLod& sLod, std::vector<SGeometryWrapper>& vItems, SRenderState& sState, int nStateIndex,
                 const SVrt70ExporterConfig& sConfig)
{
    // On failure the new entry is already gone, and back( ) would name an earlier draw call or
    // none.
    if (!BuildDrawCall(sLod, vItems, sState, sConfig))
        return;
    if (!CORE_ASSERT(!sLod.m_vDrawCalls.empty( ), "!sDestLod.m_vDrawCalls.empty( )"))
        return;
    SDrawCall& sDrawCall = sLod.m_vDrawCalls.back( );
    // Needs the vertex offsets that BuildDrawCall has just written into these wrappers.
    AppendDrawCallIndices(sDrawCall, vItems);
    sDrawCall.m_nRenderStateIndex = nStateIndex;
    for (const SGeometryWrapper& sItem : vItems)
        sDrawCall.m_abGeometryKinds[GeometryKindFlag(sItem.m_nKind)] = true;
}

} // namespace

bool BuildLodsAndBillboards(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                            const SVrt70ExporterConfig& sConfig)
{
    // Without LODs enabled there is one LOD, if the raw tree has any.
    sTree.m_vLods.assign(LodsToBuild(sRawTree), SLod( ));

    BuildLods(sTree, sRawTree, sConfig);
    const bool bBillboards = BuildBillboards(sTree, sRawTree, sBillboardMaterial, sConfig);

    // The width depends on the final, shifted indices, so it is settled last: a highest index of
    // 65535 still fits 16 bits, 65536 does not.
    for (SLod& sLod : sTree.m_vLods)
        for (SDrawCall& sDrawCall : sLod.m_vDrawCalls)
            sDrawCall.m_b32BitIndices = std::any_of(sDrawCall.m_vIndices.begin( ), sDrawCall.m_vIndices.end( ),
                                                    [](uint32_t uiIndex) { return uiIndex > 0xFFFFu; });
    return bBillboards;
}

bool BuildLods(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    const size_t nLods = LodsToBuild(sRawTree);
    if (!CORE_ASSERT(sTree.m_vLods.size( ) == nLods, "sDestTree.m_vLods.size( ) == cSourceTree.m_aLods.size( )"))
        return true;

    // Raw material indices serve directly as render state indices, so this count bounds both.
    const size_t nStates = sTree.m_v3dRenderStates.size( );
    // Per material: whether this LOD names it, and its drawable items.
    std::vector<char> vNamed(nStates);
    std::vector<std::vector<SGeometryWrapper>> vGroups(nStates);
    std::vector<SGeometryWrapper> vSingle(1);

    for (size_t nLod = 0; nLod < nLods; ++nLod)
    {
        SLod& sLod = sTree.m_vLods[nLod];
        const SRawLod& sRawLod = sRawTree.m_aLods[nLod];
        if (sConfig.m_bBones)
            CopyLodBones(sLod, sRawLod);

        // The lists are reused for each LOD; items left from the previous one would be drawn
        // again.
        std::fill(vNamed.begin( ), vNamed.end( ), 0);
        for (std::vector<SGeometryWrapper>& vGroup : vGroups)
            vGroup.clear( );

        for (const SListKind& sList : c_asListOrder)
            for (const VerdaxionExporter::SGeometry& sItem : *sRawLod.GeometryList(sList.m_eList))
            {
                const uint32_t uiMaterial = sItem.m_uiMaterialIndex;
                // An item with an index out of range is dropped, and the rest of the LOD is still
                // built.
                if (!CORE_ASSERT(uiMaterial < nStates, "m_uiMaterialIndex < m_v3dRenderStates.size( )"))
                    continue;
                // Set before the test for empty items: with merging, a material named by empty
                // items alone still reaches BuildDrawCall, which resets its branch wind flags
                // without leaving a draw call.
                vNamed[uiMaterial] = 1;
                if (sItem.m_vVertices.empty( ) || sItem.m_vIndices.empty( ))
                    continue;
                SGeometryWrapper sWrapper;
                sWrapper.m_nKind = sList.m_nKind;
                sWrapper.m_pGeometry = &sItem;
                vGroups[uiMaterial].push_back(sWrapper);
                // Kinds are marked for the whole LOD before its first draw call is built, because
                // BuildDrawCall picks the streams from these flags.
                MarkPresent(sTree.m_v3dRenderStates[uiMaterial], sList.m_nKind);
            }

        for (size_t nState = 0; nState < nStates; ++nState)
        {
            if (!vNamed[nState])
                continue;
            SRenderState& sState = sTree.m_v3dRenderStates[nState];
            if (sConfig.m_nMergeMaterials != 0)
            {
                AddDrawCall(sLod, vGroups[nState], sState, int(nState), sConfig);
                continue;
            }
            for (const SGeometryWrapper& sItem : vGroups[nState])
            {
                // The wrapper is a copy, so the offset is noted there and not in the group.
                vSingle[0] = sItem;
                AddDrawCall(sLod, vSingle, sState, int(nState), sConfig);
            }
        }
    }
    return true;
}

void CopyLodBones(SLod& sLod, const SRawLod& sRawLod)
{
    sLod.m_vBones.clear( );
    sLod.m_vBones.reserve(sRawLod.m_vBones.size( ));
    for (const SRawBone& sRawBone : sRawLod.m_vBones)
    {
        SBone sBone;
        sBone.m_nId = sRawBone.m_nID;
        sBone.m_nParentId = sRawBone.m_nParentID;
        std::memcpy(sBone.m_afStart, sRawBone.m_afStart, sizeof(sBone.m_afStart));
        std::memcpy(sBone.m_afEnd, sRawBone.m_afEnd, sizeof(sBone.m_afEnd));
        sBone.m_fRadius = sRawBone.m_fRadius;
        sBone.m_fMass = sRawBone.m_fMass;
        sBone.m_fMassWithChildren = sRawBone.m_fMassWithChildren;
        sBone.m_bBreakable = sRawBone.m_bBreakable;
        sLod.m_vBones.push_back(sBone);
    }
}

} // namespace Verdaxion
