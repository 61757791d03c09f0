// Zones, proxies and translucent volumes: no wind of their own.
#include "vs_common_include.fx"

void main()
{
    WriteVaryings(in_vPosition.xyz, in_vNormal, 1.0);
}
