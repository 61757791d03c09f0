/*
 * Builds the failure text from the card's limits. The shortfalls are collected first, because
 * whether there are any decides between the two endings: a list of unmet requirements or a list of
 * likely causes.
 */
#include "model/ShaderFailureMessage.h"

#include "ZelFormat.h"

namespace ShaderFailureMessage
{
std::string Build(const ShaderBackend::Limits& limits)
{
    std::string strRequirements;
    // The minimum itself passes: 7 varying vectors add no line, 6 do. Both limits are tested
    // independently, so one message can name both.
    if (limits.m_nMaxVaryingVectors < kMinVaryingVectors)
        strRequirements += ZelFormat("-Must have GL_MAX_VARYING_VECTORS value of %d or higher, this card has [%d]\n",
                                     kMinVaryingVectors, limits.m_nMaxVaryingVectors);
    if (limits.m_nMaxVertexUniformComponents < kMinVertexUniformComponents)
        strRequirements +=
            ZelFormat("-Must have GL_MAX_VERTEX_UNIFORM_COMPONENTS of %d or higher, this card has [%d]",
                      kMinVertexUniformComponents, limits.m_nMaxVertexUniformComponents);

    std::string strText = "The Verdaxion shaders have failed to load and the app will now exit.\n";
    // Without a renderer name the sentences drop the brackets instead of showing an empty pair.
    const bool bNamed = !limits.m_strRenderer.empty();
    if (!strRequirements.empty())
    {
        strText += bNamed ? ZelFormat("This graphics card (%s) did not meet the following minimum requirements:\n\n",
                                      limits.m_strRenderer.c_str())
                          : std::string("This graphics card did not meet the following minimum requirements:\n\n");
        // Returning here keeps the guesses about drivers and corrupted shaders out of a message
        // that already has a measured cause.
        return strText + strRequirements;
    }
    strText += "This is likely due to one of the following reasons:\n\n";
    strText += bNamed ? ZelFormat("1. Inadequate graphics card (%s)\n", limits.m_strRenderer.c_str())
                      : std::string("1. Inadequate graphics card\n");
    strText += "2. Out of date graphics card drivers\n";
    strText += "3. Modified or corrupted shaders\n";
    return strText;
}
} // namespace ShaderFailureMessage
