/*
 * Turns material bindings that are already worked out into GL calls. ApplyBinding sets culling and
 * depth range in every case, but colours and texture units only for a binding without shaders.
 * ApplyTextureBinding changes just the shininess, if asked, and the texture of the active unit.
 */
#include "assets/gl/GlMaterialStateRenderer.h"

#include "assets/MaterialBinding.h"
#include "assets/MaterialTextureBinding.h"

#include <GL/glew.h>

namespace
{
void ApplyCulling(int nCulling)
{
    if (nCulling == MaterialBinding::kCullingOff)
    {
        glDisable(GL_CULL_FACE);
        return;
    }
    // Any value other than off and front culls back faces.
    glEnable(GL_CULL_FACE);
    glCullFace(nCulling == MaterialBinding::kCullingFront ? GL_FRONT : GL_BACK);
}

void ApplyFixedFunction(const MaterialBinding::FixedFunction& fixed)
{
    glColor4fv(fixed.m_afColor);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, fixed.m_afAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, fixed.m_afDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, fixed.m_afSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, fixed.m_afEmission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, fixed.m_fShininess);
}

// Each unit selected in turn; without multitexturing only unit 0.
void ApplyUnits(const uint32_t auiUnits[MaterialBinding::kUnitCount])
{
    // GLEW leaves this pointer null when the driver lacks the function, and calling it would
    // crash.
    if (glActiveTexture == nullptr)
    {
        glBindTexture(GL_TEXTURE_2D, auiUnits[0]);
        return;
    }
    for (int i = 0; i < MaterialBinding::kUnitCount; ++i)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, auiUnits[i]);
    }
    // Back to unit 0, because later binds, such as the one in ApplyTextureBinding, go to whichever
    // unit is active.
    glActiveTexture(GL_TEXTURE0);
}
} // namespace

void GlMaterialStateRenderer::ApplyBinding(const MaterialBinding& binding)
{
    ApplyCulling(binding.m_nCulling);
    // Without the flag the range set by an earlier binding stays in force.
    if (binding.m_bDepthRange)
        glDepthRange(0.0, binding.m_fDepthFar);
    if (binding.m_bShaders)
        return;
    ApplyFixedFunction(binding.m_fixed);
    ApplyUnits(binding.m_auiUnits);
}

void GlMaterialStateRenderer::ApplyTextureBinding(const MaterialTextureBinding& binding)
{
    if (binding.m_bShininess)
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, binding.m_fShininess);
    glBindTexture(GL_TEXTURE_2D, binding.m_uiTexture);
}
