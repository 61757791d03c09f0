// Camera-facing leaf cards of leaf group 1: the corner offset (the card's
// vertex position in card space around the anchor: x across, y up, z a
// small lift off the card) laid into the facing frame and placed at the
// anchor, then leaf and branch wind.
#include "vs_common_include.fx"

void main()
{
    vec3 vAnchor = in_vMultiTexCoord7.xyz;
    vec3 vCorner = BlendLevelOfDetail(in_vPosition.xyz, in_vMultiTexCoord4);
    vec3 vRight;
    vec3 vUp;
    vec3 vToward;
    FacingFrame(vRight, vUp, vToward);
    vec3 vFacing = vRight * vCorner.x + vUp * vCorner.y + vToward * vCorner.z;
    vec4 vLeaf = LeafWind1(vAnchor + vFacing, vToward, vAnchor);
    vec3 vPosition = BranchWind(vLeaf.xyz, in_vMultiTexCoord6);
    vPosition = GlobalWind(vPosition) + RollingOffset(vPosition);
    WriteVaryings(vPosition, vToward, vLeaf.w);
}
