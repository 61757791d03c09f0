// The ground plane: the tree's shadow on the ground. The patch is black
// with the vertex alpha fading it out at its rim; it covers the ground only
// where the depth map says the light is blocked, at "Ground shadow weight"
// (register 40.w), and leaves the ground as it is where the light reaches
// it or without a map.
uniform vec4 AA_avUniformsGLSL[93];

#include "fs_shadow_include.fx"

void main()
{
    float fWeight = clamp(AA_avUniformsGLSL[40].w, 0.0, 1.0);
    float fBlocked = 1.0 - LitShare(AA_avUniformsGLSL[37]);
    gl_FragColor = vec4(gl_Color.rgb, gl_Color.a * fWeight * fBlocked);
}
