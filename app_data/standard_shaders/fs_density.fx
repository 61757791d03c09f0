// The lightmap-density view: a checkerboard of lightmap texels over the
// diffuse coordinates (the unwrapped ones in this view). Register 70:
// (lightmap resolution, world units scale).
uniform vec4 AA_avUniformsGLSL[93];

varying vec4 v_vTexCoords;
varying vec3 v_vWorldPosition;

// The share of a unit cell's width that is "on" over a pixel's footprint:
// the square wave's integral, so cells smaller than a pixel fade to their
// mean instead of scattering into noise.
vec2 SquareWaveIntegral(vec2 v)
{
    return floor(v * 0.5) + max(fract(v * 0.5) * 2.0 - 1.0, 0.0);
}

void main()
{
    float fResolution = max(AA_avUniformsGLSL[70].x, 1.0);
    vec2 vCell = v_vTexCoords.xy * fResolution;
    vec2 vWidth = max(fwidth(vCell), vec2(1.0e-4));
    vec2 vOn = (SquareWaveIntegral(vCell + 0.5 * vWidth) - SquareWaveIntegral(vCell - 0.5 * vWidth)) / vWidth;
    float fChecker = vOn.x + vOn.y - 2.0 * vOn.x * vOn.y;
    // Finer world scale gives a lighter tone, so uneven density stands out.
    float fTone = clamp(AA_avUniformsGLSL[70].y, 0.0, 1.0) * 0.25;
    gl_FragColor = vec4(mix(vec3(0.2 + fTone), vec3(0.9), fChecker), 1.0);
}
