// The ground plane: the vertex colour darkened in the tree's shadow.
uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samShadow;

varying vec4 v_vShadowCoord;

void main()
{
    float fShadow = 1.0;
    if (AA_avUniformsGLSL[37].w > 0.5 && v_vShadowCoord.w > 0.0)
    {
        vec3 vCoord = v_vShadowCoord.xyz / v_vShadowCoord.w;
        fShadow = vCoord.z - AA_avUniformsGLSL[37].x <= texture2D(g_samShadow, vCoord.xy).x ? 1.0 : 0.5;
    }
    // Register 40.w weighs the ground shadow.
    float fWeight = clamp(AA_avUniformsGLSL[40].w, 0.0, 1.0);
    vec4 vColor = gl_Color;
    vColor.rgb *= mix(1.0, fShadow, fWeight);
    gl_FragColor = vColor;
}
