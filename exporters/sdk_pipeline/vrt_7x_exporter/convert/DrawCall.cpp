/*
 * Maps vertex property numbers to a draw call's member vectors, so that other code can size or
 * read streams in a loop over properties. The non-const lookup holds the one mapping table, and
 * the const lookup and the size query go through it. Bone ids are integers and stay outside that
 * table.
 */
#include "convert/DrawCall.h"

#include "Core/VertexDecl.h"

namespace Verdaxion
{

int SDrawCall::NumVertices(void) const
{
    // Positions define the vertex count: 12 floats make 4 vertices. Code that fills the other
    // streams has to keep them in step.
    return static_cast<int>(m_vPositions.size( ) / 3);
}

const std::vector<float>* SDrawCall::FloatStream(int nProperty) const
{
    // Casting const away shares the one switch; the overload called only takes an address, and the
    // result is const again.
    return const_cast<SDrawCall*>(this)->FloatStream(nProperty);
}

std::vector<float>* SDrawCall::FloatStream(int nProperty)
{
    switch (nProperty)
    {
    case VERTEX_PROPERTY_POSITION:                      return &m_vPositions;
    case VERTEX_PROPERTY_DIFFUSE_TEXCOORDS:             return &m_vDiffuseTexCoords;
    case VERTEX_PROPERTY_NORMAL:                        return &m_vNormals;
    case VERTEX_PROPERTY_LOD_POSITION:                  return &m_vLodPositions;
    case VERTEX_PROPERTY_GEOMETRY_TYPE_HINT:            return &m_vGeometryTypeHints;
    case VERTEX_PROPERTY_LEAF_CARD_CORNER:              return &m_vLeafCardCorners;
    case VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR:          return &m_vLeafCardLodScalars;
    case VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET:  return &m_vLeafCardSelfShadowOffsets;
    case VERTEX_PROPERTY_WIND_BRANCH_DATA:              return &m_vWindBranchData;
    case VERTEX_PROPERTY_WIND_EXTRA_DATA:               return &m_vWindExtraData;
    case VERTEX_PROPERTY_WIND_FLAGS:                    return &m_vWindFlags;
    case VERTEX_PROPERTY_LEAF_ANCHOR_POINT:             return &m_vLeafAnchorPoints;
    case VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE:           return &m_vBranchSeamDiffuse;
    case VERTEX_PROPERTY_BRANCH_SEAM_DETAIL:            return &m_vBranchSeamDetail;
    case VERTEX_PROPERTY_DETAIL_TEXCOORDS:              return &m_vDetailTexCoords;
    case VERTEX_PROPERTY_TANGENT:                       return &m_vTangents;
    case VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS:            return &m_vLightmapTexCoords;
    case VERTEX_PROPERTY_AMBIENT_OCCLUSION:             return &m_vAmbientOcclusions;
    default:                                            return nullptr;
    }
}

size_t SDrawCall::StreamSize(int nProperty) const
{
    // The float lookup gives null for bone ids, which would read as size 0 below.
    if (nProperty == VERTEX_PROPERTY_BONE_ID)
        return m_vBoneIDs.size( );
    const std::vector<float>* pStream = FloatStream(nProperty);
    return pStream ? pStream->size( ) : 0;
}

} // namespace Verdaxion
