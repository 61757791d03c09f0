$HEADER$
//  3D geometry, vertex stage, shadow-map pass

$DEFINES$

#include "Include_Common.fx"

#if (KZ_OPENGL)
$GLSL_VERTEX_SHADER_INPUTS$

void main(void)
#else
void main(
$HLSL_VERTEX_SHADER_INPUTS$
              , out float4 v2p_vDepthPosition : KZ_VS_OUT_POS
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

#if (KZ_OPENGL)
    gl_Position = out_vProjection;
#else
    v2p_vDepthPosition = out_vProjection;
#endif
}
