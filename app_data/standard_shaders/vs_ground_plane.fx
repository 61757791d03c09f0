// The view's ground plane: positions in world space, shadowed; the colour
// of each vertex passed on (the ground shadow fades out through it).
#include "vs_common_include.fx"

void main()
{
    WriteVaryings(in_vPosition.xyz, vec3(0.0, 0.0, 1.0), 1.0);
    gl_FrontColor = gl_Color;
}
