// One flat colour: the draw colour (register 60). Outlines, wireframes,
// guides and overdraw use it.
uniform vec4 AA_avUniformsGLSL[93];

void main()
{
    gl_FragColor = AA_avUniformsGLSL[60];
}
