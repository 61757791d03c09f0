#pragma once

#include "imagetools/ExportOptionsDialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dDisplaySystem;
class CTreeDocument;
class CTreeModel;
class CTreeWindowShadows;
class CTreeWindowShell;
class TreeWindowSettings;
class TreeWindowShotHost;

// The tree window's pictures: the export dialog, screenshots and the four
// material passes written to files or the clipboard, the batch picture, and
// the command-line store process that saves a tree with its shot.
class CTreeWindowShots
{
public:
    // pShell: what the window asks of the main window; may be null.
    CTreeWindowShots(CTreeDocument& document, C3dDisplaySystem& display, CTreeWindowShadows& shadows,
                     const TreeWindowSettings& settings, CTreeWindowShell* pShell, TreeWindowShotHost& host);
    ~CTreeWindowShots();
    CTreeWindowShots(const CTreeWindowShots&) = delete;
    CTreeWindowShots& operator=(const CTreeWindowShots&) = delete;

    // Presets and runs the export dialog; true when the caller should render.
    bool ShowExportDialog(std::string& strOutPath, bool bMaterial, unsigned nFrames, bool bQuiet);
    // Presets the export dialog for a batch picture: nSize square, no kept
    // aspect, antialiased, ground drawn, on the packed colour (red in the low
    // byte); false when the window has no dialog or the preview shaders did
    // not load (the console says so).
    bool ConfigureBatchScreenshot(int nSize, int nBackground);
    // Renders and writes one image of type 0 (shot) or 1-4 (material passes);
    // false with a console message when nothing was written.
    bool RenderScreenshot(const std::string& strPath, bool bMaterial, int nType, bool bStore);
    // The four material passes to base.ext, base_Normal.ext and base_Spec.ext
    // with the tree generator hidden.
    bool ExportMaterialImages(const std::string& strBasePath);
    ExportOptionsDialog* GetExportDialog() const { return m_pExportDialog.get(); }
    bool IsRenderingScreenshot() const { return m_bRenderingScreenshot; }
    bool HasKeptMaterialImage() const { return !m_vMaterialExportImage.empty(); }
    // 30 and false until a screenshot dialog exists.
    int GetScreenshotFrameRate() const;
    bool GetScreenshotIncludeWind() const;

    void BeginStoreProcess(const std::string& strFolder);
    // One frame's step of a running store process.
    void StepStoreProcess();
    // False when no shot was written (the console says why).
    bool StoreScreenshot();
    int GetStoreProcessStep() const { return m_nStoreProcessStep; }

private:
    // False, with a console message, when the preview shaders failed to load:
    // the jobs' realistic pictures would come out nearly black without them.
    bool CanRenderJobPicture();
    bool WriteShotImage(const std::string& strPath, std::vector<uint8_t>& vBgra, int nWidth, int nHeight, bool bAlpha,
                        int nType, const ExportImageOptions& options);

    CTreeDocument& m_document;
    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    CTreeWindowShadows& m_shadows;
    const TreeWindowSettings& m_settings;
    CTreeWindowShell* m_pShell = nullptr;
    TreeWindowShotHost& m_host;
    std::unique_ptr<ExportOptionsDialog> m_pExportDialog;
    bool m_bExportNormalBackground = false;
    bool m_bRenderingScreenshot = false;
    // The specular pass (BGRA) kept for the transmission pass.
    std::vector<uint8_t> m_vMaterialExportImage;
    int m_nMaterialExportWidth = 0;
    int m_nMaterialExportHeight = 0;
    int m_nStoreProcessStep = 0;
    std::string m_strStoreProcessFolder;
};
