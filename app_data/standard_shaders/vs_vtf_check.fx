// Built once per shader load: links only where the vertex stage can read
// textures, which rolling wind needs.
#include "vs_common_include.fx"

void main()
{
    vec4 vNoise = texture2DLod(g_samNoiseKernel, in_vTexCoords.xy, 0.0);
    WriteVaryings(in_vPosition.xyz + vNoise.xyz * REG(38).w, in_vNormal, 1.0);
}
