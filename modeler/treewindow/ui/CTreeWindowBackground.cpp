// The window's background: the clear colour it reports and the shipped
// gradient.
#include "treewindow/ui/CTreeWindow.h"

#include "treewindow/TreeWindowRules.h"
#include "view/gl/FrameRenderer.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"


namespace
{
// An empty string stands for a missing host.
std::string AppDirectory()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    return pApp != nullptr ? pApp->GetAppDirectory() : std::string();
}
} // namespace

// The bytes depend on more than the colour property: the render mode and a running simulation go
// into the choice. Each is scaled from 0..255 to 0..1, so 51 becomes 0.2.
ZelRgba CTreeWindow::GetBackgroundColor() const
{
    const std::array<uint8_t, 4> aucBytes = TreeWindowRules::BackgroundColorBytes(
        ColorOf(kTwBackgroundColor), m_cTreeModel.GetDrawState().GetRenderMode(),
        m_frameRequests.IsSimulationRunning());
    return ZelRgba(aucBytes[0] / 255.0f, aucBytes[1] / 255.0f, aucBytes[2] / 255.0f, aucBytes[3] / 255.0f);
}

// A missing host counts as the preference being off. The image and its style are changed
// independently, each only when the rule asks for it, so a choice with neither flag leaves both
// properties alone.
void CTreeWindow::ApplyGradientBackground()
{
    ZelProperty* pImage = GetWindowProperty(kTwBackgroundImage);
    if (pImage == nullptr)
        return;
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const bool bPreferred = pApp != nullptr && pApp->IsGradientBackground();
    const TreeWindowRules::GradientChoice choice =
        TreeWindowRules::ApplyGradientPreference(pImage->GetString(), bPreferred, AppDirectory());
    if (choice.m_bSetImage)
        pImage->SetString(choice.m_strImage);
    if (choice.m_bStretch)
    {
        if (ZelProperty* pStyle = GetWindowProperty(kTwBackgroundImageStyle))
            pStyle->SetInt(2);
    }
}
