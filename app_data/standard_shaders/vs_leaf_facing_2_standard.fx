// Camera-facing leaf cards of leaf group 2: the corner offset (the card's
// vertex position, in card space around the anchor) turned by the light
// matrix (registers 18-21, built from the viewing direction) and placed at
// the anchor, then leaf and branch wind.
#include "vs_common_include.fx"

void main()
{
    vec3 vAnchor = in_vMultiTexCoord7.xyz;
    vec3 vCorner = BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vec3 vFacing = vec3(dot(REG(18).xyz, vCorner), dot(REG(19).xyz, vCorner), dot(REG(20).xyz, vCorner));
    vec3 vNormal = -REG(5).xyz;
    vec4 vLeaf = LeafWind2(vAnchor + vFacing, vNormal, vAnchor);
    vec3 vPosition = BranchWind(vLeaf.xyz, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, vNormal, vLeaf.w);
}
