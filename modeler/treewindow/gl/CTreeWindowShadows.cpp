// The tree window's depth shadows: the shadow-map sizes offered, the depth
// target and the pass from the light that fills it for the preview shaders
// and the ground shadow.

#include "treewindow/gl/CTreeWindowShadows.h"

#include "model/TreeModel.h"
#include "shaders/CShaderManager.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowShotRules.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"

#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>

namespace
{
// Constant registers and texture unit used by both RenderShadowMap and BindShadowMapForShot; they
// have to agree with what the shaders read.
const int kShadowRegister = 37;
const int kShadowMatrixRegister = 6;
const int kShadowTextureUnit = 5;

// Messages are dropped when no application instance exists, so the shadow code also runs without
// one.
void Print(const char* pText)
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole(pText);
}
} // namespace

CTreeWindowShadows::CTreeWindowShadows(CTreeModel& model, C3dDisplaySystem& display,
                                       const TreeWindowSettings& settings)
    : m_model(model), m_display(display), m_settings(settings)
{
}

void CTreeWindowShadows::BuildShadowResolutionOptionsFromDriver()
{
    // Stays 0 without framebuffer objects, because the renderbuffer limit is only a valid query
    // when they exist.
    GLint nMaxRenderbuffer = 0;
    const bool bFramebufferObjects = GLEW_EXT_framebuffer_object || GLEW_ARB_framebuffer_object;
    if (bFramebufferObjects)
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &nMaxRenderbuffer);
    BuildShadowResolutionOptions(bFramebufferObjects, nMaxRenderbuffer);
}

// Fills the resolution property's menu and, in step with it, m_vShadowSizes, the list
// CreateShadowFramebuffer checks a chosen size against. The sizes are rebuilt even when the
// property is missing and the menu step is left out.
void CTreeWindowShadows::BuildShadowResolutionOptions(bool bFramebufferObjects, int nMaxRenderbufferSize)
{
    const std::vector<TreeWindowShotRules::ResolutionOption> options =
        TreeWindowShotRules::ShadowResolutionOptions(bFramebufferObjects, nMaxRenderbufferSize);
    std::vector<std::string> vNames;
    std::vector<int32_t> vValues;
    m_vShadowSizes.clear();
    for (const TreeWindowShotRules::ResolutionOption& option : options)
    {
        vNames.push_back(option.m_strText);
        vValues.push_back(option.m_nValue);
        // Every option reaches the menu, but only positive values count as sizes: options valued 0
        // and 1024 give two menu entries and the single size 1024.
        if (option.m_nValue > 0)
            m_vShadowSizes.push_back(option.m_nValue);
    }
    ZelProperty* pResolution = m_settings.GetWindowProperty(kTwShadowResolution);
    if (pResolution == nullptr)
        return;
    // Read before the options are replaced, so that the user's choice can be set again afterwards
    // whatever the replacement does to the current value.
    const int nBefore = pResolution->GetInt();
    pResolution->SetOptions(vNames, vValues);
    const bool bAvailable = !m_vShadowSizes.empty();
    pResolution->SetInt(bAvailable ? nBefore : 0);
    // With no usable size the property is forced to 0 and the settings that depend on shadows are
    // locked along with it.
    if (!bAvailable)
    {
        m_settings.SetEditable(kTwShadowResolution, false);
        m_settings.SetEditable(kTwShadowBias, false);
        m_settings.SetEditable(kTwShowGround, false);
        m_bDepthShadowsAvailable = false;
    }
}

// Can be called repeatedly: the names are zeroed after deletion, so a second call deletes nothing.
// The function pointer is tested because GLEW leaves it null when the driver lacks the entry
// point. The draw state is reset too, so that it doesn't keep the name of a deleted texture.
void CTreeWindowShadows::DeleteShadowFramebuffer()
{
    if (m_uiShadowFramebuffer != 0 && glDeleteFramebuffers != nullptr)
        glDeleteFramebuffers(1, &m_uiShadowFramebuffer);
    if (m_uiShadowDepthTexture != 0)
        glDeleteTextures(1, &m_uiShadowDepthTexture);
    m_uiShadowFramebuffer = 0;
    m_uiShadowDepthTexture = 0;
    m_model.GetDrawState().SetShadowTexture(0);
}

// Rebuilds the depth texture and its framebuffer at the size set in the properties. The old pair
// goes first, so a refused size leaves no map at all rather than one of the previous size.
// m_bDepthShadowsAvailable turns true only once the new target is reported complete.
void CTreeWindowShadows::CreateShadowFramebuffer()
{
    DeleteShadowFramebuffer();
    const int nResolution = m_settings.IntOf(kTwShadowResolution);
    // A size the driver was not offered (a file's value, or 0 without
    // framebuffer objects) never reaches GL.
    if (glGenFramebuffers == nullptr ||
        std::find(m_vShadowSizes.begin(), m_vShadowSizes.end(), nResolution) == m_vShadowSizes.end())
    {
        m_bDepthShadowsAvailable = false;
        m_bShadowBufferDirty = false;
        return;
    }
    m_nShadowResolution = nResolution;

    GLint nPreviousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nPreviousFramebuffer);
    glGenTextures(1, &m_uiShadowDepthTexture);
    if (m_uiShadowDepthTexture == 0)
    {
        Print("<warning> Failed to create shadow buffer texture (depth shadows disabled)\n.");
        m_bDepthShadowsAvailable = false;
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_uiShadowDepthTexture);
    // The null pointer allocates storage without filling it; the depths come from RenderShadowMap.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, m_nShadowResolution, m_nShadowResolution, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Makes a lookup return a comparison instead of the stored depth: with LEQUAL and a stored
    // 0.5, a fragment at 0.4 gives 1 (lit) and one at 0.6 gives 0 (shadowed).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
    const GLfloat afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afWhite);

    glGenFramebuffers(1, &m_uiShadowFramebuffer);
    if (m_uiShadowFramebuffer == 0)
    {
        Print("<error>Failed to create depth shadow framebuffer -- depth shadows disabled.\n");
        m_bDepthShadowsAvailable = false;
    }
    else
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uiShadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_uiShadowDepthTexture, 0);
        // The target has a depth attachment only, and a draw or read buffer naming an absent
        // colour attachment can make it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const GLenum eStatus = m_fnShadowTargetStatus ? static_cast<GLenum>(m_fnShadowTargetStatus())
                                                      : glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (eStatus == GL_FRAMEBUFFER_UNSUPPORTED)
        {
            Print("<warning>OpenGL framebuffer configuration not supported -- depth shadows disabled.\n");
            m_bDepthShadowsAvailable = false;
        }
        else if (eStatus == GL_FRAMEBUFFER_COMPLETE)
        {
            m_bDepthShadowsAvailable = true;
        }
        else
        {
            Print("<error>Failed to create depth shadow framebuffer and attach it to texture -- depth shadows "
                  "disabled.\n");
            m_bDepthShadowsAvailable = false;
        }
        // Back to whatever was drawn into (a view widget draws into a
        // framebuffer of its own, not into 0).
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(nPreviousFramebuffer));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    m_bShadowBufferDirty = false;
}

// Draws the scene's depth as seen from the light into the shadow map, then hands the map to the
// shaders and the draw state. The shadow register is set on both paths, with or without a map. The
// caller's framebuffer, matrices and pushed GL state are put back before returning.
void CTreeWindowShadows::RenderShadowMap(bool bSequenceRendering)
{
    if (!m_model.GetBatches().AreShadersInUse())
        return;
    CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    const int nMode = m_model.GetDrawState().GetRenderMode();
    const std::array<float, 4> afShadow =
        TreeWindowFrameRules::ShadowParameters(m_settings.FloatOf(kTwShadowBias), m_nShadowResolution, nMode);
    manager.SetConstantVec4(kShadowRegister, afShadow.data());
    if (!m_bDepthShadowsAvailable || m_uiShadowFramebuffer == 0)
    {
        // Without a map the shaders must not sample one.
        manager.SetConstantComponent(kShadowRegister, 1, 0.0f);
        return;
    }

    // Raised only after the early returns and lowered as the last step, so each path out of this
    // method leaves the flag down.
    m_model.GetDrawState().SetShadowPass(true);
    // Saved by hand because glPushAttrib covers neither the framebuffer binding nor, with the bits
    // used here, the read buffer.
    GLint nPreviousFramebuffer = 0;
    GLint nPreviousDraw = GL_BACK;
    GLint nPreviousRead = GL_BACK;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nPreviousFramebuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &nPreviousDraw);
    glGetIntegerv(GL_READ_BUFFER, &nPreviousRead);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    // A scissor rectangle left from the view would limit both the clear and the drawing to a part
    // of the map.
    glDisable(GL_SCISSOR_TEST);
    // Depth is written only while the depth test is enabled.
    glEnable(GL_DEPTH_TEST);
    if (GLEW_VERSION_1_3)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glDisable(GL_MULTISAMPLE);
    }

    // The previous ground bounds go into the new ones, which is how a sequence accumulates them
    // from frame to frame. The light's camera below is fitted to this frame's scene bounds
    // instead.
    const ZelBox scene = m_display.ComputeSceneBounds();
    m_cShadowGroundBounds =
        TreeWindowShotRules::GroundBoundsAfterPass(m_cShadowGroundBounds, scene, bSequenceRendering);
    m_display.GetFrame().SetGroundBounds(m_cShadowGroundBounds);

    // Without a light the matrix stays as constructed; the direction comes from the shader manager
    // either way.
    ZelMatrix4 light;
    if (ZelLight* pLight = m_model.GetLight())
        pLight->GetMatrix(light);
    const TreeWindowShotRules::ShadowCamera camera =
        TreeWindowShotRules::ShadowCameraFor(scene, ZelVector3::Load(manager.m_afLightDirection), light);
    // Taken from the same camera as the matrices loaded below, so that lookups match the map;
    // BindShadowMapForShot uploads it later.
    m_model.GetDrawState().SetShadowViewProjection(camera.m_viewProjection);

    glBindFramebuffer(GL_FRAMEBUFFER, m_uiShadowFramebuffer);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, m_nShadowResolution, m_nShadowResolution);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(camera.m_projection.m_af);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(camera.m_view.m_af);

    m_display.RenderDepthPass(m_nShadowResolution);

    // The matrix mode is not among the pushed attributes, so the order of the pops matters: it
    // leaves GL_MODELVIEW current.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Must come before glPopAttrib: the pushed colour-buffer state includes the draw buffer, which
    // belongs to whichever framebuffer is bound when it is restored.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(nPreviousFramebuffer));
    glDrawBuffer(static_cast<GLenum>(nPreviousDraw));
    glReadBuffer(static_cast<GLenum>(nPreviousRead));
    glPopAttrib();

    glBindTexture(GL_TEXTURE_2D, m_uiShadowDepthTexture);
    const GLfloat afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afWhite);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Bound for sampling only now that the map is no longer the render target; reading a texture
    // while drawing into it gives undefined results.
    manager.BindTexture(m_uiShadowDepthTexture, kShadowTextureUnit);
    m_model.GetDrawState().SetShadowTexture(m_uiShadowDepthTexture);
    m_model.GetDrawState().SetShadowPass(false);
}

// Renders nothing: it uploads the matrix and binds the texture left by the last RenderShadowMap,
// so that call has to come first.
void CTreeWindowShadows::BindShadowMapForShot()
{
    if (!m_bDepthShadowsAvailable || !m_model.GetBatches().AreShadersInUse())
        return;
    CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    manager.SetConstantMatrix(kShadowMatrixRegister, m_model.GetDrawState().GetShadowViewProjection());
    manager.BindTexture(m_uiShadowDepthTexture, kShadowTextureUnit);
    m_model.GetDrawState().SetShadowTexture(m_uiShadowDepthTexture);
}
