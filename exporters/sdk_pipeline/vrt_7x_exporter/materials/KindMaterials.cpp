/*
 * Replaces the raw material list by one in which a material used by several kinds of geometry is
 * split into copies, while items whose materials are alike can share a copy. SplitMaterialsByKind
 * hands each item's old material to FindOrAddKindMaterial, which searches the new list by usage
 * marks, values and textures before it adds a copy. MarkKind writes the marks that CandidateMarks
 * later asks for, so a change to one has to be matched in the other.
 */
#include "materials/KindMaterials.h"

#include "materials/MaterialMatch.h"

namespace Verdaxion
{

namespace
{

// The usage marks that make a copy a candidate for items of the kind.
uint32_t CandidateMarks(int nKind)
{
    // Caps and fronds ask for the same marks because MarkKind marks a cap's copy as a frond, which
    // lets the two kinds share one copy. The 0 for an unknown kind matches no candidate, so such a
    // call always adds a copy.
    switch (nKind)
    {
    case RAW_GEOMETRY_BRANCH:       return RAW_MATERIAL_USED_BY_BRANCH;
    case RAW_GEOMETRY_FROND:
    case RAW_GEOMETRY_CAP:          return RAW_MATERIAL_USED_BY_FROND | RAW_MATERIAL_USED_BY_CAP;
    case RAW_GEOMETRY_FACING_LEAF:  return RAW_MATERIAL_USED_BY_FACING_LEAF;
    case RAW_GEOMETRY_LEAF:         return RAW_MATERIAL_USED_BY_LEAF;
    case RAW_GEOMETRY_MESH:         return RAW_MATERIAL_USED_BY_MESH;
    default:                        return 0;
    }
}

void SetFlag(uint32_t& uiFlags, uint32_t uiFlag, bool bSet)
{
    uiFlags = bSet ? (uiFlags | uiFlag) : (uiFlags & ~uiFlag);
}

// The copy's usage marks: its own kind, or for grass every kind but branches,
// whose geometry is drawn alike.
void MarkKind(uint32_t& uiFlags, int nKind, bool bGrass)
{
    // The first-LOD mark is set whichever LOD the item is in. The kind marks are each set or
    // cleared, so those of the source material do not survive; its other flags pass through.
    uiFlags |= RAW_MATERIAL_USED_BY_FIRST_LOD;
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_BRANCH, nKind == RAW_GEOMETRY_BRANCH && !bGrass);
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_CAP, false);
    // For grass, the copy made for a leaf also carries the facing-leaf, frond and mesh marks, so a
    // later frond item with equal values can take it.
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_LEAF, bGrass || nKind == RAW_GEOMETRY_LEAF);
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_FACING_LEAF, bGrass || nKind == RAW_GEOMETRY_FACING_LEAF);
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_FROND, bGrass || nKind == RAW_GEOMETRY_FROND || nKind == RAW_GEOMETRY_CAP);
    SetFlag(uiFlags, RAW_MATERIAL_USED_BY_MESH, bGrass || nKind == RAW_GEOMETRY_MESH);
}

// -merge_materials 4 draws every kind with one fixed set of effects.
void UseSharedShaderValues(SRawMaterial& sMaterial, const SVrt70ExporterConfig& sConfig)
{
    int32_t* pRender = sMaterial.m_anRenderStates;
    // These are the marks MarkKind has just written, not those of the source material, so MarkKind
    // has to run first.
    const bool bBranch = (sMaterial.m_uiFlags & RAW_MATERIAL_USED_BY_BRANCH) != 0;
    const bool bLeaf = (sMaterial.m_uiFlags & (RAW_MATERIAL_USED_BY_LEAF | RAW_MATERIAL_USED_BY_FACING_LEAF)) != 0;

    sMaterial.m_nCulling = bBranch ? 1 : 0;
    pRender[RAW_RENDER_CONTRAST] = 1;
    pRender[RAW_RENDER_SPECULAR] = 1;
    pRender[RAW_RENDER_LOD] = 1;
    pRender[RAW_RENDER_WIND_EFFECT] = sConfig.m_bWind ? 3 : 0;
    pRender[RAW_RENDER_DETAIL] = bBranch ? 1 : 0;
    pRender[RAW_RENDER_BRANCH_SEAM_BLENDING] = bBranch ? 1 : 0;
    // Copies in a grass tree carry the leaf marks and no branch mark, so they all get transmission
    // and none of the branch effects. In other trees only leaves and facing leaves get it.
    pRender[RAW_RENDER_TRANSMISSION] = (!bBranch && bLeaf) ? 1 : 0;
}

} // namespace

void SplitMaterialsByKind(SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    // The visiting order decides the order of the new materials, and with it the order of the
    // render states.
    static const ERawGeometryKind c_aeListOrder[] = { RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_FROND, RAW_GEOMETRY_CAP,
                                                      RAW_GEOMETRY_LEAF, RAW_GEOMETRY_FACING_LEAF, RAW_GEOMETRY_MESH };
    std::vector<SRawMaterial> vNew;
    for (SRawLod& sLod : sRawTree.m_aLods)
        for (const ERawGeometryKind eKind : c_aeListOrder)
            for (VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
            {
                // An item that names no material is pointed past any list.
                if (sItem.m_uiMaterialIndex >= sRawTree.m_vMaterials.size( ))
                {
                    // The old index could fall inside the new list, which may be longer: with 2
                    // old and 5 new materials, index 3 would suddenly name one. The largest value
                    // keeps the item without a material.
                    sItem.m_uiMaterialIndex = uint32_t(-1);
                    continue;
                }
                // The index is read against the old list and overwritten with one for vNew. Each
                // item is visited once, so a new index is never looked up in the old list.
                sItem.m_uiMaterialIndex = FindOrAddKindMaterial(sRawTree.m_vMaterials[sItem.m_uiMaterialIndex], vNew,
                                                                eKind, sRawTree.m_bUsedAsGrass, sConfig);
            }
    // The swap waits until all items are done, since their lookups need the old list. Materials
    // that no item named are gone afterwards.
    sRawTree.m_vMaterials.swap(vNew);
}

uint32_t FindOrAddKindMaterial(const SRawMaterial& sMaterial, std::vector<SRawMaterial>& vNew, int nKind,
                               bool bUsedAsGrass, const SVrt70ExporterConfig& sConfig)
{
    const uint32_t uiMarks = CandidateMarks(nKind);
    // The first match wins. In modes 5 and 6, a material on a branch and two leaves of a tree that
    // is not grass gives copy 0 for the branch; the first leaf finds no leaf mark there and adds
    // copy 1, which the second leaf reuses if the textures match.
    for (size_t i = 0; i < vNew.size( ); ++i)
    {
        const SRawMaterial& sCandidate = vNew[i];
        if ((sCandidate.m_uiFlags & uiMarks) != 0 && MaterialsEqualForSharing(sCandidate, sMaterial, sConfig)
            && TexturesMatch(sCandidate, sMaterial, true))
            return uint32_t(i);
    }

    // In the call above sMaterial lies in the old list, so growing vNew does not move it. The
    // candidate reference must not be used past this point.
    vNew.push_back(sMaterial);
    SRawMaterial& sCopy = vNew.back( );
    MarkKind(sCopy.m_uiFlags, nKind, bUsedAsGrass);
    if (sConfig.m_nMergeMaterials == 4)
        UseSharedShaderValues(sCopy, sConfig);
    return uint32_t(vNew.size( ) - 1);
}

bool MaterialsEqualForSharing(const SRawMaterial& a, const SRawMaterial& b, const SVrt70ExporterConfig& sConfig)
{
    // Fields compared neither here nor by the texture match do not keep materials apart; the
    // shared copy has them from the material that came first, as with the name.
    static const ERawRenderStateValue c_aeShaderValues[] =
    {
        RAW_RENDER_LIGHTING_MODEL, RAW_RENDER_CONTRAST, RAW_RENDER_SPECULAR, RAW_RENDER_TRANSMISSION,
        RAW_RENDER_DETAIL, RAW_RENDER_LOD, RAW_RENDER_BRANCH_SEAM_BLENDING
    };

    // The floats are compared exactly, so values that differ only by rounding keep two materials
    // apart.
    bool bEqual = a.m_uiDiffuse == b.m_uiDiffuse && a.m_uiAmbient == b.m_uiAmbient && a.m_uiSpecular == b.m_uiSpecular
               && a.m_uiTransmission == b.m_uiTransmission
               && a.m_fShininess == b.m_fShininess && a.m_fLightScalar == b.m_fLightScalar
               && a.m_fAlphaScalar == b.m_fAlphaScalar && a.m_fContrast == b.m_fContrast
               && a.m_fViewDependence == b.m_fViewDependence && a.m_fShadowLightness == b.m_fShadowLightness
               && a.m_nCulling == b.m_nCulling
               && a.m_fBranchBlendWeight == b.m_fBranchBlendWeight && a.m_fBranchBlendContrast == b.m_fBranchBlendContrast;
    for (const ERawRenderStateValue eValue : c_aeShaderValues)
        bEqual = bEqual && a.m_anRenderStates[eValue] == b.m_anRenderStates[eValue];

    // The fade flag separates materials in mode 5 only; in the other modes the first material's
    // flag stands for both.
    if (sConfig.m_nMergeMaterials == 5)
        bEqual = bEqual && (a.m_uiFlags & RAW_MATERIAL_FADE_TO_BILLBOARD) == (b.m_uiFlags & RAW_MATERIAL_FADE_TO_BILLBOARD);
    // Without wind, materials with the wind effects 0 and 2 can share a copy if all else is equal.
    if (sConfig.m_bWind)
        bEqual = bEqual && a.m_anRenderStates[RAW_RENDER_WIND_EFFECT] == b.m_anRenderStates[RAW_RENDER_WIND_EFFECT];
    return bEqual;
}

} // namespace Verdaxion
