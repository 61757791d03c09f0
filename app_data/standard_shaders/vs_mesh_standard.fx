// Material geometry of forces and collision objects: registers 0-3 already
// hold projection x modelview x world; the world matrix (10-13) places the
// normal and the shadow look-up.
#include "vs_common_include.fx"

void main()
{
    vec4 vObject = vec4(in_vPosition.xyz, 1.0);
    vec3 vWorld = TransformRows(10, vObject).xyz;
    vec3 vNormal = vec3(dot(REG(10).xyz, in_vNormal), dot(REG(11).xyz, in_vNormal), dot(REG(12).xyz, in_vNormal));
    WriteVaryings(vWorld, vNormal, 1.0);
    gl_Position = TransformRows(0, vObject);
}
