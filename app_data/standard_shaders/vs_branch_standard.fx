// Branches, subdivision branches and their caps: level-of-detail blend,
// global, branch and rolling wind.
#include "vs_common_include.fx"

void main()
{
    vec3 vPosition = BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vPosition = BranchWind(vPosition, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, in_vNormal, 1.0);
}
