// Textured and lit geometry: diffuse texture times the draw colour
// (register 60), lit as fs_lighting_include.fx says.

uniform sampler2D g_samDiffuse;

#include "fs_lighting_include.fx"

void main()
{
    vec4 vTexel = texture2D(g_samDiffuse, v_vTexCoords.xy);
#ifdef SEASON_BLENDING
    // The colour set's second diffuse colour (register 33) tints the season.
    vTexel.rgb = mix(vTexel.rgb, vTexel.rgb * REG(33).rgb, clamp(REG(28).y, 0.0, 1.0));
#endif
    gl_FragColor = ShadeTexel(vTexel);
}
