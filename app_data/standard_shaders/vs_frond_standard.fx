// Fronds: the branch motion of their spine plus the frond ripple.
#include "vs_common_include.fx"

void main()
{
    vec3 vPosition = BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vec4 vFrond = FrondWind(vPosition, in_vNormal, in_vMultiTexCoord7.w);
    vPosition = BranchWind(vFrond.xyz, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, in_vNormal, vFrond.w);
}
