// The tree window's off-screen shots: the export dialog's presets, the
// renderer (jittered accumulation, alpha from the stencil, colour streaked
// behind a cutout, normal clean-up) and the written files.

#include "treewindow/ui/CTreeWindow.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "forces/MaterialExportFlag.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "imagetools/ScreenshotPixels.h"
#include "model/CAxis.h"
#include "nodes/start/StartNode.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowRules.h"
#include "treewindow/TreeWindowShotRules.h"
#include "treewindow/ui/CShotSurface.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewReaders.h"
#include "wind/CFan.h"

#include "TgaImageWriter.h"
#include "ZelImage.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "gl/ZelGlClipQuad.h"

#include <GL/glew.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>

#include <cstring>
#include <vector>

namespace
{
// Everything SelectAll clears: the light, fan and axis, forces, links,
// collision objects, generators and nodes.
std::vector<ZelDisplayObject*> SelectedSceneObjects(CTreeModel& model)
{
    // The pointers in the result belong to the model, so the list is only good while no object is
    // deleted. Null entries are dropped in the lambda, which lets the callers below pass the
    // light, fan and axis without checks.
    std::vector<ZelDisplayObject*> selected;
    auto add = [&selected](ZelDisplayObject* pObject) {
        if (pObject != nullptr && pObject->IsSelected())
            selected.push_back(pObject);
    };
    add(model.GetLight());
    add(model.GetFan());
    add(model.GetAxis());
    for (ZelDisplayObject* pObject : model.GetForces())
        add(pObject);
    for (ZelDisplayObject* pObject : model.GetLinks())
        add(pObject);
    for (ZelDisplayObject* pObject : model.GetCollisionObjects())
        add(pObject);
    for (ZelDisplayObject* pObject : model.GetGenerators())
        add(pObject);
    // Nodes have no flat list here. The root appends the selected ones to the same vector, and a
    // model without a root adds none.
    if (CStartNode* pRoot = model.GetRootNode())
        pRoot->CollectSelected(selected);
    return selected;
}

// Constant registers and the texture unit handed to the shader manager in this file. The shaders
// have to read them at the same numbers, so a change on one side alone breaks the shot.
const int kShadowMatrixRegister = 6;
const int kShadowTextureUnit = 5;
const int kMaterialRegister = 34;
const int kJitterRegister = 39;
const int kScreenshotRegister = 40;
// Bits 5 to 8 of the draw flags, cleared for the length of a shot and put back from the saved
// flags afterwards.
const uint32_t kHiddenGuideFlags = 0x1E0;
// Render modes whose pixels are encoded normals. They get their own background colour in the
// dialog and a renormalizing step after the read-back.
const int kNormalModes[] = {1, 7};

void PrintMessage(const std::string& strText)
{
    // Without an application object the message is dropped, so callers need no check of their own.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole(strText.c_str());
}

bool IsNormalMode(int nMode)
{
    return nMode == kNormalModes[0] || nMode == kNormalModes[1];
}

// A white quad over the whole target, texture coordinates 0..1, drawn
// through identity matrices that are put back afterwards.
void DrawWholeTarget()
{
    // Both matrix stacks are pushed and popped in mirror order, and the function ends in modelview
    // mode whatever mode was current before.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // White carries an alpha of 1. MarkCoveredAlpha relies on this, because the value it writes
    // into the alpha channel is this colour's alpha.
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
    // Every call must be matched by a glPopAttrib in the caller. The pop brings back the enable
    // bits only; the bound program is not part of them and stays at 0.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // Programs can be unbound only where OpenGL 2.0 is present, since the entry point is not
    // loaded on older contexts.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
}

// A quad over the whole target that sets alpha to 1 where the stencil holds
// 1 (what the scene covered), with nothing but the colour write.
void MarkCoveredAlpha()
{
    // Colour writes are off, so the picture already drawn stays as it is and only alpha changes.
    // Pixels where the stencil is not 1 keep the alpha of the clear, which is 0 in a shot.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 1, 0xFF);
    // The quad must leave the stencil alone, as it only reads the marks the scene has set.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    PushPlainDrawing();
    // PushPlainDrawing has just switched the stencil test off. Without this second enable the quad
    // would cover the whole target and make every pixel opaque.
    glEnable(GL_STENCIL_TEST);
    DrawWholeTarget();
    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The texture over the whole target, colour only.
void DrawBehind(uint32_t uiTexture)
{
    // Alpha is masked out so that the streaked colour leaves the background's alpha at 0. With the
    // depth test off the quad writes no depth either, so the scene drawn next lands in front of
    // it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    PushPlainDrawing();
    // Texturing is enabled per unit, so unit 0 is selected before the enable and the bind. Replace
    // mode then gives the texel colour unchanged.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    DrawWholeTarget();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

std::vector<uint8_t> ReadBgra(int nWidth, int nHeight)
{
    // Four bytes a pixel, bottom row first. The size is computed in size_t so that large shots do
    // not overflow an int.
    std::vector<uint8_t> vPixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4u);
    // Rows are packed without padding: alignment 1, and a row length of 0 means the width that is
    // read. The loops that index the buffer by y * width * 4 depend on it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, nWidth, nHeight, GL_BGRA, GL_UNSIGNED_BYTE, vPixels.data());
    return vPixels;
}

// B, G, R, A bottom row first into a top-first QImage.
QImage ToQImage(const std::vector<uint8_t>& vBgra, int nWidth, int nHeight, bool bAlpha)
{
    QImage image(nWidth, nHeight, bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
    {
        auto* pRow = reinterpret_cast<uint32_t*>(image.scanLine(nHeight - 1 - y));
        const uint8_t* pSource = vBgra.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth) * 4u;
        // The pixel is built with shifts into 0xAARRGGBB, so the result does not hang on the
        // machine's byte order. Without alpha the top byte is forced to 255.
        for (int x = 0; x < nWidth; ++x, pSource += 4)
            pRow[x] = (static_cast<uint32_t>(bAlpha ? pSource[3] : 255) << 24) |
                      (static_cast<uint32_t>(pSource[2]) << 16) | (static_cast<uint32_t>(pSource[1]) << 8) | pSource[0];
    }
    return image;
}
// The size and aspect rule of a shot, antialiased and on the ground.
void PresetAntialiasedShot(ExportImageOptions& options, int nWidth, int nHeight, bool bKeepAspect)
{
    options.bKeepAspect = bKeepAspect;
    options.nWidth = nWidth;
    options.nHeight = nHeight;
    options.bAntialiasing = true;
    options.bGround = true;
}
} // namespace

// Creates or refreshes the dialog, runs it unless quiet, and stores the choices. True with an
// untouched path means either a quiet call or the clipboard; WriteShotImage takes an empty path
// together with the clipboard option as the order to copy. False means no dialog, a cancel, or no
// file name chosen.
bool CTreeWindow::ShowExportDialog(std::string& strOutPath, bool bMaterial, unsigned nFrames, bool bQuiet)
{
    const bool bNormalMode = IsNormalMode(m_cTreeModel.GetDrawState().GetRenderMode());
    const std::array<float, 4> afBackground = TreeWindowRules::ColorToFloats(ColorOf(kTwBackgroundColor));
    // A normal mode gets 127, 127, 255, the encoding of a normal that points straight out of the
    // picture. Otherwise the window's background colour is rounded to bytes: 0.5 * 255 + 0.5 gives
    // 128.
    auto setBackground = [&afBackground](ExportImageOptions& options, bool bNormal) {
        for (int i = 0; i < 3; ++i)
            options.auiBackground[i] =
                bNormal ? (i == 2 ? 255 : 127) : static_cast<uint8_t>(afBackground[static_cast<size_t>(i)] * 255.0f + 0.5f);
    };
    const int nViewWidth = static_cast<int>(m_uiViewWidth);
    const int nViewHeight = static_cast<int>(m_uiViewHeight);
    if (!m_pExportDialog)
    {
        if (m_pShell != nullptr)
            m_pExportDialog = m_pShell->CreateExportDialog();
        if (!m_pExportDialog)
            return false;
        // The first call takes the view's size and background as presets. Options not touched here
        // keep the values the new dialog came with.
        ExportImageOptions options = m_pExportDialog->GetOptions();
        PresetAntialiasedShot(options, nViewWidth, nViewHeight, true);
        setBackground(options, bNormalMode);
        m_bExportNormalBackground = bNormalMode;
        m_pExportDialog->SetOptions(options);
    }
    else
    {
        ExportImageOptions options = m_pExportDialog->GetOptions();
        // The view may have been resized since the last shot, so the height follows the chosen
        // width: 1000 wide with a view of 800 by 600 gives 1000 * 600 / 800 = 750. The width check
        // keeps the division from a zero view.
        if (options.bKeepAspect && nViewWidth > 0)
            options.nHeight = options.nWidth * nViewHeight / nViewWidth;
        // The background is reset only when the view has switched between normal and other modes.
        // A colour the user picked therefore survives repeated exports in the same kind of mode.
        if (bNormalMode != m_bExportNormalBackground)
            setBackground(options, bNormalMode);
        m_bExportNormalBackground = bNormalMode;
        m_pExportDialog->SetOptions(options);
    }
    // A quiet call stops here with the options prepared and nothing shown, which is what the batch
    // set-up needs.
    if (bQuiet)
        return true;

    // A frame count above 0 takes precedence over the material flag, both in the title and in what
    // the dialog is prepared for.
    const char* pTitle = nFrames > 0 ? "Export Image Sequence" : (bMaterial ? "Export Material" : "Export Tree Image");
    m_pExportDialog->Prepare(pTitle, bMaterial && nFrames == 0, nFrames);
    if (!m_pExportDialog->Run())
        return false;

    // Read again after the run, because the options from before it do not hold the user's edits.
    const ExportImageOptions options = m_pExportDialog->GetOptions();
    QSettings settings;
    if (bMaterial)
    {
        settings.setValue("preferences/export_material_width", static_cast<double>(options.nWidth));
        settings.setValue("preferences/export_material_height", static_cast<double>(options.nHeight));
        settings.setValue("preferences/export_material_aspect_ratio", options.bKeepAspect);
        settings.setValue("preferences/export_material_transmission_scalar", options.dTransmissionScalar);
    }
    settings.setValue("preferences/export_sequence_frame_rate", options.dFrameRate);
    settings.setValue("preferences/export_sequence_wind", options.bWind);
    if (options.bToClipboard)
        return true;
    const std::string strProposed = TreeWindowShotRules::ProposedShotPath(GetFileName(), bMaterial);
    // Without a shell there is nobody to ask for a file name. The path stays empty and the call
    // reports false.
    strOutPath = m_pShell != nullptr ? m_pShell->GetSaveFileName("Save screenshot", ZelImageFileFilter(), strProposed)
                                     : std::string();
    return !strOutPath.empty();
}

bool CTreeWindow::CanRenderJobPicture()
{
    // Only a failed shader load stops a job. The message goes to the console, so a batch run gets
    // a reason along with the false.
    if (!m_cTreeModel.GetBatches().IsShaderLoadFailed())
        return true;
    PrintMessage("<error>The picture cannot be rendered: the preview shaders did not load.\n");
    return false;
}

// Prepares a square shot without showing the dialog; RenderScreenshot reads these options later.
// The background's lowest byte is red: 0x00FF8040 gives 0x40 = 64, 0x80 = 128 and 0xFF = 255 for
// red, green and blue, and the top byte is ignored.
bool CTreeWindow::ConfigureBatchScreenshot(int nSize, int nBackground)
{
    std::string strUnused;
    if (!CanRenderJobPicture() || !ShowExportDialog(strUnused, false, 0, true))
        return false;
    ExportImageOptions options = m_pExportDialog->GetOptions();
    PresetAntialiasedShot(options, nSize, nSize, false);
    // A clipboard choice left over from an interactive export is dropped, so that the batch
    // picture goes to its file.
    options.bToClipboard = false;
    // Packed as 0xAABBGGRR.
    for (size_t i = 0; i < 3; ++i)
        options.auiBackground[i] = static_cast<uint8_t>((static_cast<uint32_t>(nBackground) >> (8 * i)) & 0xFFu);
    m_pExportDialog->SetOptions(options);
    return true;
}

// The streak is applied in the caller's buffer, which is changed. The caller owns the returned
// texture and has to delete it.
uint32_t CTreeWindow::CreateStreakTexture(uint8_t* pBgra, int nWidth, int nHeight)
{
    ScreenshotPixels::ApplyEdgeStreak(pBgra, nWidth, nHeight);
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pBgra);
    // The texture has the size of the target, so nearest filtering gives each pixel its own texel.
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return uiTexture;
}

// Saves the view's state, draws the scene once or several times into an off-screen surface, reads
// it back, hands the pixels to WriteShotImage and restores the state. The size and most choices
// come from the export dialog, so ShowExportDialog must have created it first; otherwise nothing
// is drawn and the result is false.
bool CTreeWindow::RenderScreenshot(const std::string& strPath, bool bMaterial, int nType, bool bStore)
{
    if (!m_pExportDialog)
        return false;
    const ExportImageOptions dialog = m_pExportDialog->GetOptions();
    TreeWindowShotRules::ShotOptions shot =
        TreeWindowShotRules::OptionsForShot(bStore ? 0 : nType, dialog.bAlpha, dialog.bStreak, dialog.bGround);
    int nWidth = TreeWindowShotRules::ShotWidth(dialog.nWidth, shot.m_bAlpha);
    int nHeight = std::max(dialog.nHeight, 1);
    int nSamples = TreeWindowShotRules::ShotSamples(dialog.bAntialiasing);
    uint8_t auiBackground[3] = {dialog.auiBackground[0], dialog.auiBackground[1], dialog.auiBackground[2]};
    if (shot.m_bOwnBackground)
        std::memcpy(auiBackground, shot.m_auiBackground, sizeof(auiBackground));
    // A store shot ignores the dialog's size, background and antialiasing: it is square, 1280 or
    // 512 pixels a side, on white with the ground and 16 samples. It therefore has to come after
    // the dialog's values are worked out.
    if (bStore)
    {
        shot = TreeWindowShotRules::ShotOptions();
        shot.m_bGround = true;
        nWidth = nHeight = m_nStoreProcessStep > 0 ? 1280 : 512;
        nSamples = 16;
        std::memset(auiBackground, 255, sizeof(auiBackground));
    }

    ZelSysApp* pApp = ZelSysApp::Instance();
    CShaderManager& manager = m_cTreeModel.GetBatches().GetShaderManager();
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();

    // --- state for the shot, all of it restored below ---
    m_bRenderingScreenshot = true;
    GetRenderState().m_bRenderingScreenshot = true;
    g_bMaterialExport = bMaterial;
    m_cTreeModel.GetDrawState().MarkBatchesDirty();
    manager.SetConstantComponent(kMaterialRegister, 1, 0.0f);
    manager.SetConstantComponent(kMaterialRegister, 2, shot.m_bTransmissionOutput ? 1.0f : 0.0f);
    m_cTreeModel.GetDrawState().SetSpecularOutput(shot.m_bSpecularOutput);
    m_cTreeModel.GetDrawState().SetTransmissionOutput(shot.m_bTransmissionOutput);
    // The user's mode is kept before the shot may set its own. A negative mode in the shot options
    // means that the current one is used.
    const int nModeBefore = m_cTreeModel.GetDrawState().GetRenderMode();
    if (shot.m_nRenderMode >= 0)
        m_cTreeModel.GetDrawState().SetRenderMode(shot.m_nRenderMode);
    if (pApp != nullptr)
    {
        pApp->BeginProgress("Rendering Screenshot", nSamples, false);
        pApp->SetWaitCursor();
    }
    const bool bWindSuspended = m_cTreeModel.GetBakeTools().IsWindSuspended();
    m_cTreeModel.GetBakeTools().SetWindSuspended(false);
    const uint32_t uiDrawFlags = m_cTreeModel.GetDrawState().GetDrawFlags();
    m_cTreeModel.GetDrawState().SetDrawFlags(uiDrawFlags & ~kHiddenGuideFlags);
    const int nTransparency = m_cTreeModel.GetDrawState().GetTransparencyStyle();
    m_cTreeModel.GetDrawState().SetTransparencyStyle(1);
    const int nBackgroundStyle = settings.m_nBackgroundStyle;
    // Ordinary single shots always switch the background style; frames of a sequence do so only
    // when they need alpha. A store shot outside a sequence keeps the user's style.
    if ((!bStore && !m_bSequenceRendering) || (m_bSequenceRendering && shot.m_bAlpha))
        settings.m_nBackgroundStyle = 3;
    const bool bGrid = m_cDisplaySystem.IsGridShown();
    m_cDisplaySystem.SetGridShown(false);
    const uint32_t uiViewWidth = m_uiViewWidth;
    const uint32_t uiViewHeight = m_uiViewHeight;
    const bool bGroundAllowed = settings.m_bGroundShadowAllowed;
    // With alpha the ground shadow is left out, except in a store shot. Without alpha it needs
    // both the user's setting and the shot's ground. It is never turned on against the user's
    // setting.
    settings.m_bGroundShadowAllowed = shot.m_bAlpha ? (bStore && bGroundAllowed) : (bGroundAllowed && shot.m_bGround);
    const bool bAlphaTest = settings.m_bAlphaTest;
    const bool bBlending = settings.m_bBlending;

    ViewReaders::SetGroundHidden(!shot.m_bGround);
    bool bWritten = false;
    std::string strError;
    CShotSurface surface;
    std::vector<ZelDisplayObject*> selectedBefore; // not owned
    // A failed start skips the drawing but not the restore block, since the state above has
    // already been changed. The selection list is still empty then, so no object is touched.
    if (!surface.Begin(nWidth, nHeight, strError))
    {
        PrintMessage("<error>The screenshot could not be rendered: " + strError + ".\n");
    }
    else
    {
        if (shot.m_bGround)
        {
            // A stale shadow buffer is rebuilt before the shadow map is rendered into it, because
            // the shot cannot wait for the next view redraw to do so.
            if (m_bShadowBufferDirty && m_cTreeModel.GetBatches().AreShadersInUse())
            {
                SetAnotherPassRequested(true);
                CreateShadowFramebuffer();
            }
            m_cTreeModel.UpdateForDraw(&m_cDisplaySystem);
            if (m_bDepthShadowsAvailable)
                RenderShadowMap();
        }
        // Errors left by earlier drawing are drained, so that a later check does not blame them on
        // the shot.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        Resize(nWidth, nHeight);
        // The shot shows no selection; the user's comes back afterwards.
        selectedBefore = SelectedSceneObjects(m_cTreeModel);
        // The list above must be taken first, as this clears the flags it is built from.
        SelectAll(false);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        glPixelStorei(GL_PACK_ROW_LENGTH, nWidth);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glViewport(0, 0, nWidth, nHeight);
        // The clear alpha of 0 is what leaves the background transparent; MarkCoveredAlpha raises
        // only the covered pixels to 1.
        glClearColor(auiBackground[0] / 255.0f, auiBackground[1] / 255.0f, auiBackground[2] / 255.0f, 0.0f);
        glClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
        glDisable(GL_SCISSOR_TEST);

        ApplyLight();
        if (GLEW_VERSION_1_3)
        {
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            glDisable(GL_MULTISAMPLE);
        }
        // With the alpha test on and blending off a fragment is either written whole or discarded.
        // A discarded fragment does not reach the stencil, so the holes in a cutout texture stay
        // unmarked.
        settings.m_bAlphaTest = true;
        settings.m_bBlending = false;
        settings.m_bWireframe = false;
        m_cTreeModel.GetDrawState().MarkBatchesDirty();
        const bool bShaders = m_cTreeModel.GetBatches().AreShadersInUse();
        if (m_bDepthShadowsAvailable && bShaders)
        {
            manager.SetConstantMatrix(kShadowMatrixRegister, m_cTreeModel.GetDrawState().GetShadowViewProjection());
            manager.BindTexture(m_uiShadowDepthTexture, kShadowTextureUnit);
            m_cTreeModel.GetDrawState().SetShadowTexture(m_uiShadowDepthTexture);
        }

        uint32_t uiStreakTexture = 0;
        // An extra pass draws the scene once without jitter, with its coverage in alpha, and reads
        // it back. The streaked copy is then drawn behind every sample, so that edge pixels mix
        // with nearby scene colour rather than with the background.
        if (shot.m_bStreak)
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glEnable(GL_STENCIL_TEST);
            // Whatever the scene draws sets the stencil to 1, even where the depth test fails.
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            // The materials' own alpha must not reach the target, since alpha is to hold coverage
            // alone.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            settings.m_bStencilMark = true;
            m_cTreeModel.UpdateForDraw(&m_cDisplaySystem);
            // Bound again after the update and again after the render, so that drawing and reading
            // use the shot's surface whichever framebuffer those calls leave behind.
            surface.Bind();
            m_cDisplaySystem.Render();
            surface.Bind();
            glViewport(0, 0, nWidth, nHeight);
            MarkCoveredAlpha();
            glFinish();
            std::vector<uint8_t> vStreak = ReadBgra(nWidth, nHeight);
            uiStreakTexture = CreateStreakTexture(vStreak.data(), nWidth, nHeight);
        }

        // Without an accumulation buffer, or with a single sample, the loop below runs once and
        // its picture is used directly.
        CAccumulationBuffer* pAccumulation = nSamples > 1 ? surface.GetAccumulation() : nullptr;
        if (pAccumulation != nullptr)
            pAccumulation->Clear();
        const std::vector<TreeWindowShotRules::Jitter> jitter = TreeWindowShotRules::JitterOffsets(nSamples);
        const bool bOrthographic = m_cDisplaySystem.IsCurrentProjectionOrthographic();
        const int nDraws = pAccumulation != nullptr ? nSamples : 1;
        for (int i = 0; i < nDraws; ++i)
        {
            surface.Bind();
            glViewport(0, 0, nWidth, nHeight);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            if (uiStreakTexture != 0)
                DrawBehind(uiStreakTexture);
            // Offsets are in pixels and become fractions of the target. An offset of 0.5 at a
            // width of 1000 gives 0.0005; doubled for the projection it is 0.001, half of the
            // 0.002 that one pixel spans there.
            const float fX = jitter[static_cast<size_t>(i)].m_fX / static_cast<float>(nWidth);
            const float fY = jitter[static_cast<size_t>(i)].m_fY / static_cast<float>(nHeight);
            // The register holds two shifts: the first pair for a perspective view, the second for
            // an orthographic one. The pair not in use is zeroed.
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
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            }
            m_cTreeModel.UpdateForDraw(&m_cDisplaySystem);
            m_cDisplaySystem.Render();
            surface.Bind();
            glViewport(0, 0, nWidth, nHeight);
            // Coverage is marked before the sample is accumulated, so alpha is averaged along with
            // colour. With equal weights, a pixel covered in 12 of 16 samples ends with an alpha
            // of 0.75, which gives the cutout soft edges.
            if (shot.m_bAlpha)
                MarkCoveredAlpha();
            if (pAccumulation != nullptr)
                pAccumulation->Accumulate(surface.GetFramebuffer(), TreeWindowShotRules::SampleWeight(i, nSamples));
            if (pApp != nullptr)
                pApp->StepProgress(i + 1, nullptr);
        }
        surface.Bind();
        // The sum goes back into the surface's framebuffer, because ReadBgra reads from there.
        if (pAccumulation != nullptr)
            pAccumulation->Return(surface.GetFramebuffer(), 1.0f);
        else if (nSamples > 1)
            PrintMessage("<warning>The screenshot is not antialiased: no accumulation buffer.\n");
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        if (uiStreakTexture != 0)
            glDeleteTextures(1, &uiStreakTexture);
        glFinish();
        std::vector<uint8_t> vPixels = ReadBgra(nWidth, nHeight);
        // The jitter is cleared in both places it was set, or the ordinary view would be drawn
        // slightly shifted from now on.
        manager.SetConstant4(kJitterRegister, 0.0f, 0.0f, 0.0f, 0.0f);
        CProjection::SetSampleJitter(0.0f, 0.0f);
        surface.End();

        // The shot's render mode is still set at this point, so the test sees the mode that was
        // drawn. Averaging normals that point different ways shortens them, hence the step back to
        // unit length.
        if (IsNormalMode(m_cTreeModel.GetDrawState().GetRenderMode()))
            ScreenshotPixels::RenormalizeNormals(vPixels.data(), nWidth, nHeight);
        bWritten = WriteShotImage(strPath, vPixels, nWidth, nHeight, shot.m_bAlpha, nType, dialog);
    }

    // --- restore ---
    for (ZelDisplayObject* pObject : selectedBefore)
        pObject->SetSelected(true);
    // The objects' flags were set directly, so the draw state has to be told. With nothing
    // selected before, there is nothing to report.
    if (!selectedBefore.empty())
        m_cTreeModel.GetDrawState().MarkSelectionChanged();
    ViewReaders::SetGroundHidden(false);
    m_bRenderingScreenshot = false;
    GetRenderState().m_bRenderingScreenshot = false;
    m_cTreeModel.GetBakeTools().SetWindSuspended(bWindSuspended);
    m_cTreeModel.GetDrawState().SetDrawFlags(uiDrawFlags);
    m_cTreeModel.GetDrawState().SetTransparencyStyle(nTransparency);
    m_cDisplaySystem.SetGridShown(bGrid);
    settings.m_bGroundShadowAllowed = bGroundAllowed;
    settings.m_bAlphaTest = bAlphaTest;
    settings.m_bBlending = bBlending;
    // The view returns to the size saved before the shot's own Resize.
    Resize(static_cast<int32_t>(uiViewWidth), static_cast<int32_t>(uiViewHeight));
    settings.m_bStencilMark = false;
    m_cTreeModel.GetDrawState().MarkBatchesDirty();
    manager.SetConstantComponent(kScreenshotRegister, 2, 0.0f);
    g_bMaterialExport = false;
    settings.m_nBackgroundStyle = nBackgroundStyle;
    manager.SetConstantComponent(kMaterialRegister, 1, 0.0f);
    manager.SetConstantComponent(kMaterialRegister, 2, 0.0f);
    m_cTreeModel.GetDrawState().SetSpecularOutput(false);
    m_cTreeModel.GetDrawState().SetTransmissionOutput(false);
    // Uses the same condition as the switch above, so the mode is put back only if the shot
    // changed it.
    if (shot.m_nRenderMode >= 0)
        m_cTreeModel.GetDrawState().SetRenderMode(nModeBefore);
    if (pApp != nullptr)
    {
        pApp->RestoreCursor();
        pApp->EndProgress();
        pApp->RequestViewUpdate();
    }
    return bWritten;
}

// Turns the pixels of one shot into a clipboard image or a file, or holds them back for the next
// pass. The buffer is B, G, R, A with the bottom row first, and its contents may be exchanged.
bool CTreeWindow::WriteShotImage(const std::string& strPath, std::vector<uint8_t>& vBgra, int nWidth, int nHeight,
                                 bool bAlpha, int nType, const ExportImageOptions& options)
{
    // Nothing is written for this pass, yet it counts as a success. The pixels and their size stay
    // in the window until type 4 arrives.
    if (nType == 3)
    {
        // The specular pass waits for the transmission pass's alpha.
        m_vMaterialExportImage = vBgra;
        m_nMaterialExportWidth = nWidth;
        m_nMaterialExportHeight = nHeight;
        return true;
    }
    if (nType == 4 && !m_vMaterialExportImage.empty())
    {
        // The merge works pixel by pixel on two buffers, so both passes must have the same size.
        if (m_nMaterialExportWidth == nWidth && m_nMaterialExportHeight == nHeight)
        {
            ScreenshotPixels::MergeTransmissionAlpha(m_vMaterialExportImage.data(), vBgra.data(), nWidth, nHeight,
                                                     options.dTransmissionScalar);
            // The merged picture is in the stored buffer, so the swap makes it the one written
            // below.
            vBgra.swap(m_vMaterialExportImage);
        }
        else
        {
            PrintMessage("<warning>The specular pass has another size than the transmission pass; the transmission "
                         "pass is written alone.\n");
        }
        // Emptied in either case, so that a later pass of this type cannot merge with an old
        // picture.
        m_vMaterialExportImage.clear();
    }
    // A path given by the caller wins over the clipboard option.
    if (options.bToClipboard && strPath.empty())
    {
        QGuiApplication::clipboard()->setImage(ToQImage(vBgra, nWidth, nHeight, bAlpha));
        return true;
    }
    bool bSaved = false;
    if (TreeWindowShotRules::IsTgaPath(strPath))
    {
        // The writer takes R, G, B, A rows bottom first, as GL reads them.
        QImage rgba(nWidth, nHeight, QImage::Format_RGBA8888);
        for (int y = 0; y < nHeight; ++y)
        {
            // Rows are not flipped here, unlike in ToQImage; only red and blue change places.
            uchar* pRow = rgba.scanLine(y);
            const uint8_t* pSource = vBgra.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth) * 4u;
            for (int x = 0; x < nWidth; ++x)
            {
                pRow[x * 4 + 0] = pSource[x * 4 + 2];
                pRow[x * 4 + 1] = pSource[x * 4 + 1];
                pRow[x * 4 + 2] = pSource[x * 4 + 0];
                pRow[x * 4 + 3] = bAlpha ? pSource[x * 4 + 3] : 255;
            }
        }
        bSaved = WriteTgaImage(rgba, !bAlpha, strPath);
    }
    else
    {
        // With no format name Qt picks one from the file's suffix, and 100 asks for the best
        // quality.
        bSaved = ToQImage(vBgra, nWidth, nHeight, bAlpha).save(QString::fromStdString(strPath), nullptr, 100);
    }
    if (!bSaved)
        PrintMessage("<error>The image could not be written to " + strPath + ".\n");
    return bSaved;
}

// Renders the four material passes, types 1 to 4, with the tree hidden. Types 3 and 4 share one
// path: the first only stores its pixels, the second merges its alpha into them and writes the
// file, so their order must stay.
bool CTreeWindow::ExportMaterialImages(const std::string& strBasePath)
{
    const TreeWindowShotRules::MaterialPaths paths = TreeWindowShotRules::MaterialExportPaths(strBasePath);
    CGenerator* pTree = m_cTreeModel.GetTreeGenerator();
    // The earlier state is kept, so a tree the user had already hidden stays hidden afterwards.
    const bool bHidden = pTree != nullptr && pTree->IsHidden();
    if (pTree != nullptr)
        pTree->SetHidden(true);
    bool bWritten = RenderScreenshot(paths.m_strColour, true, 1, false);
    // The render call stands before the && so that it runs even when an earlier pass has failed;
    // the result is true only if all four succeed.
    bWritten = RenderScreenshot(paths.m_strNormal, true, 2, false) && bWritten;
    bWritten = RenderScreenshot(paths.m_strSpecular, true, 3, false) && bWritten;
    bWritten = RenderScreenshot(paths.m_strSpecular, true, 4, false) && bWritten;
    if (pTree != nullptr)
        pTree->SetHidden(bHidden);
    return bWritten;
}
