// The active tree window's pictures: the tree image and the material
// export, through the window's options dialog and off-screen renderer.
#include "shell/ui/CMainWindowImageExports.h"

#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "imagetools/ExportOptionsDialog.h"
#include "imagetools/ui/CScreenshotDialog.h"
#include "shell/HostedTreeWindow.h"

#include <string>

namespace
{
// The chosen name with the extension added when it has none.
std::string WithExtension(const std::string& strPath, const char* pExtension)
{
    // Both separators are accepted, so Windows paths work as well.
    const size_t nSlash = strPath.find_last_of("/\\");
    const size_t nDot = strPath.find_last_of('.');
    // Only a dot after the last separator starts an extension: "v1.2/oak" has its dot at 2 and its
    // slash at 4 and becomes "v1.2/oak.jpg", while "out/oak.png" is returned unchanged.
    if (nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash))
        return strPath;
    return strPath + pExtension;
}
} // namespace

// The two functions are called anew at each use, so a command acts on the window and pane that are
// current at that moment. Both must be callable, as they are not tested before the call.
CMainWindowImageExports::CMainWindowImageExports(QWidget* pParent, std::function<HostedTreeWindow*()> fnActiveWindow,
                                                 std::function<CAssetMaterialPane*()> fnMaterialPane)
    : QObject(nullptr), m_pParent(pParent), m_fnActiveWindow(std::move(fnActiveWindow)),
      m_fnMaterialPane(std::move(fnMaterialPane))
{
}

std::unique_ptr<ExportOptionsDialog> CMainWindowImageExports::MakeExportDialog()
{
    if (m_fnExportDialogMaker)
        return m_fnExportDialogMaker();
    // The note is passed as a function, so its text can be made when the dialog asks for it. It
    // captures this object, which must therefore still exist whenever the dialog calls it.
    return MakeScreenshotDialog(m_pParent, [this]() { return MaterialNote(); });
}

QString CMainWindowImageExports::MaterialNote() const
{
    CAssetMaterialPane* pPane = m_fnMaterialPane();
    CAssets* pAssets = pPane != nullptr ? pPane->GetAssets() : nullptr;
    const int nIndex = pPane != nullptr ? pPane->GetCurrentIndex() : -1;
    // The index is checked before the cast, since -1 would turn into a huge size_t. No pane, no
    // assets, no current index and a null from GetMaterialAt all end in the same "no material"
    // note.
    const SMaterialAsset* pShown =
        pAssets != nullptr && nIndex >= 0 ? pAssets->GetMaterialAt(static_cast<size_t>(nIndex)) : nullptr;
    if (pShown == nullptr)
        return QStringLiteral("<html><head/><body><p><span style=\" font-weight:600;\">Note:</span> No material "
                              "is shown on the 'Materials' bar, so only the image files are written.</p></body></html>");
    // The name is escaped because the note is HTML: a material called "a<b" would otherwise be
    // read as the start of a tag.
    return QStringLiteral("<html><head/><body><p><span style=\" font-weight:600;\">Note:</span> The generated "
                          "material replaces the material shown on the 'Materials' bar, '%1' (its name, settings and "
                          "texture layers); Edit &gt; Undo brings it back.</p></body></html>")
        .arg(QString::fromStdString(pShown->Name).toHtmlEscaped());
}

void CMainWindowImageExports::SlotScreenshot()
{
    HostedTreeWindow* pHosted = m_fnActiveWindow();
    if (pHosted == nullptr)
        return;
    std::string strPath;
    if (!pHosted->ShowImageExportDialog(strPath, false, 0, false))
        return;
    // An empty name: the dialog chose the clipboard.
    if (!strPath.empty())
        strPath = WithExtension(strPath, ".jpg");
    // An empty path is passed on as it is and stands for the clipboard, which is why no extension
    // was added to it.
    pHosted->RenderScreenshot(strPath, false, 0);
}

void CMainWindowImageExports::SlotExportMaterial()
{
    HostedTreeWindow* pHosted = m_fnActiveWindow();
    if (pHosted == nullptr)
        return;
    std::string strPath;
    // Unlike the screenshot, this export needs a file name, so an empty one ends it just as a
    // cancelled dialog does.
    if (!pHosted->ShowImageExportDialog(strPath, true, 0, false) || strPath.empty())
        return;
    strPath = WithExtension(strPath, ".tga");
    // After a failed export the pane's material is left alone, so it never points at images that
    // were not written.
    if (!pHosted->ExportMaterialImages(strPath))
        return;

    // The three written images become the material being edited.
    const size_t nDot = strPath.find_last_of('.');
    // WithExtension has made sure of a dot in the file name, so nDot is valid. "out/oak.tga"
    // splits into "out/oak" and "tga"; the material is named "oak" and its normal layer is
    // "out/oak_Normal.tga".
    const std::string strBase = strPath.substr(0, nDot);
    const std::string strExtension = strPath.substr(nDot + 1);
    const size_t nSlash = strBase.find_last_of("/\\");
    SMaterialAsset material;
    material.Name = nSlash == std::string::npos ? strBase : strBase.substr(nSlash + 1);
    material.LayerFile[SMaterialAsset::kDiffuse] = strBase + "." + strExtension;
    material.LayerFile[SMaterialAsset::kNormal] = strBase + "_Normal." + strExtension;
    material.LayerFile[SMaterialAsset::kSpecular] = strBase + "_Spec." + strExtension;
    // Without a pane the image files are still written, but no material takes them up.
    if (CAssetMaterialPane* pPane = m_fnMaterialPane())
        pPane->TakeMaterial(material);
}
