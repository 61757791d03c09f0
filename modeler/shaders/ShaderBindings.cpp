/*
 * Defines the two tables that tie shader variable names to fixed attribute indices and texture
 * units.
 */
#include "shaders/ShaderBindings.h"

namespace ShaderBindings
{
// The names must match the shader sources exactly, because GL binds attributes by name.
const Binding s_aAttributes[kAttributeCount] = {
    {0, "in_vPosition"},        {1, "in_vSlot1"},           {2, "in_vNormal"},          {3, "in_vColor"},
    {4, "in_vSecondaryColor"},  {5, "in_vFogCoord"},        {6, "in_vSlot6"},           {7, "in_vSlot7"},
    {8, "in_vTexCoords"},       {9, "in_vMultiTexCoord1"},  {10, "in_vMultiTexCoord2"}, {11, "in_vMultiTexCoord3"},
    {12, "in_vMultiTexCoord4"}, {13, "in_vMultiTexCoord5"}, {14, "in_vMultiTexCoord6"}, {15, "in_vMultiTexCoord7"},
};

// The index is a texture unit number, the value a sampler uniform holds, and not a texture name.
const Binding s_aSamplers[kSamplerCount] = {
    {0, "g_samDiffuse"},
    {1, "g_samNormal"},
    {2, "g_samDetailDiffuse"},
    {3, "g_samDetailNormal"},
    {4, "g_samSpecularTransmissionMask"},
    {5, "g_samShadow"},
    {6, "g_samNoiseKernel"},
};
} // namespace ShaderBindings
