// Leaf meshes of leaf group 1: positions are offsets from the leaf's anchor
// (attribute 7), which places them; then leaf wind about the anchor and the
// motion of the branch they hang on.
#include "vs_common_include.fx"

void main()
{
    vec3 vAnchor = in_vMultiTexCoord7.xyz;
    vec3 vPosition = vAnchor + BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vec4 vLeaf = LeafWind1(vPosition, in_vNormal, vAnchor);
    vPosition = BranchWind(vLeaf.xyz, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, in_vNormal, vLeaf.w);
}
