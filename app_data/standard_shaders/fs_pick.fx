// Colour-ID picking: the pick colour of the object being drawn (register 64).
// The shadow pass (34.x) draws the casters with this program too: there the
// transparent parts of a texture (a leaf card around its leaf) cast no
// shadow, cut at the shadow state's alpha reference.
uniform vec4 AA_avUniformsGLSL[93];
uniform sampler2D g_samDiffuse;

varying vec4 v_vTexCoords;

void main()
{
    if (AA_avUniformsGLSL[34].x > 0.5 && texture2D(g_samDiffuse, v_vTexCoords.xy).a <= 0.1)
        discard;
    gl_FragColor = AA_avUniformsGLSL[64];
}
