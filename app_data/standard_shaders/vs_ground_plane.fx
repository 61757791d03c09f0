// The view's ground plane: positions in world space, shadowed.
#include "vs_common_include.fx"

void main()
{
    WriteVaryings(in_vPosition.xyz, vec3(0.0, 0.0, 1.0), 1.0);
}
