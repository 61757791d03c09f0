/*
 * Converts a raw tree's billboards into the SBillboardSet of the exported tree. BuildBillboards
 * copies textures and sizes, reduces each vertical image to an atlas rectangle, then has SetCutout
 * and SetHorizontalCorners fill the polygon and the flat square. Texture v values go through TexV,
 * so both kinds of billboard follow the same flip setting.
 */
#include "convert/Billboards.h"

#include <algorithm>

#include "Core/CoordSys.h"
#include "run/ExporterConsole.h"

namespace Verdaxion
{

namespace
{

const int32_t c_nLargestShortIndex = 0xFFFF;

// With the flag set v passes through unchanged; without it 0.25 becomes 0.75.
float TexV(float fV, const SVrt70ExporterConfig& sConfig)
{
    return sConfig.m_bFlipTexCoords ? fV : 1.0f - fV;
}

// A cutout whose every index names one of its vertices and fits 16 bits.
bool IsUsableCutout(const SRawBillboards& sRaw, const std::string& strTreeName)
{
    const int32_t nVertices = int32_t(sRaw.m_vCutoutVertices.size( ));
    // Finds the first bad index, which the warning then names. The 16-bit limit matters only for
    // cutouts with more than 65536 vertices.
    const auto itBad = std::find_if(sRaw.m_vCutoutIndices.begin( ), sRaw.m_vCutoutIndices.end( ),
        [nVertices](int32_t nIndex) { return nIndex < 0 || nIndex >= nVertices || nIndex > c_nLargestShortIndex; });
    if (itBad == sRaw.m_vCutoutIndices.end( ))
        return true;
    PrintConsoleLine("<warning> The billboard cutout of [%s] names vertex %d of %d; billboards use the whole "
                     "square\n", strTreeName.c_str( ), int(*itBad), int(nVertices));
    return false;
}

void SetCutout(SBillboardSet& sSet, const SRawBillboards& sRaw, const std::string& strTreeName)
{
    sSet.m_vCutoutVertices.clear( );
    sSet.m_vCutoutIndices.clear( );
    // A cutout needs both vertices and indices (the reader keeps both or neither).
    if (sRaw.m_vCutoutVertices.empty( ) || sRaw.m_vCutoutIndices.empty( ) || !IsUsableCutout(sRaw, strTreeName))
    {
        // Falls back to the full unit square, split into triangles 0-1-2 and 0-2-3 along one
        // diagonal.
        sSet.m_vCutoutVertices = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f };
        sSet.m_vCutoutIndices = { 0, 1, 2, 0, 2, 3 };
        return;
    }
    sSet.m_vCutoutVertices.reserve(2 * sRaw.m_vCutoutVertices.size( ));
    for (const SRawCutoutVertex& sVertex : sRaw.m_vCutoutVertices)
    {
        sSet.m_vCutoutVertices.push_back(sVertex.m_fX);
        sSet.m_vCutoutVertices.push_back(sVertex.m_fY);
    }
    // Narrows to 16 bits without loss, because IsUsableCutout has already refused negative indices
    // and those above 0xFFFF.
    sSet.m_vCutoutIndices.assign(sRaw.m_vCutoutIndices.begin( ), sRaw.m_vCutoutIndices.end( ));
}

// The horizontal billboard's square of half width s at height h, laid flat
// in the current coordinate system.
void SetHorizontalCorners(SBillboardSet& sSet, float s, float h)
{
    // With s = 2 and h = 5, corner 0 is (-2, 5, 2) in right-handed Y-up but (-2, -2, 5) in the
    // default case. The corner order must stay in step with the texture coordinates, which are
    // paired by index.
    float (&c)[4][3] = sSet.m_aafHorizontalCorners;
    switch (GetCoordSysType( ))
    {
    case COORD_SYS_RIGHT_HANDED_Y_UP:
        c[0][0] = -s; c[0][1] = h; c[0][2] = s;
        c[1][0] = s;  c[1][1] = h; c[1][2] = s;
        c[2][0] = s;  c[2][1] = h; c[2][2] = -s;
        c[3][0] = -s; c[3][1] = h; c[3][2] = -s;
        break;
    case COORD_SYS_LEFT_HANDED_Z_UP:
        c[0][0] = -s; c[0][1] = s;  c[0][2] = h;
        c[1][0] = s;  c[1][1] = s;  c[1][2] = h;
        c[2][0] = s;  c[2][1] = -s; c[2][2] = h;
        c[3][0] = -s; c[3][1] = -s; c[3][2] = h;
        break;
    case COORD_SYS_LEFT_HANDED_Y_UP:
        c[0][0] = -s; c[0][1] = h; c[0][2] = -s;
        c[1][0] = s;  c[1][1] = h; c[1][2] = -s;
        c[2][0] = s;  c[2][1] = h; c[2][2] = s;
        c[3][0] = -s; c[3][1] = h; c[3][2] = s;
        break;
    default:
        c[0][0] = -s; c[0][1] = -s; c[0][2] = h;
        c[1][0] = s;  c[1][1] = -s; c[1][2] = h;
        c[2][0] = s;  c[2][1] = s;  c[2][2] = h;
        c[3][0] = -s; c[3][1] = s;  c[3][2] = h;
        break;
    }
}

} // namespace

bool BuildBillboards(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                     const SVrt70ExporterConfig& sConfig)
{
    SBillboardSet& sSet = sTree.m_sBillboards;
    const SRawBillboards& sRaw = sRawTree.m_sBillboards;

    sSet.m_strDiffuseTexture = sBillboardMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE];
    sSet.m_strNormalTexture = sBillboardMaterial.m_astrTextures[RAW_TEXTURE_NORMAL];
    sSet.m_fWidth = sRaw.m_fWidth;
    // The base shifts both ends: height 10 and base -1 give a top of 9 and a bottom of -1.
    sSet.m_fTop = sRaw.m_fHeight + sRaw.m_fBase;
    sSet.m_fBottom = sRaw.m_fBase;

    // Corners 0 and 2 span each image's rectangle in the atlas.
    sSet.m_nNumBillboards = int(sRaw.m_vVertical.size( ));
    sSet.m_vTexCoords.clear( );
    sSet.m_vTexCoords.reserve(4 * sRaw.m_vVertical.size( ));
    sSet.m_vRotated.clear( );
    sSet.m_vRotated.reserve(sRaw.m_vVertical.size( ));
    for (const SRawBillboard& sBillboard : sRaw.m_vVertical)
    {
        const float fU0 = sBillboard.m_afTexcoords[0][0];
        const float fV0 = TexV(sBillboard.m_afTexcoords[0][1], sConfig);
        const float fU2 = sBillboard.m_afTexcoords[2][0];
        const float fV2 = TexV(sBillboard.m_afTexcoords[2][1], sConfig);
        // Width and height are signed differences. Corner v values of 0.25 and 0.75 without the
        // flip flag become 0.75 and 0.25, so the stored height is -0.5.
        sSet.m_vTexCoords.insert(sSet.m_vTexCoords.end( ), { fU0, fV0, fU2 - fU0, fV2 - fV0 });
        sSet.m_vRotated.push_back(sBillboard.m_bRotated ? 1 : 0);
    }

    SetCutout(sSet, sRaw, sTree.m_strTreeName);

    sSet.m_bHorizontalBillboard = sRaw.m_bHorizontal;
    // The corners are filled even when there is no horizontal billboard, so m_bHorizontalBillboard
    // decides whether they mean anything.
    SetHorizontalCorners(sSet, sRaw.m_fHorizontalWidth * 0.5f, sRaw.m_fHorizontalZ);
    for (int k = 0; k < 4; ++k)
    {
        sSet.m_aafHorizontalTexCoords[k][0] = sRaw.m_afHorizontalTexcoords[k][0];
        sSet.m_aafHorizontalTexCoords[k][1] = TexV(sRaw.m_afHorizontalTexcoords[k][1], sConfig);
    }
    return true;
}

} // namespace Verdaxion
