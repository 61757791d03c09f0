// The tree window's off-screen shots: the export dialog's presets, the shot
// planned, its states guarded and its passes rendered (treewindow/gl), the
// normal clean-up and the written files.

#include "treewindow/ui/CTreeWindowShots.h"

#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "imagetools/ScreenshotPixels.h"
#include "model/CAxis.h"
#include "nodes/start/StartNode.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowRules.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowShotHost.h"
#include "treewindow/TreeWindowShotRules.h"
#include "treewindow/gl/CShotRenderer.h"
#include "treewindow/gl/CShotStateGuard.h"
#include "treewindow/gl/CTreeWindowShadows.h"
#include "view/gl/3dDisplaySystem.h"
#include "wind/CFan.h"

#include "TgaImageWriter.h"
#include "ZelImage.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace
{
// Everything SelectAll clears: the light, fan and axis, forces, links,
// collision objects, generators and nodes.
std::vector<ZelDisplayObject*> SelectedSceneObjects(CTreeModel& model)
{
    // The single objects are added first, then each list, then the nodes. The pointers stay owned
    // by the model, so the list is good only while none of these objects is deleted.
    std::vector<ZelDisplayObject*> selected;
    auto add = [&selected](ZelDisplayObject* pObject) {
        // A model without a light, fan or axis hands in null here, which is skipped.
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
    // The nodes are not walked here; the root appends its selected ones to the same list.
    if (CStartNode* pRoot = model.GetRootNode())
        pRoot->CollectSelected(selected);
    return selected;
}

// IsNormalMode reads exactly these two entries by index, so a third mode added here needs a change
// there too.
const int kNormalModes[] = {1, 7};

void PrintMessage(const std::string& strText)
{
    // Without an application instance the text is dropped, so callers report failure through their
    // return value as well.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PrintConsole(strText.c_str());
}

bool IsNormalMode(int nMode)
{
    return nMode == kNormalModes[0] || nMode == kNormalModes[1];
}

// B, G, R, A bottom row first into a top-first QImage.
QImage ToQImage(const std::vector<uint8_t>& vBgra, int nWidth, int nHeight, bool bAlpha)
{
    // QImage pixels in both formats are 32-bit words laid out 0xAARRGGBB. The bytes 10, 20, 30, 40
    // (B, G, R, A) become 0x281E140A with alpha and 0xFF1E140A without.
    QImage image(nWidth, nHeight, bAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
    {
        // Flips the picture: with a height of 4, source row 0 lands in image row 3 and source row
        // 3 in image row 0.
        auto* pRow = reinterpret_cast<uint32_t*>(image.scanLine(nHeight - 1 - y));
        const uint8_t* pSource = vBgra.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth) * 4u;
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

// Apart from the export dialog, which is owned and created on first use, the constructor keeps
// references and one raw pointer. The document, display, shadows, settings and host must outlive
// this object, and so must the shell when there is one.
CTreeWindowShots::CTreeWindowShots(CTreeDocument& document, C3dDisplaySystem& display, CTreeWindowShadows& shadows,
                                   const TreeWindowSettings& settings, CTreeWindowShell* pShell,
                                   TreeWindowShotHost& host)
    : m_document(document), m_model(document.GetTreeModel()), m_display(display), m_shadows(shadows),
      m_settings(settings), m_pShell(pShell), m_host(host)
{
}

CTreeWindowShots::~CTreeWindowShots() = default;

int CTreeWindowShots::GetScreenshotFrameRate() const
{
    // The rate is a double in the dialog and is cut, not rounded, to an integer: 29.97 gives 29.
    const double dRate = m_pExportDialog ? m_pExportDialog->GetOptions().dFrameRate : 30.0;
    return static_cast<int>(dRate);
}

bool CTreeWindowShots::GetScreenshotIncludeWind() const
{
    return m_pExportDialog ? m_pExportDialog->GetOptions().bWind : false;
}

// Works in three stages: preset the options, let the user edit them, then ask for a file. A quiet
// call stops after the first stage and leaves strOutPath untouched. A true result with strOutPath
// unchanged also happens for a clipboard export, so callers that need a file must check the path
// themselves, as the sequence renderer does.
bool CTreeWindowShots::ShowExportDialog(std::string& strOutPath, bool bMaterial, unsigned nFrames, bool bQuiet)
{
    const bool bNormalMode = IsNormalMode(m_model.GetDrawState().GetRenderMode());
    const std::array<float, 4> afBackground = TreeWindowRules::ColorToFloats(m_settings.ColorOf(kTwBackgroundColor));
    // In a normal mode the background is 127, 127, 255, the usual colour of a normal facing
    // straight out. Otherwise the window's colour is scaled to bytes and rounded by adding one
    // half: 0.25 gives 63.75 + 0.5 and is stored as 64.
    auto setBackground = [&afBackground](ExportImageOptions& options, bool bNormal) {
        for (int i = 0; i < 3; ++i)
            options.auiBackground[i] =
                bNormal ? (i == 2 ? 255 : 127) : static_cast<uint8_t>(afBackground[static_cast<size_t>(i)] * 255.0f + 0.5f);
    };
    const int nViewWidth = static_cast<int>(m_host.GetViewWidth());
    const int nViewHeight = static_cast<int>(m_host.GetViewHeight());
    if (!m_pExportDialog)
    {
        // The shell may be null or may supply no dialog. Both cases end in false, and the next
        // call tries again.
        if (m_pShell != nullptr)
            m_pExportDialog = m_pShell->CreateExportDialog();
        if (!m_pExportDialog)
            return false;
        // Only a newly created dialog takes the size of the view and all the presets; later calls
        // keep what the user chose.
        ExportImageOptions options = m_pExportDialog->GetOptions();
        PresetAntialiasedShot(options, nViewWidth, nViewHeight, true);
        setBackground(options, bNormalMode);
        m_bExportNormalBackground = bNormalMode;
        m_pExportDialog->SetOptions(options);
    }
    else
    {
        ExportImageOptions options = m_pExportDialog->GetOptions();
        // The width is kept and the height follows the present view: 1024 wide in an 800 x 600
        // view gives 1024 * 600 / 800 = 768. The check on the view width prevents a division by
        // zero.
        if (options.bKeepAspect && nViewWidth > 0)
            options.nHeight = options.nWidth * nViewHeight / nViewWidth;
        // The background is replaced only when the view has switched between normal and other
        // modes since the last call, so a colour picked by the user survives as long as the kind
        // of mode stays the same.
        if (bNormalMode != m_bExportNormalBackground)
            setBackground(options, bNormalMode);
        m_bExportNormalBackground = bNormalMode;
        m_pExportDialog->SetOptions(options);
    }
    if (bQuiet)
        return true;

    // A frame count above zero takes precedence over bMaterial, both for the title and for the
    // material flag passed to Prepare.
    const char* pTitle = nFrames > 0 ? "Export Image Sequence" : (bMaterial ? "Export Material" : "Export Tree Image");
    m_pExportDialog->Prepare(pTitle, bMaterial && nFrames == 0, nFrames);
    if (!m_pExportDialog->Run())
        return false;

    const ExportImageOptions options = m_pExportDialog->GetOptions();
    // Reached only after the dialog was accepted. The values are stored before the file is asked
    // for, so cancelling the save dialog does not lose them.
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
    // No file is asked for. WriteShotImage later picks the clipboard because the option is set and
    // the path is empty; a path that is not empty wins over the option.
    if (options.bToClipboard)
        return true;
    const std::string strProposed = TreeWindowShotRules::ProposedShotPath(m_document.GetFileName(), bMaterial);
    strOutPath = m_pShell != nullptr ? m_pShell->GetSaveFileName("Save screenshot", ZelImageFileFilter(), strProposed)
                                     : std::string();
    // An empty name, from a cancelled save dialog or a null shell, means there is nothing to
    // render.
    return !strOutPath.empty();
}

bool CTreeWindowShots::CanRenderJobPicture()
{
    if (!m_model.GetBatches().IsShaderLoadFailed())
        return true;
    PrintMessage("<error>The picture cannot be rendered: the preview shaders did not load.\n");
    return false;
}

// Reuses the quiet presets of ShowExportDialog and then overrides size, aspect and background, so
// a following RenderScreenshot picks them up from the dialog. For the background 0x00FF8040 the
// loop stores red 0x40, green 0x80 and blue 0xFF; the top byte is ignored.
bool CTreeWindowShots::ConfigureBatchScreenshot(int nSize, int nBackground)
{
    std::string strUnused;
    // The shader check comes first, so a job that cannot be rendered neither creates the dialog
    // nor changes its options.
    if (!CanRenderJobPicture() || !ShowExportDialog(strUnused, false, 0, true))
        return false;
    ExportImageOptions options = m_pExportDialog->GetOptions();
    PresetAntialiasedShot(options, nSize, nSize, false);
    options.bToClipboard = false;
    // Packed as 0xAABBGGRR.
    for (size_t i = 0; i < 3; ++i)
        options.auiBackground[i] = static_cast<uint8_t>((static_cast<uint32_t>(nBackground) >> (8 * i)) & 0xFFu);
    m_pExportDialog->SetOptions(options);
    return true;
}

bool CTreeWindowShots::RenderScreenshot(const std::string& strPath, bool bMaterial, int nType, bool bStore)
{
    // Size, background and flags come only from the dialog, so ShowExportDialog or
    // ConfigureBatchScreenshot has to have succeeded before.
    if (!m_pExportDialog)
        return false;
    // One copy serves both the plan and the writing, so the two agree even if the dialog's options
    // change during the rendering.
    const ExportImageOptions dialog = m_pExportDialog->GetOptions();
    TreeWindowShotRules::ShotRequest request;
    request.m_nWidth = dialog.nWidth;
    request.m_nHeight = dialog.nHeight;
    request.m_bAntialiasing = dialog.bAntialiasing;
    request.m_bAlpha = dialog.bAlpha;
    request.m_bStreak = dialog.bStreak;
    request.m_bGround = dialog.bGround;
    std::copy(dialog.auiBackground, dialog.auiBackground + 3, request.m_auiBackground);
    request.m_nType = nType;
    request.m_bStore = bStore;
    request.m_bStoreProcessRunning = m_nStoreProcessStep > 0;
    request.m_bSequenceRendering = m_host.IsSequenceRendering();
    request.m_bGroundShadowAllowed = m_display.GetRenderSettings().m_bGroundShadowAllowed;
    // From here on the plan decides size, samples, ground and alpha. The rendering and the written
    // image must both use the plan's values, not the dialog's, or the pixel buffer and its
    // dimensions could disagree.
    const TreeWindowShotRules::ShotPlan plan = TreeWindowShotRules::PlanShot(request);

    ZelSysApp* pApp = ZelSysApp::Instance();
    // Read before the prepare step resizes the host to the shot's size; afterwards the original
    // view size could no longer be asked for.
    const uint32_t uiViewWidth = m_host.GetViewWidth();
    const uint32_t uiViewHeight = m_host.GetViewHeight();
    bool bWritten = false;
    {
        // Lives until the end of this inner block, so its destructor runs after the pixels are
        // written and the selection is restored, but before the view gets its old size back.
        const CShotStateGuard guard(m_model, m_display, m_document.GetRenderState(), m_bRenderingScreenshot, plan,
                                    bMaterial);
        if (pApp != nullptr)
        {
            pApp->BeginProgress("Rendering Screenshot", plan.m_nSamples, false);
            pApp->SetWaitCursor();
        }
        // Filled by the prepare step and read after rendering. If that step never runs, the list
        // stays empty and the restoring below does nothing.
        std::vector<ZelDisplayObject*> selectedBefore; // not owned
        CShotRenderer::Steps steps;
        steps.fnPrepare = [&]() {
            // The shadow work is done only for a shot with ground, while the resize, selection,
            // light and shadow binding below are done for every shot that is prepared.
            if (plan.m_options.m_bGround)
            {
                if (m_shadows.IsShadowBufferDirty() && m_model.GetBatches().AreShadersInUse())
                {
                    m_host.SetAnotherPassRequested(true);
                    m_shadows.CreateShadowFramebuffer();
                }
                m_model.UpdateForDraw(&m_display);
                if (m_shadows.AreDepthShadowsAvailable())
                    m_shadows.RenderShadowMap(m_host.IsSequenceRendering());
            }
            m_host.Resize(plan.m_nWidth, plan.m_nHeight);
            // The shot shows no selection; the user's comes back afterwards.
            selectedBefore = SelectedSceneObjects(m_model);
            m_host.SelectAll(false);
            m_host.ApplyLight();
            m_shadows.BindShadowMapForShot();
        };
        steps.fnProgress = [pApp](int nDone) {
            if (pApp != nullptr)
                pApp->StepProgress(nDone, nullptr);
        };
        std::vector<uint8_t> vPixels;
        std::string strError;
        if (!CShotRenderer(m_model, m_display).Render(plan, steps, vPixels, strError))
        {
            PrintMessage("<error>The screenshot could not be rendered: " + strError + ".\n");
        }
        else
        {
            // Works on the pixel buffer itself, so it has to come before the buffer is written,
            // merged or kept.
            if (IsNormalMode(m_model.GetDrawState().GetRenderMode()))
                ScreenshotPixels::RenormalizeNormals(vPixels.data(), plan.m_nWidth, plan.m_nHeight);
            bWritten = WriteShotImage(strPath, vPixels, plan.m_nWidth, plan.m_nHeight, plan.m_options.m_bAlpha, nType,
                                      dialog);
        }
        // Runs after a failed rendering too, so the user's selection is not lost with the shot.
        for (ZelDisplayObject* pObject : selectedBefore)
            pObject->SetSelected(true);
        if (!selectedBefore.empty())
            m_model.GetDrawState().MarkSelectionChanged();
    }
    m_host.Resize(static_cast<int32_t>(uiViewWidth), static_cast<int32_t>(uiViewHeight));
    if (pApp != nullptr)
    {
        pApp->RestoreCursor();
        pApp->EndProgress();
        pApp->RequestViewUpdate();
    }
    return bWritten;
}

// Takes the pixels as B, G, R, A with the bottom row first. Type 3 is only kept in memory, type 4
// is combined with it, and the result goes to the clipboard or a file. vBgra may be exchanged for
// the kept image on the way.
bool CTreeWindowShots::WriteShotImage(const std::string& strPath, std::vector<uint8_t>& vBgra, int nWidth, int nHeight,
                                 bool bAlpha, int nType, const ExportImageOptions& options)
{
    if (nType == 3)
    {
        // The specular pass waits for the transmission pass's alpha.
        m_vMaterialExportImage = vBgra;
        m_nMaterialExportWidth = nWidth;
        m_nMaterialExportHeight = nHeight;
        return true;
    }
    // Without a kept image the type 4 pixels are written as they are.
    if (nType == 4 && !m_vMaterialExportImage.empty())
    {
        // The merge takes one width and height for both buffers, so different sizes would make it
        // run past the smaller one.
        if (m_nMaterialExportWidth == nWidth && m_nMaterialExportHeight == nHeight)
        {
            ScreenshotPixels::MergeTransmissionAlpha(m_vMaterialExportImage.data(), vBgra.data(), nWidth, nHeight,
                                                     options.dTransmissionScalar);
            // The merged picture is in the kept buffer; the swap makes it the one written below.
            vBgra.swap(m_vMaterialExportImage);
        }
        else
        {
            PrintMessage("<warning>The specular pass has another size than the transmission pass; the transmission "
                         "pass is written alone.\n");
        }
        // Dropped after either outcome, so a later type 4 pass cannot merge with an old picture.
        m_vMaterialExportImage.clear();
    }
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
            // Rows are copied in the same order, unlike in ToQImage, which turns the picture over.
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
        // With a null format Qt chooses the file type from the path's extension; 100 asks for the
        // best quality.
        bSaved = ToQImage(vBgra, nWidth, nHeight, bAlpha).save(QString::fromStdString(strPath), nullptr, 100);
    }
    if (!bSaved)
        PrintMessage("<error>The image could not be written to " + strPath + ".\n");
    return bSaved;
}

bool CTreeWindowShots::ExportMaterialImages(const std::string& strBasePath)
{
    const TreeWindowShotRules::MaterialPaths paths = TreeWindowShotRules::MaterialExportPaths(strBasePath);
    CGenerator* pTree = m_model.GetTreeGenerator();
    // Remembered so that a generator the user had already hidden stays hidden afterwards.
    const bool bHidden = pTree != nullptr && pTree->IsHidden();
    if (pTree != nullptr)
        pTree->SetHidden(true);
    bool bWritten = RenderScreenshot(paths.m_strColour, true, 1, false);
    // The call stands before && so that it runs even when an earlier pass failed; the other way
    // round, one failure would skip the remaining passes.
    bWritten = RenderScreenshot(paths.m_strNormal, true, 2, false) && bWritten;
    // Types 3 and 4 share one path and must run in this order: the first only keeps its picture,
    // the second merges with it and writes the file.
    bWritten = RenderScreenshot(paths.m_strSpecular, true, 3, false) && bWritten;
    bWritten = RenderScreenshot(paths.m_strSpecular, true, 4, false) && bWritten;
    if (pTree != nullptr)
        pTree->SetHidden(bHidden);
    return bWritten;
}
