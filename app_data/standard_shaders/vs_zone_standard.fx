// Zones, proxies and translucent volumes: no wind of their own. Zone meshes
// and proxy billboards are offsets from their anchor (attribute 7); the rest
// is anchored at the origin.
#include "vs_common_include.fx"

void main()
{
    WriteVaryings(in_vMultiTexCoord7.xyz + in_vPosition.xyz, in_vNormal, 1.0);
}
