/*
 * Sets the OpenGL state around the scene's drawing passes and issues no geometry itself. A frame
 * encloses categories, line passes and node overlays; each Begin pushes attributes and its End
 * pops them, so calls must nest and pair up. What a pass sets on top of the frame's state ends
 * with that pass. World matrices use their own stack and must be paired in the same way.
 */
#include "model/gl/GlSceneRenderer.h"

#include "ZelRgba.h"
#include "model/DrawPlan.h"

#include <GL/glew.h>

namespace
{
// The enable, line and point state, and the polygon, colour-buffer and
// current-colour state the passes change with them.
const GLbitfield kSceneState =
    GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT;

// The multisampling enums are valid only with the extension or OpenGL 1.3, so uses of them here
// ask this first.
bool HasMultisampling()
{
    return GLEW_ARB_multisample || GLEW_VERSION_1_3;
}

void MultisamplingOff()
{
    if (!HasMultisampling())
        return;
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

void Blending(bool bOn)
{
    if (bOn)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        glDisable(GL_BLEND);
    }
}

void Enable(GLenum eCap, bool bOn)
{
    if (bOn)
        glEnable(eCap);
    else
        glDisable(eCap);
}

void ApplyTransparency(const DrawPlan& plan)
{
    if (HasMultisampling())
    {
        GLint nSamples = 0;
        glGetIntegerv(GL_SAMPLES, &nSamples);
        // Coverage needs a multisampled target. With 0 samples both switches go off even if the
        // plan asks for coverage; with 4 samples and no such request, multisampling is on and
        // coverage off.
        const bool bCoverage = plan.m_bAlphaToCoverage && nSamples > 0;
        Enable(GL_MULTISAMPLE, bCoverage || nSamples > 0);
        Enable(GL_SAMPLE_ALPHA_TO_COVERAGE, bCoverage);
    }
    Blending(plan.m_bBlending);
    Enable(GL_ALPHA_TEST, plan.m_bAlphaTest);
}
} // namespace

// Pushes nothing, so multisampling stays off after the call.
void GlSceneRenderer::ApplyPickState()
{
    MultisamplingOff();
}

// Later blocks win over earlier ones: where overdraw and applied transparency are both set,
// ApplyTransparency has the last word on blending and the alpha test. The shadow state excludes
// transparency.
void GlSceneRenderer::BeginFrame(const DrawPlan& plan)
{
    glPushAttrib(kSceneState);
    if (plan.m_bOverdrawState)
    {
        glDisable(GL_DEPTH_TEST);
        Blending(true);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        if (HasMultisampling())
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    if (plan.m_bWireframeState)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_CULL_FACE);
    if (plan.m_bShadowState)
    {
        // Set although the test is switched off next, so drawing that enables it again uses this
        // threshold.
        glAlphaFunc(GL_GREATER, 0.1f);
        glDisable(GL_ALPHA_TEST);
        MultisamplingOff();
        glDisable(GL_BLEND);
    }
    else if (plan.m_eTransparency == DrawPlan::kTransparencyApplied)
    {
        ApplyTransparency(plan);
    }
}

void GlSceneRenderer::EndFrame()
{
    glPopAttrib();
    // Comes after the pop, so culling is left off even if it was on before the frame.
    glDisable(GL_CULL_FACE);
}

// Starts from the frame's state and changes only what the flags ask for; a category without flags
// just pushes.
void GlSceneRenderer::BeginCategory(const DrawCategory::State& state)
{
    glPushAttrib(kSceneState);
    if (state.m_bPolygonOffset)
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(state.m_fOffsetFactor, state.m_fOffsetUnits);
    }
    if (state.m_bZoneBlend)
    {
        if (HasMultisampling())
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        Blending(true);
    }
    if (state.m_bTranslucentBlend)
    {
        Blending(true);
        glDisable(GL_ALPHA_TEST);
    }
}

void GlSceneRenderer::EndCategory()
{
    glPopAttrib();
}

void GlSceneRenderer::BeginLinePass(bool bEdges)
{
    if (bEdges)
    {
        glPushAttrib(kSceneState);
        Blending(true);
        glDisable(GL_ALPHA_TEST);
        glLineWidth(1.0f);
    }
    else
    {
        // Set before the push, so this offset outlasts EndLinePass, until an enclosing pop
        // restores the polygon state.
        glPolygonOffset(1.0f, 2.0f);
        glPushAttrib(GL_POLYGON_BIT);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

// One pop serves both kinds of pass, since each branch of BeginLinePass pushes once.
void GlSceneRenderer::EndLinePass()
{
    glPopAttrib();
}

void GlSceneRenderer::BeginNodeOverlays()
{
    glPushAttrib(kSceneState);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    Blending(true);
    // Smoothed lines carry their edge coverage in alpha, which shows only with blending on.
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
}

void GlSceneRenderer::EndNodeOverlays()
{
    glPopAttrib();
}

void GlSceneRenderer::SetColor(const ZelRgba& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}

// Multiplies onto the current view matrix, so the camera must already be loaded; nested matrices
// combine.
void GlSceneRenderer::PushWorldMatrix(const float afWorld[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(afWorld);
}

void GlSceneRenderer::PopWorldMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
