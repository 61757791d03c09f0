// The main window's own small dialogs (ambient occlusion, scene scale, unit
// conversion, About).

#include "shell/ui/CMainWindowDialogs.h"

#include "CDoubleSpinBox.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/ModelerVersion.h"
#include "shell/SceneUnits.h"
#include "shell/SAppPreferences.h"
#include "shell/ui/DocumentCommandTarget.h"
#include "shell/ui/Ui_MainWindowMenus.h"
#include "shell/ui/Ui_AboutDialog.h"
#include "shell/ui/Ui_ScaleDialog.h"
#include "shell/ui/Ui_UnitConversionDialog.h"
#include "HostServices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace
{
// These values are both the action data and the positions in the menu: the copy slot uses
// kPasteAction as an index, so the entries must be added in this order.
constexpr int kCopyAction = 0;
constexpr int kPasteAction = 1;
constexpr int kKeyO = 79;

// Builds the settings from defaults, so a setting without a line here comes back at its default
// and not at the model's value. The cast of the samples drops any fraction.
AmbientOcclusionSettings ReadFields(const Ui_AmbientOcclusionDialog& form)
{
    AmbientOcclusionSettings settings;
    settings.m_nSamples = static_cast<int>(form.m_pwSamples->value());
    settings.m_fBlur = static_cast<float>(form.m_pwBlur->value());
    settings.m_fGlobalOffset = static_cast<float>(form.m_pwGlobalOffset->value());
    settings.m_fSkyInfluence = static_cast<float>(form.m_pwSkyInfluence->value());
    settings.m_fGroundEffect = static_cast<float>(form.m_pwGroundEffect->value());
    settings.m_fGroundHeight = static_cast<float>(form.m_pwGroundHeight->value());
    return settings;
}

// The counterpart of ReadFields: a new setting needs a line in both, or it is lost between the
// model, the form and the clipboard.
void WriteFields(Ui_AmbientOcclusionDialog& form, const AmbientOcclusionSettings& settings)
{
    form.m_pwSamples->setValue(settings.m_nSamples);
    form.m_pwBlur->setValue(settings.m_fBlur);
    form.m_pwGlobalOffset->setValue(settings.m_fGlobalOffset);
    form.m_pwSkyInfluence->setValue(settings.m_fSkyInfluence);
    form.m_pwGroundEffect->setValue(settings.m_fGroundEffect);
    form.m_pwGroundHeight->setValue(settings.m_fGroundHeight);
}
} // namespace

// The QObject gets no parent, since pParent is only for the dialogs; whoever creates this object
// also has to destroy it. The references are kept and must outlive it.
CMainWindowDialogs::CMainWindowDialogs(QWidget* pParent, HostServices& app, DocumentCommandTarget& documents,
                                       SAppPreferences& preferences, DialogRunner fnRunDialog)
    : QObject(nullptr), m_pParent(pParent), m_app(app), m_documents(documents), m_sPreferences(preferences),
      m_fnRunDialog(std::move(fnRunDialog))
{
}

int CMainWindowDialogs::RunDialog(QDialog& dialog)
{
    return m_fnRunDialog(dialog);
}

void CMainWindowDialogs::SlotComputeAmbientOcclusion()
{
    m_app.MakeCurrent();
    // A batch job (the store process) bakes the model it opened, and no
    // dialog waits for an answer there.
    CTreeDocument* pDocument = m_app.IsBatchMode() ? m_documents.GetActiveTreeWindow() : m_documents.ActiveDocument();
    if (pDocument == nullptr)
        return;
    CTreeModel& model = pDocument->GetTreeModel();
    // The preference alone does not skip the dialog: outside batch mode the key must also be down
    // at this moment. A bypassed run bakes with the settings the model already holds and pushes no
    // undo step.
    const bool bBypass = m_app.IsBatchMode() || (m_app.IsKeyDown(kKeyO) && m_sPreferences.m_bOBypassesAODialog);
    if (!bBypass)
    {
        InputDialog<Ui_AmbientOcclusionDialog> dialog(m_pParent);
        dialog.m_pwCopyPaste->setIcon(
            QIcon(QString::fromStdString(m_app.GetAppDirectory() + "/../app_data/Asset Bars/copy_paste.png")));
        auto* pMenu = new QMenu(&dialog);
        QAction* pCopy = pMenu->addAction(tr("Copy AO settings"));
        pCopy->setData(kCopyAction);
        QAction* pPaste = pMenu->addAction(tr("Paste AO settings"));
        pPaste->setData(kPasteAction);
        // The clipboard belongs to this object and not to the dialog, so settings copied in one
        // run can be pasted in a later one, even for another document.
        pPaste->setEnabled(m_bAmbientOcclusionClipboardValid);
        for (QAction* pAction : {pCopy, pPaste})
            connect(pAction, &QAction::triggered, this,
                    &CMainWindowDialogs::SlotAmbientOcclusionCopyPastePressed);
        dialog.m_pwCopyPaste->setMenu(pMenu);
        WriteFields(dialog, model.GetBakeTools().GetAmbientOcclusionSettings());
        dialog.m_pwBypass->setChecked(m_sPreferences.m_bOBypassesAODialog);

        // The dialog lives on the stack, so the pointer is set only while it runs. It is cleared
        // before the result is looked at, so that the early return on a cancel cannot leave it
        // dangling.
        m_pAmbientOcclusionDialog = &dialog;
        const int nResult = RunDialog(dialog);
        m_pAmbientOcclusionDialog = nullptr;
        if (nResult != QDialog::Accepted)
            return;
        // The undo step is pushed and closed before the new settings go in. A cancel has already
        // returned, so it leaves no undo step and changes neither the settings nor the bypass
        // preference.
        m_app.PushUndo(model.GetRootNode(), "ambient occlusion", false);
        pDocument->EndUndoStep();
        // The getter returns a reference, so this assignment replaces the model's settings as a
        // whole; the bake below then uses them.
        model.GetBakeTools().GetAmbientOcclusionSettings() = ReadFields(dialog);
        m_sPreferences.m_bOBypassesAODialog = dialog.m_pwBypass->isChecked();
    }
    model.GetBakeTools().ComputeAmbientOcclusion();
}

void CMainWindowDialogs::SlotAmbientOcclusionCopyPastePressed(bool bChecked)
{
    (void)bChecked;
    // sender() is null when the slot is called directly and not through a signal; without an
    // action or a running dialog there is nothing to act on.
    auto* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr || m_pAmbientOcclusionDialog == nullptr)
        return;
    if (pAction->data().toInt() == kCopyAction)
    {
        m_bAmbientOcclusionClipboardValid = true;
        // Enables paste in the menu of the dialog that is still open; later dialogs take the state
        // from the valid flag. The size check guards the index.
        const QList<QAction*> actions = m_pAmbientOcclusionDialog->m_pwCopyPaste->menu()->actions();
        if (actions.size() > kPasteAction)
            actions[kPasteAction]->setEnabled(true);
        m_sAmbientOcclusionClipboard = ReadFields(*m_pAmbientOcclusionDialog);
    }
    else
        WriteFields(*m_pAmbientOcclusionDialog, m_sAmbientOcclusionClipboard);
}

void CMainWindowDialogs::ScaleActiveScene(float fFactor, const char* pUndoName)
{
    // Looked up again after the dialog has closed, so the scale goes to the document active now,
    // which need not be the one the calling slot checked.
    CTreeDocument* pDocument = m_documents.ActiveDocument();
    if (pDocument == nullptr)
        return;
    pDocument->GetTreeModel().GetEditTools().ScaleScene(fFactor, pUndoName);
    // Calling an empty std::function would throw, and no scaler is set by default.
    if (m_fnViewScaler)
        m_fnViewScaler(*pDocument, fFactor, pUndoName);
    m_app.RequestRedraw();
}

void CMainWindowDialogs::SlotArbitrarySceneScale()
{
    // Checked before the dialog so that the user is not asked for a factor that has nothing to act
    // on.
    if (m_documents.ActiveDocument() == nullptr)
        return;
    InputDialog<Ui_ScaleDialog> dialog(nullptr);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    ScaleActiveScene(static_cast<float>(dialog.m_pwScale->value()), "Arbitrary scene scale");
}

void CMainWindowDialogs::SlotSceneUnitConversion()
{
    if (m_documents.ActiveDocument() == nullptr)
        return;
    InputDialog<Ui_UnitConversionDialog> dialog(nullptr);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The combo box positions are passed on as the unit codes, so the order of the entries in both
    // boxes must match what the conversion function expects.
    ScaleActiveScene(
        SceneUnitConversionFactor(dialog.m_pwConvertFrom->currentIndex(), dialog.m_pwConvertTo->currentIndex()),
        "Scene unit conversion");
}

void CMainWindowDialogs::SlotAbout()
{
    InputDialog<Ui_AboutDialog> dialog(m_pParent);
    dialog.m_pwBuildInfo->setText(tr("64 bit"));
    dialog.m_pwVersionLabel->setText(QStringLiteral("Verdaxion\u00AE Modeler version ") +
                                     QString::fromStdString(ModelerVersionText()));
    RunDialog(dialog);
}

// Meant to be called once for a set of menus: a second call would connect the actions again, and
// one click would then run its slot twice.
void CMainWindowDialogs::ConnectDialogActions(Ui_MainWindowMenus& menus)
{
    connect(menus.actionCompute_ambient_occlusion, &QAction::triggered, this,
            &CMainWindowDialogs::SlotComputeAmbientOcclusion);
    connect(menus.actionArbitrary_scene_scale, &QAction::triggered, this,
            &CMainWindowDialogs::SlotArbitrarySceneScale);
    connect(menus.actionScene_unit_conversion, &QAction::triggered, this,
            &CMainWindowDialogs::SlotSceneUnitConversion);
    connect(menus.actionAbout_Verdaxion_Modeler, &QAction::triggered, this, &CMainWindowDialogs::SlotAbout);
}
