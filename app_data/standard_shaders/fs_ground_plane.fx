// The ground plane: a soft dark patch under the tree, fading out through
// the vertex alpha. With the depth map (37.w) the patch is full where the
// light is blocked and only its weight (40.w) where the light reaches.
uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2DShadow g_samShadow;

varying vec4 v_vShadowCoord;

void main()
{
    float fDarkness = 1.0;
    if (AA_avUniformsGLSL[37].w > 0.5 && v_vShadowCoord.w > 0.0)
    {
        // Clip space of the light to the map's texture and depth range.
        vec3 vCoord = v_vShadowCoord.xyz / v_vShadowCoord.w * 0.5 + 0.5;
        float fLit = shadow2D(g_samShadow, vec3(vCoord.xy, vCoord.z - AA_avUniformsGLSL[37].x)).x;
        fDarkness = mix(1.0, clamp(AA_avUniformsGLSL[40].w, 0.0, 1.0), fLit);
    }
    gl_FragColor = vec4(gl_Color.rgb, gl_Color.a * fDarkness);
}
