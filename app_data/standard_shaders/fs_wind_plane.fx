// The wind indicator: the draw colour, fading with the wind strength.
uniform vec4 AA_avUniformsGLSL[93];

varying vec4 v_vShading;

void main()
{
    vec4 vColor = AA_avUniformsGLSL[60];
    // Register 38.w: wind on; register 41.w: its combined strength.
    vColor.a *= mix(0.3, 1.0, clamp(AA_avUniformsGLSL[41].w, 0.0, 1.0)) * mix(0.5, 1.0, AA_avUniformsGLSL[38].w);
    gl_FragColor = vColor;
}
