$HEADER$
//  3D geometry, vertex stage, main pass into the deferred buffers

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
$GLSL_VERTEX_SHADER_INPUTS$
    // slot 0 is the position
    #define v2p_vInterpolant0 gl_Position
void main(void)
#else
void main(
$HLSL_VERTEX_SHADER_INPUTS$
          )
#endif
{
#if defined(KZ_XBOX_360)
    // the index stream numbers instances and vertices together
    float4 in_vInstancePosAndScalar;
    float4 in_vInstanceUpVectorAndLod1;
    float4 in_vInstanceRightVectorAndLod2;
    int nInstanceIndex = int((float(in_nIndex) + 0.5) / u_vInstanceCounts.x);
    int nMeshIndex = in_nIndex - nInstanceIndex * int(u_vInstanceCounts.x);
$VERTEX_360_VFETCH$
#endif

$VERTEX_UNPACK_INPUT_ATTRIBS$

#include "Include_VertexParams.fx"
$VERTEX_GET_CORE_PARAMS_FROM_INPUT_ATTRIBS$

#include "Include_VertexInstance.fx"
#include "Include_VertexLighting.fx"

    // lit later: the buffers take the surface only
    out_vPerVertexLightingColor = float3(1.0, 1.0, 1.0);

$VERTEX_PUT_CORE_PARAMS_INTO_PIXEL_ATTRIBS$
}
