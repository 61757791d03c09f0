// Leaf meshes of leaf group 2: leaf wind about the anchor, then the motion
// of the branch they hang on.
#include "vs_common_include.fx"

void main()
{
    vec3 vPosition = BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vec4 vLeaf = LeafWind2(vPosition, in_vNormal, in_vMultiTexCoord7.xyz);
    vPosition = BranchWind(vLeaf.xyz, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, in_vNormal, vLeaf.w);
}
