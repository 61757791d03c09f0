// The generation editor's template menus, adding and saving templates, and
// the simplify command.

#include "generation_editor/ui/CGenerationEditor.h"

#include "CEditorHost.h"
#include "ModelerEditorRequests.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "document/TreeDocument.h"
#include "generation/CGenerator.h"
#include "generation_editor/TemplateFolderListing.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMessageBox>

#include <string>
#include <vector>

namespace
{
const char* const kTemplateFilter = "Templates (*.vtp);;All files (*.*)";

const char* const kSimplifyNote =
    "<b>Note:</b>  You must select exactly one generator that contains geometry for this operation.  That generator "
    "and all of its descendants will be replaced by images when the operation is complete.";

// Returns an empty string when no dialog service is present. Callers stop on an empty path, so the
// document is left alone.
std::string ChooseFile(bool bSave, const QString& strCaption)
{
    FileDialogs* pDialogs = FileDialogs::Get();
    if (pDialogs == nullptr)
        return std::string();
    const std::string strTitle = strCaption.toStdString();
    const std::string strFilter = CGenerationEditor::tr(kTemplateFilter).toStdString();
    return bSave ? pDialogs->GetSaveFileName(strTitle.c_str(), strFilter.c_str())
                 : pDialogs->GetOpenFileName(strTitle.c_str(), strFilter.c_str());
}

// Recurses once per folder, so submenus mirror the entry tree; a folder without children still
// gets an empty submenu. Receiver is a template parameter so that the connect call can name the
// slot of the concrete class.
template <typename Receiver>
void AddEntries(QMenu& menu, const std::vector<TemplateFolderEntry>& entries, Receiver* pReceiver)
{
    for (const TemplateFolderEntry& entry : entries)
    {
        const QString strTitle = QString::fromStdString(entry.m_strTitle);
        if (entry.m_bFolder)
        {
            AddEntries(*menu.addMenu(strTitle), entry.m_vChildren, pReceiver);
            continue;
        }
        QAction* pAction = menu.addAction(strTitle);
        // SlotAddTemplate gets its path from the action's data, which lets one slot serve every
        // entry.
        pAction->setData(QString::fromStdString(entry.m_strPath));
        QObject::connect(pAction, &QAction::triggered, pReceiver, &Receiver::SlotAddTemplate);
    }
}
} // namespace

// Fills the menu from strFolder, or from the templates folder when strFolder is empty. With no
// path at all, or when the listing fails, the menu is left untouched and gets no file entry
// either.
void CGenerationEditor::BuildTemplateMenu(QMenu& menu, const QString& strFolder)
{
    const QString strPath = strFolder.isEmpty() ? m_strTemplatesFolder : strFolder;
    std::vector<TemplateFolderEntry> entries;
    if (strPath.isEmpty() || !ListTemplateFolder(strPath.toStdString(), entries))
        return;
    AddEntries(menu, entries, this);
    // Submenus for other folders do not get the file entry. QDir compares directories rather than
    // text, so a trailing slash in strFolder makes no difference.
    if (strFolder.isEmpty() || QDir(strFolder) == QDir(m_strTemplatesFolder))
        connect(menu.addAction("From file..."), &QAction::triggered, this, &CGenerationEditor::SlotAddTemplateFromFile);
}

void CGenerationEditor::SlotAddTemplate()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    const QVariant data = SenderData();
    if (pDocument == nullptr || !data.isValid())
        return;
    CTreeModel& model = pDocument->GetTreeModel();
    // With nothing selected the template goes under the Tree generator.
    if (m_commands.CountSelectedGenerators() == 0)
    {
        if (CGenerator* pTree = model.GetTreeGenerator())
            pTree->SetSelected(true);
    }
    pDocument->LoadTemplate(data.toString().toStdString(), false, false).Report(ZelSysApp::Instance());
    model.GetEditTools().TargetSelectedGenerators();
    UpdateLayout();
    ZoomAll();
}

void CGenerationEditor::SlotAddTemplateFromFile()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    if (pDocument == nullptr)
        return;
    const std::string strPath = ChooseFile(false, tr("Open Template"));
    if (strPath.empty())
        return;
    pDocument->LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance());
    UpdateLayout();
}

void CGenerationEditor::SlotSaveAsTemplate()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    if (pDocument == nullptr)
        return;
    const std::string strPath = ChooseFile(true, tr("Save Template"));
    if (!strPath.empty())
        pDocument->SaveAsTemplate(strPath).Report(ZelSysApp::Instance());
}

// --- simplify -----------------------------------------------------------------------------------

int CGenerationEditor::RunMessage(QMessageBox& box)
{
    // When set, m_fnRunMessage replaces the modal exec and must return the button code, since
    // SlotSimplify compares the result with QMessageBox::Help.
    return m_fnRunMessage ? m_fnRunMessage(box) : box.exec();
}

void CGenerationEditor::SetSimplifyRunning(bool bRunning)
{
    if (m_fnSetSimplifyRunning)
        m_fnSetSimplifyRunning(bRunning);
}

// Abandons the simplifier: hidden states are restored while the object still exists, then it is
// destroyed and the running state is switched off. With no simplifier held, only the last step has
// an effect.
void CGenerationEditor::DropSimplifier()
{
    if (m_pSimplifier != nullptr)
        m_pSimplifier->RestoreHiddenStates();
    m_pSimplifier.reset();
    SetSimplifyRunning(false);
}

// m_pSimplifier stays set for the whole operation, so a second request is ignored until the first
// has been dropped or its summary shown. A successful run leaves the object alive for
// SlotSimplifySummary; an invalid simplifier or a failed run goes to DropSimplifier instead.
void CGenerationEditor::SlotSimplify()
{
    CTreeDocument* pDocument = m_commands.GetDocument();
    if (pDocument == nullptr || m_pSimplifier != nullptr)
        return;
    CTreeModel& model = pDocument->GetTreeModel();
    CGenerator* pOnly = nullptr;
    int nSelected = 0;
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator != nullptr && pGenerator->IsSelected())
        {
            pOnly = pGenerator;
            ++nSelected;
        }
    }
    // pOnly is the last selected generator seen, so it is meaningful only with a count of 1. With
    // 0 or 2 selected, or with the Tree generator alone, the note is shown and the model stays as
    // it is.
    if (nSelected != 1 || pOnly == model.GetTreeGenerator())
    {
        QMessageBox box(QMessageBox::Information, QString(), kSimplifyNote, QMessageBox::Ok | QMessageBox::Help);
        box.setDefaultButton(QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        if (RunMessage(box) == QMessageBox::Help)
        {
            if (ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests())
                pModeler->OpenHelpPage("Modeling.simplify");
        }
        return;
    }
    if (!m_fnMakeSimplifier)
    {
        ZelPrintf(ZelSysApp::Instance(), "<warning>The simplify tool is not available in this build.\n");
        return;
    }
    // Switched on before the factory runs, so a null result has to switch it off again explicitly.
    SetSimplifyRunning(true);
    m_pSimplifier = m_fnMakeSimplifier(*pOnly);
    if (m_pSimplifier == nullptr)
    {
        SetSimplifyRunning(false);
        return;
    }
    if (m_pSimplifier->IsValid())
    {
        if (m_pSimplifier->Run())
        {
            // The dialog stays for the summary, shown once it has closed.
            m_pSimplifier->RestoreHiddenStates();
            SetSimplifyRunning(false);
            UpdateLayout();
            model.GetDrawState().MarkBatchesDirty();
            model.GetDrawState().SetAllBatchesDirty(true);
            if (HostServices* pApp = ZelSysApp::TreeModelHost())
            {
                pApp->RequestViewUpdate();
                pApp->RequestEditorRedraw(false);
            }
            m_summaryTimer.setSingleShot(true);
            // Each successful run passes here again; the unique connection keeps one timeout from
            // calling the slot twice.
            connect(&m_summaryTimer, &QTimer::timeout, this, &CGenerationEditor::SlotSimplifySummary,
                    Qt::UniqueConnection);
            // Control goes back to the event loop first, and the slot runs about 30 ms later.
            m_summaryTimer.start(30);
            return;
        }
        // Nothing of the dialog's shots may stay.
        model.GetCompute().InvalidateTree();
    }
    DropSimplifier();
}

void CGenerationEditor::SlotSimplifySummary()
{
    if (m_pSimplifier == nullptr || m_pSimplifier->IsVisible())
        return;
    m_pSimplifier->ShowSummary();
    // SlotSimplify has already restored the hidden states and switched the running state off, so
    // only the object is left to release. Releasing it also lets the next SlotSimplify start.
    m_pSimplifier.reset();
}
