// The ground plane: the soft shadow under the tree. The patch is black with
// the vertex alpha fading it out at its rim. Without a depth map it lies on
// the ground as it is; with one it covers the ground only where the map says
// the light is blocked, at "Ground shadow weight" (register 40.w).
uniform vec4 AA_avUniformsGLSL[93];

#include "fs_shadow_include.fx"

void main()
{
    float fAlpha = gl_Color.a;
    vec4 vShadow = AA_avUniformsGLSL[37];
    if (vShadow.w > 0.5 && vShadow.y > 0.0)
        fAlpha *= clamp(AA_avUniformsGLSL[40].w, 0.0, 1.0) * (1.0 - LitShare(vShadow));
    gl_FragColor = vec4(gl_Color.rgb, fAlpha);
}
