// The main window's preferences: applied at start, and edited in the
// preferences dialog, whose widgets the record fills and takes back on OK.
// The import limits live beside the record, in the mesh import setting.
#include "shell/ui/MainWindow.h"

#include "shell/ui/CMainWindowAppServices.h"

#include "shell/ui/CMainWindowAutoSave.h"

#include "CPropertyBar.h"
#include "Zel3dCamera.h"
#include "assets/MeshImportSettings.h"
#include "document/TreeDocument.h"
#include "shell/ImportLimitSettings.h"
#include "shell/ui/CModelerPreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QTabWidget>

namespace
{
using Dialog = CModelerPreferencesDialog;

// Every row of the dialog and the record member it edits.
struct SCheckRow
{
    QCheckBox* Dialog::* pwWidget;
    bool SAppPreferences::* pMember;
};
struct SComboRow
{
    QComboBox* Dialog::* pwWidget;
    int SAppPreferences::* pMember;
};
struct SSpinRow
{
    QDoubleSpinBox* Dialog::* pwWidget;
    float SAppPreferences::* pMember;
};

const SCheckRow kCheckRows[] = {
    {&Dialog::m_pwCurveEditorUpdates, &SAppPreferences::m_bCurveEditorUpdatesWithSelection},
    {&Dialog::m_pwWarnAboutNodeLosses, &SAppPreferences::m_bWarnAboutNodeEditLosses},
    {&Dialog::m_pwCheckFileAssociations, &SAppPreferences::m_bCheckFileAssociations},
    {&Dialog::m_pwMultithreading, &SAppPreferences::m_bMultithreading},
    {&Dialog::m_pwAoOnSave, &SAppPreferences::m_bAoOnSave},
    {&Dialog::m_pwHighlightGeneratorsNodes, &SAppPreferences::m_bHighlightSelectedGeneratorsNodes},
    {&Dialog::m_pwGradientBackground, &SAppPreferences::m_bGradientBackground},
    {&Dialog::m_pwSmoothScrolling, &SAppPreferences::m_bSmoothScrolling},
    {&Dialog::m_pwUseGroupStacking, &SAppPreferences::m_bUseGroupStacking},
    {&Dialog::m_pwShowHelp, &SAppPreferences::m_bShowContextualHelp},
    {&Dialog::m_pwSendCurveOnEdit, &SAppPreferences::m_bSendCurveOnEdit},
    {&Dialog::m_pwUseSliders, &SAppPreferences::m_bUseSliders},
    {&Dialog::m_pwReversePanning, &SAppPreferences::m_bReversePanning},
    {&Dialog::m_pwReverseRotating, &SAppPreferences::m_bReverseRotating},
    {&Dialog::m_pwReverseZooming, &SAppPreferences::m_bReverseZooming},
    {&Dialog::m_pwEnableAutosave, &SAppPreferences::m_bEnableAutosave},
    {&Dialog::m_pwNotifyInConsole, &SAppPreferences::m_bNotifyInConsole},
};
const SComboRow kComboRows[] = {
    {&Dialog::m_pwUpdates, &SAppPreferences::m_iCheckForUpdates},
    {&Dialog::m_pwFanOptions, &SAppPreferences::m_nFanVisibility},
    {&Dialog::m_pwGroupClick, &SAppPreferences::m_iGroupClick},
    {&Dialog::m_pwNumSamples, &SAppPreferences::m_nSamples},
    {&Dialog::m_pwNumShadowSamples, &SAppPreferences::m_nShadowSamples},
    {&Dialog::m_pwControlScheme, &SAppPreferences::m_eControlScheme},
};
const SSpinRow kSpinRows[] = {
    {&Dialog::m_pwHeightIndicatorSize, &SAppPreferences::m_fSizeIndicator},
    {&Dialog::m_pwAutosaveInterval, &SAppPreferences::m_fAutosaveInterval},
};

// An index outside a combo box's items shows no item; a spin box clamps
// and rounds.
void Fill(Dialog& dialog, const SAppPreferences& preferences)
{
    for (const SCheckRow& row : kCheckRows)
        (dialog.*row.pwWidget)->setChecked(preferences.*row.pMember);
    for (const SComboRow& row : kComboRows)
        (dialog.*row.pwWidget)->setCurrentIndex(preferences.*row.pMember);
    for (const SSpinRow& row : kSpinRows)
        (dialog.*row.pwWidget)->setValue(static_cast<double>(preferences.*row.pMember));
}

// A combo box showing no item gives -1.
void ReadBack(const Dialog& dialog, SAppPreferences& preferences)
{
    for (const SCheckRow& row : kCheckRows)
        preferences.*row.pMember = (dialog.*row.pwWidget)->isChecked();
    for (const SComboRow& row : kComboRows)
        preferences.*row.pMember = (dialog.*row.pwWidget)->currentIndex();
    for (const SSpinRow& row : kSpinRows)
        preferences.*row.pMember = static_cast<float>((dialog.*row.pwWidget)->value());
}

void ApplyReverseNavigation(const SAppPreferences& preferences)
{
    ZelSetReverseNavigation(preferences.m_bReversePanning, preferences.m_bReverseRotating,
                            preferences.m_bReverseZooming);
}
} // namespace

void MainWindow::ApplyPropertyBarPreferences()
{
    if (m_pPropertyBarWidget == nullptr)
        return;
    m_pPropertyBarWidget->SetGroupStacking(m_sPreferences.m_bUseGroupStacking);
    m_pPropertyBarWidget->SetRevealOnClick(m_sPreferences.m_iGroupClick == 0);
}

void MainWindow::ApplyStartPreferences()
{
    // Every mesh import from now on is held to the stored limits.
    SImportLimits limits;
    LoadImportLimits(QSettings(), limits);
    SetMeshImportLimits(limits);
    ApplyReverseNavigation(m_sPreferences);
    ApplyPropertyBarPreferences();
    m_pApp->SetMultithreading(true);
    m_pAutoSave->RestartAutoSaveTimer();
}

void MainWindow::slotPreferences(int nPage)
{
    if (m_pApp->IsBatchMode())
        return;
    Dialog dialog(this);
    Fill(dialog, m_sPreferences);
    dialog.ShowImportLimits(GetMeshImportLimits());
    dialog.m_pwTabs->setCurrentIndex(nPage);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;

    const bool bWasGradient = m_sPreferences.m_bGradientBackground;
    ReadBack(dialog, m_sPreferences);
    // Only this dialog changes the limits: they are stored at once.
    SetMeshImportLimits(dialog.GetImportLimits());
    QSettings store;
    SaveImportLimits(store, GetMeshImportLimits());
    ApplyReverseNavigation(m_sPreferences);

    // The next auto-save comes one full interval after the OK.
    m_pAutoSave->RestartAutoSaveTimer();
    m_pApp->SetMultithreading(true);
    if (m_pPropertyBarWidget != nullptr)
        m_pPropertyBarWidget->SetGroupStacking(m_sPreferences.m_bUseGroupStacking);
    m_pApp->RefreshPropertyBar(true, false);
    if (m_pPropertyBarWidget != nullptr)
        m_pPropertyBarWidget->SetRevealOnClick(m_sPreferences.m_iGroupClick == 0);
    // Only the active tree window takes the new background at once.
    if (m_sPreferences.m_bGradientBackground != bWasGradient)
        if (CTreeDocument* pWindow = GetActiveTreeWindow())
            pWindow->RequestRedraw();
}
