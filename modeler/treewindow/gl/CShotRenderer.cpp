/*
 * Renders one screenshot off-screen and hands back its pixels. Render opens a CShotSurface, lets
 * the caller prepare, sets the pixel, clear and draw state, then draws the scene once per jittered
 * sample and reads the result. When the plan asks for a streak, an extra pass runs first, and its
 * image becomes a texture laid behind the scene in the sample loop. Coverage travels through the
 * stencil: the scene is drawn with alpha writes off while it marks the stencil, and a full-target
 * quad then turns the marks into alpha. The jitter lives in a shader register and in CProjection,
 * both outside this object, so both are zeroed before Render returns its pixels.
 */
#include "treewindow/gl/CShotRenderer.h"

#include "imagetools/ScreenshotPixels.h"
#include "model/TreeModel.h"
#include "shaders/CShaderManager.h"
#include "treewindow/gl/CShotSurface.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "ZelSysApp.h"
#include "gl/ZelGlClipQuad.h"

#include <GL/glew.h>

namespace
{
// One four-component constant carries the sample shift: x and y for a perspective view, z and w
// for an orthographic one. The pair not in use is set to zero.
const int kJitterRegister = 39;

void PrintMessage(const std::string& strText)
{
    // Without an application instance the message is dropped.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole(strText.c_str());
}

// A white quad over the whole target, texture coordinates 0..1, drawn
// through identity matrices that are put back afterwards.
void DrawWholeTarget()
{
    // glPushMatrix and glPopMatrix act on the stack of the current matrix mode, so the pops run in
    // reverse order with the mode switched between them. The modelview mode is current afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // This white with alpha 1 is the value MarkCoveredAlpha writes; DrawBehind replaces it with
    // the texture's colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawTexturedClipQuad();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Pushes the enable bits and draws with nothing but the colour: no depth,
// stencil, alpha test, blending, texture, lighting, culling or program.
void PushPlainDrawing()
{
    // The caller must call glPopAttrib to end what starts here. The pop brings back the enables
    // alone: the program stays 0, because it is not part of GL_ENABLE_BIT.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
}

// A quad over the whole target that sets alpha to 1 where the stencil holds
// 1 (what the scene covered), with nothing but the colour write.
void MarkCoveredAlpha()
{
    // Colour is masked out, so the quad changes alpha and leaves the drawn scene as it is.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    // Keeping the stencil in all three cases leaves the scene's marks unchanged by the quad.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    PushPlainDrawing();
    // PushPlainDrawing has just switched the stencil test off. Without it the quad would set alpha
    // over the whole target, not just on the marked pixels.
    glEnable(GL_STENCIL_TEST);
    DrawWholeTarget();
    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The texture over the whole target, colour only.
void DrawBehind(uint32_t uiTexture)
{
    // Alpha is masked out, so the background image does not count as covered: its pixels keep the
    // cleared alpha of 0.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    PushPlainDrawing();
    // Texture enables and bindings belong to the active unit, so unit 0 is selected before both.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    DrawWholeTarget();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Reads from the framebuffer bound at the time of the call, so the shot's own must be bound first.
std::vector<uint8_t> ReadBgra(int nWidth, int nHeight)
{
    // The sizes are widened before they are multiplied: 30000 x 30000 x 4 is 3.6 billion bytes,
    // more than a 32-bit int holds.
    std::vector<uint8_t> vPixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A row length of 0 means rows as wide as the image. A larger value left over from elsewhere
    // would space the rows further apart and write past the end of the vector.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, nWidth, nHeight, GL_BGRA, GL_UNSIGNED_BYTE, vPixels.data());
    return vPixels;
}

} // namespace

// Keeps references only, so the model and the display must outlive the renderer.
CShotRenderer::CShotRenderer(CTreeModel& model, C3dDisplaySystem& display) : m_model(model), m_display(display)
{
}

// Needs a current context. The returned texture belongs to the caller, who deletes it; Render does
// so after its last sample.
uint32_t CShotRenderer::CreateStreakTexture(uint8_t* pBgra, int nWidth, int nHeight)
{
    ScreenshotPixels::ApplyEdgeStreak(pBgra, nWidth, nHeight);
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pBgra);
    // The texture has a single level, and the default minifying filter expects mipmaps, without
    // which the texture would be incomplete. Nearest suits it because Render draws it at its own
    // size, one texel to a pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return uiTexture;
}

// The caller binds the target and sets the viewport, the colour mask and the stencil beforehand.
// The model is updated before the display renders it.
void CShotRenderer::DrawScene()
{
    m_model.UpdateForDraw(&m_display);
    m_display.Render();
}

// On failure of the surface it returns before fnPrepare runs and before any draw setting changes.
// On success the settings for alpha test, blending and stencil marking stay as the shot left them
// until CShotStateGuard ends.
bool CShotRenderer::Render(const TreeWindowShotRules::ShotPlan& plan, const Steps& steps,
                           std::vector<uint8_t>& vPixels, std::string& strError)
{
    const TreeWindowShotRules::ShotOptions& shot = plan.m_options;
    const int nWidth = plan.m_nWidth;
    const int nHeight = plan.m_nHeight;
    const int nSamples = plan.m_nSamples;
    CShotSurface surface;
    if (!surface.Begin(nWidth, nHeight, strError))
        return false;
    CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (steps.fnPrepare)
        steps.fnPrepare();
    // GL can hold several error flags and gives back one per call, so the loop runs until none is
    // left. Errors from earlier drawing are then not mistaken for errors of the shot.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_PACK_ROW_LENGTH, nWidth);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, nWidth, nHeight);
    // The plan's background bytes become fractions, for example 51 becomes 0.2. Alpha is cleared
    // to 0, so what the scene does not cover stays transparent.
    glClearColor(plan.m_auiBackground[0] / 255.0f, plan.m_auiBackground[1] / 255.0f, plan.m_auiBackground[2] / 255.0f,
                 0.0f);
    glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
    // The scissor box also limits glClear, so a box left enabled would leave part of the target
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    if (GLEW_VERSION_1_3)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glDisable(GL_MULTISAMPLE);
    }
    settings.m_bAlphaTest = true;
    settings.m_bBlending = false;
    settings.m_bWireframe = false;
    m_model.GetDrawState().MarkBatchesDirty();

    uint32_t uiStreakTexture = 0;
    if (shot.m_bStreak)
    {
        // The streak pass draws one unjittered image of the scene, stencil marks included, and
        // turns it into the background texture.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        // With alpha masked out the scene cannot disturb the cleared 0, and MarkCoveredAlpha alone
        // decides which pixels get 1.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        settings.m_bStencilMark = true;
        m_model.UpdateForDraw(&m_display);
        // Binds again so that the render goes to the shot's framebuffer whatever the update left
        // bound.
        surface.Bind();
        m_display.Render();
        surface.Bind();
        glViewport(0, 0, nWidth, nHeight);
        MarkCoveredAlpha();
        glFinish();
        // The bytes hold the scene's colour with alpha 1 where it was covered and 0 elsewhere.
        // CreateStreakTexture then changes this copy in place.
        std::vector<uint8_t> vStreak = ReadBgra(nWidth, nHeight);
        uiStreakTexture = CreateStreakTexture(vStreak.data(), nWidth, nHeight);
    }

    // Null for a single sample, and also when no buffer can be made. Both cases lead to one draw,
    // which uses the first jitter offset.
    CAccumulationBuffer* pAccumulation = nSamples > 1 ? surface.GetAccumulation() : nullptr;
    if (pAccumulation != nullptr)
        pAccumulation->Clear();
    const std::vector<TreeWindowShotRules::Jitter> jitter = TreeWindowShotRules::JitterOffsets(nSamples);
    const bool bOrthographic = m_display.IsCurrentProjectionOrthographic();
    const int nDraws = pAccumulation != nullptr ? nSamples : 1;
    for (int i = 0; i < nDraws; ++i)
    {
        // The progress callback of the sample before may have run the event loop, so the context,
        // framebuffer and viewport are set anew for each sample.
        surface.Bind();
        glViewport(0, 0, nWidth, nHeight);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The clear has wiped the background, so it is laid down again for each sample. It is
        // drawn without the depth test and so writes no depth, which lets the scene cover it at
        // any distance.
        if (uiStreakTexture != 0)
            DrawBehind(uiStreakTexture);
        // The offsets are in pixels and become fractions of the target. An offset of 0.25 at width
        // 1000 gives 0.00025; doubled for the projection it is 0.0005, a quarter of the 0.002 that
        // one pixel spans in clip space.
        const float fX = jitter[static_cast<size_t>(i)].m_fX / static_cast<float>(nWidth);
        const float fY = jitter[static_cast<size_t>(i)].m_fY / static_cast<float>(nHeight);
        if (bOrthographic)
            manager.SetConstant4(kJitterRegister, 0.0f, 0.0f, fX, fY);
        else
            manager.SetConstant4(kJitterRegister, fX, fY, 0.0f, 0.0f);
        // The preview programs take their projection from the loaded
        // view, so the shift goes there (a pixel is 2 / size wide).
        CProjection::SetSampleJitter(2.0f * fX, 2.0f * fY);
        settings.m_bStencilMark = shot.m_bAlpha;
        if (shot.m_bAlpha)
        {
            // Each drawn fragment writes 1 to the stencil, whichever stencil or depth result it
            // gets, and MarkCoveredAlpha later selects on that 1.
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        }
        DrawScene();
        surface.Bind();
        glViewport(0, 0, nWidth, nHeight);
        if (shot.m_bAlpha)
            MarkCoveredAlpha();
        // The weight is applied as the sample is added, so the sum needs no further scaling and
        // goes back with a factor of 1.
        if (pAccumulation != nullptr)
            pAccumulation->Accumulate(surface.GetFramebuffer(), TreeWindowShotRules::SampleWeight(i, nSamples));
        if (steps.fnProgress)
            steps.fnProgress(i + 1);
    }
    surface.Bind();
    if (pAccumulation != nullptr)
        pAccumulation->Return(surface.GetFramebuffer(), 1.0f);
    else if (nSamples > 1)
        PrintMessage("<warning>The screenshot is not antialiased: no accumulation buffer.\n");
    // When the shot borrowed the caller's context these states outlive it, so they are set back to
    // plain drawing values.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    if (uiStreakTexture != 0)
        glDeleteTextures(1, &uiStreakTexture);
    glFinish();
    // The pixels must be read before End, which deletes the framebuffer.
    vPixels = ReadBgra(nWidth, nHeight);
    // The register and the projection shift are shared with the normal view, which would otherwise
    // stay shifted by the last sample's offset.
    manager.SetConstant4(kJitterRegister, 0.0f, 0.0f, 0.0f, 0.0f);
    CProjection::SetSampleJitter(0.0f, 0.0f);
    surface.End();
    return true;
}
