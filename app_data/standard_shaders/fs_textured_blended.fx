// Textured and lit branches: the diffuse texture blended with the detail
// texture by the vertex blend weight, then times the draw colour
// (register 60), lit as fs_lighting_include.fx says.

uniform sampler2D g_samDiffuse;
uniform sampler2D g_samDetailDiffuse;

#include "fs_lighting_include.fx"

void main()
{
    vec4 vTexel = texture2D(g_samDiffuse, v_vTexCoords.xy);
    // Register 40.x switches the detail layer on; the blend weight is 1 where unblended.
    vec4 vDetail = texture2D(g_samDetailDiffuse, v_vTexCoords.zw);
    vTexel = mix(vTexel, vDetail, clamp((1.0 - v_vShading.y) * REG(40).x, 0.0, 1.0));
#ifdef SEASON_BLENDING
    vTexel.rgb = mix(vTexel.rgb, vTexel.rgb * REG(33).rgb, clamp(REG(28).y, 0.0, 1.0));
#endif
    gl_FragColor = ShadeTexel(vTexel);
}
