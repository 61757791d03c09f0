// Colour-ID picking: the pick colour of the object being drawn (register 64).
uniform vec4 AA_avUniformsGLSL[93];

void main()
{
    gl_FragColor = AA_avUniformsGLSL[64];
}
