/*
 * Builds the one table that ties each vertex element of the XML form to its byte offset in
 * SRawVertex, so that other code, such as the geometry check, can walk a vertex without naming its
 * fields. The entries follow field order but leave out the wind flag and the extra values, so an
 * offset cannot be worked out from a table position: the last entry has position 38, yet lies at
 * byte 168, not 152.
 */
#include "raw/RawGeometry.h"

namespace
{
// Adds 4 bytes per array index to the start of the member: RAW_NORMAL_Y is 36 + 4 * 1 = byte 40.
// It marks the entry as a float, so the integer BoneID has to be written out by hand below.
#define RAW_COMPONENT(component, member, index) \
    {RawVertexComponentName(component), offsetof(SRawVertex, member) + 4 * (index), false}
} // namespace

const std::vector<SRawVertexComponent>& RawVertexComponents()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // while the program runs. The entries keep plain pointers to the element names, which must
    // live as long as the table.
    static const std::vector<SRawVertexComponent> s_vComponents = {
        RAW_COMPONENT(RAW_ANCHOR_X, m_afAnchor, 0),
        RAW_COMPONENT(RAW_ANCHOR_Y, m_afAnchor, 1),
        RAW_COMPONENT(RAW_ANCHOR_Z, m_afAnchor, 2),
        RAW_COMPONENT(RAW_OFFSET_X, m_afOffset, 0),
        RAW_COMPONENT(RAW_OFFSET_Y, m_afOffset, 1),
        RAW_COMPONENT(RAW_OFFSET_Z, m_afOffset, 2),
        RAW_COMPONENT(RAW_LOD_OFFSET_X, m_afLodOffset, 0),
        RAW_COMPONENT(RAW_LOD_OFFSET_Y, m_afLodOffset, 1),
        RAW_COMPONENT(RAW_LOD_OFFSET_Z, m_afLodOffset, 2),
        RAW_COMPONENT(RAW_NORMAL_X, m_afNormal, 0),
        RAW_COMPONENT(RAW_NORMAL_Y, m_afNormal, 1),
        RAW_COMPONENT(RAW_NORMAL_Z, m_afNormal, 2),
        RAW_COMPONENT(RAW_TANGENT_X, m_afTangent, 0),
        RAW_COMPONENT(RAW_TANGENT_Y, m_afTangent, 1),
        RAW_COMPONENT(RAW_TANGENT_Z, m_afTangent, 2),
        RAW_COMPONENT(RAW_BINORMAL_X, m_afBinormal, 0),
        RAW_COMPONENT(RAW_BINORMAL_Y, m_afBinormal, 1),
        RAW_COMPONENT(RAW_BINORMAL_Z, m_afBinormal, 2),
        RAW_COMPONENT(RAW_TEXCOORD_U, m_afTexcoord, 0),
        RAW_COMPONENT(RAW_TEXCOORD_V, m_afTexcoord, 1),
        RAW_COMPONENT(RAW_DETAIL_TEXCOORD_U, m_afDetailTexcoord, 0),
        RAW_COMPONENT(RAW_DETAIL_TEXCOORD_V, m_afDetailTexcoord, 1),
        RAW_COMPONENT(RAW_LIGHTMAP_TEXCOORD_U, m_afLightmapTexcoord, 0),
        RAW_COMPONENT(RAW_LIGHTMAP_TEXCOORD_V, m_afLightmapTexcoord, 1),
        RAW_COMPONENT(RAW_WIND_BRANCH_X, m_afWindBranch, 0),
        RAW_COMPONENT(RAW_WIND_BRANCH_Y, m_afWindBranch, 1),
        RAW_COMPONENT(RAW_WIND_BRANCH_Z, m_afWindBranch, 2),
        RAW_COMPONENT(RAW_WIND_BRANCH_W, m_afWindBranch, 3),
        RAW_COMPONENT(RAW_WIND_NON_BRANCH_X, m_afWindNonBranch, 0),
        RAW_COMPONENT(RAW_WIND_NON_BRANCH_Y, m_afWindNonBranch, 1),
        RAW_COMPONENT(RAW_WIND_NON_BRANCH_Z, m_afWindNonBranch, 2),
        {RawVertexComponentName(RAW_BONE_ID), offsetof(SRawVertex, m_nBoneID), true},
        RAW_COMPONENT(RAW_AMBIENT_OCCLUSION, m_fAmbientOcclusion, 0),
        RAW_COMPONENT(RAW_BRANCH_BLEND_TEXCOORD_U, m_afBranchBlendTexCoord, 0),
        RAW_COMPONENT(RAW_BRANCH_BLEND_TEXCOORD_V, m_afBranchBlendTexCoord, 1),
        RAW_COMPONENT(RAW_BRANCH_BLEND_TEXCOORD_W, m_afBranchBlendTexCoord, 2),
        RAW_COMPONENT(RAW_BRANCH_BLEND_DETAIL_TEXCOORD_U, m_afBranchBlendDetailTexCoord, 0),
        RAW_COMPONENT(RAW_BRANCH_BLEND_DETAIL_TEXCOORD_V, m_afBranchBlendDetailTexCoord, 1),
        {kRawUOffsetName, offsetof(SRawVertex, m_fUOffset), false},
    };
    return s_vComponents;
}

