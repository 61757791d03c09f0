// The lightmap-density view: a checkerboard of lightmap texels over the
// diffuse coordinates. Register 70: (lightmap resolution, world units scale).
uniform vec4 AA_avUniformsGLSL[93];

varying vec4 v_vTexCoords;
varying vec3 v_vWorldPosition;

void main()
{
    float fResolution = max(AA_avUniformsGLSL[70].x, 1.0);
    vec2 vCell = floor(v_vTexCoords.xy * fResolution);
    float fChecker = mod(vCell.x + vCell.y, 2.0);
    // Finer world scale gives a lighter tone, so uneven density stands out.
    float fTone = clamp(AA_avUniformsGLSL[70].y, 0.0, 1.0) * 0.25;
    gl_FragColor = vec4(mix(vec3(0.2 + fTone), vec3(0.9), fChecker), 1.0);
}
