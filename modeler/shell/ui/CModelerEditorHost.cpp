// The Modeler's answers to the shared editor widgets: about the active tree
// window's model (node and control-point rows, the asset lists of the option
// rows, the property bar's model panel, the group clipboard and the
// force-name link of curve rows), the shared picker and curve editor, and
// the window's commands passed on.

#include "shell/ui/CModelerEditorHost.h"

#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "forces/CControlPoint.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "shell/ui/CMainWindowHelp.h"
#include "shell/ui/DocumentCommandTarget.h"
#include "shell/ui/EditorCommandTarget.h"
#include "shell/SAppPreferences.h"
#include "CMiniColorDialog.h"
#include "CSplineEditorDialog.h"
#include "ZelSysApp.h"
#include "wind/CFan.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// Takes the id, the second of each pair, in the list's order; the names are dropped.
std::vector<int> IdsOf(const CAssets::AssetList& list)
{
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const std::pair<std::string, int>& entry : list)
        ids.push_back(entry.second);
    return ids;
}
} // namespace

// Copies the pointers, not what they point to. The methods use them without a null test, so the
// parts have to be set and outlive this object.
CModelerEditorHost::CModelerEditorHost(const SParts& parts) : m_parts(parts)
{
}

// Tests the object's type alone, whatever window is active; a null object answers false.
bool CModelerEditorHost::IsNode(const ZelPropertyContainer* pObject) const
{
    return dynamic_cast<const CNode*>(pObject) != nullptr;
}

bool CModelerEditorHost::IsControlPoint(const ZelPropertyContainer* pObject) const
{
    return dynamic_cast<const CControlPoint*>(pObject) != nullptr;
}

// Asks the active model for its list at each call, so the ids follow changes to the model. An
// empty result can mean no active window as well as no materials.
std::vector<int> CModelerEditorHost::GetMaterialIds() const
{
    const CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    if (pWindow == nullptr)
        return {};
    CAssets::AssetList materials;
    pWindow->GetTreeModel().GetAssets().GetMaterialList(materials);
    return IdsOf(materials);
}

std::vector<int> CModelerEditorHost::GetMeshIds() const
{
    const CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    if (pWindow == nullptr)
        return {};
    CAssets::AssetList meshes;
    pWindow->GetTreeModel().GetAssets().GetMeshList(meshes);
    return IdsOf(meshes);
}

void CModelerEditorHost::SelectTreeGenerator()
{
    CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    // Folds two cases into one null: no active window, and a model that gives no tree generator.
    CGenerator* pTree = pWindow != nullptr ? pWindow->GetTreeModel().GetTreeGenerator() : nullptr;
    if (pTree == nullptr)
        return;
    // The cast makes the compiler look up SetSelected in ZelSandboxIcon, not a member of that name
    // in CGenerator.
    static_cast<ZelSandboxIcon*>(pTree)->SetSelected(true);
    // Asked for only once something was selected; the early return above skips it.
    m_parts.pApp->RequestRecompute();
}

// Takes the same course as SelectTreeGenerator, for the model's fan: no window or no fan means no
// selection and no recompute.
void CModelerEditorHost::SelectWindObject()
{
    CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    CFan* pFan = pWindow != nullptr ? pWindow->GetTreeModel().GetFan() : nullptr;
    if (pFan == nullptr)
        return;
    pFan->SetSelected(true);
    m_parts.pApp->RequestRecompute();
}

void CModelerEditorHost::RunWindWizard()
{
    m_parts.pCommands->SlotWindWizard();
}

void CModelerEditorHost::RandomizeSeeds()
{
    if (CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow())
        pWindow->GetTreeModel().GetEditTools().RandomizeSelectedGenerators(false);
}

// Sets the flag in the preferences record that the host was given; no file is written here.
void CModelerEditorHost::StoreGroupStacking(bool bStacking)
{
    m_parts.pPreferences->m_bUseGroupStacking = bStacking;
}

// The object may be a generator or a node; a node is traced to its generator first. Anything else,
// null included, fails both casts and is ignored.
void CModelerEditorHost::SelectForceByName(ZelPropertyContainer* pObject, const QString& strLabel)
{
    auto* pGenerator = dynamic_cast<CGenerator*>(pObject);
    if (pGenerator == nullptr)
        if (auto* pNode = dynamic_cast<CNode*>(pObject))
            pGenerator = dynamic_cast<CGenerator*>(pNode->GetGenerator());
    if (pGenerator != nullptr)
        pGenerator->GetForceGroups().SelectForceByName(strLabel.toStdString());
}

// Without an active window this answers false, for a real paste and for a test alike.
bool CModelerEditorHost::PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly)
{
    CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    if (pWindow == nullptr)
        return false;
    return pWindow->GetTreeModel().GetEditTools().PasteProperties(strGroup, pTarget, bTestOnly);
}

void CModelerEditorHost::OpenUrl(const QString& strAddress)
{
    m_parts.pHelp->OpenUrl(strAddress);
}

void CModelerEditorHost::OpenHelpPage(const QString& strKey)
{
    m_parts.pHelp->OpenHelpPage(strKey);
}

void CModelerEditorHost::ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel)
{
    m_parts.pHelp->ShowPropertyHelp(pContainer, strLabel);
}

// In batch mode no picker appears, so the receiver gets no colour from this call.
void CModelerEditorHost::OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver,
                                         const char* pSlot, const QPoint& ptScreen)
{
    if (m_parts.pApp->IsBatchMode())
        return;
    // Made at first use: it holds a GL widget.
    if (m_pColorDialog == nullptr)
        m_pColorDialog = new CMiniColorDialog(m_parts.pWindow);
    m_pColorDialog->OpenFor(strTitle, cColor, pReceiver, pSlot, ptScreen);
}

// A picker that was never made has no receiver to let go, and none is made for this.
void CModelerEditorHost::DetachColorDialog(QObject* pReceiver, const char* pSlot)
{
    if (m_pColorDialog != nullptr)
        m_pColorDialog->Detach(pReceiver, pSlot);
}

// The answer depends on the active model alone and is the same for any property; without a window
// nothing is forbidden.
bool CModelerEditorHost::ForbidsCurveEditCompute(ZelProperty* pProperty) const
{
    (void)pProperty;
    const CTreeDocument* pWindow = m_parts.pDocuments->GetActiveTreeWindow();
    return pWindow != nullptr && pWindow->GetTreeModel().IsDegradationEnabled();
}

// In batch mode the editor is neither made nor opened, so GetCurveEditor stays null if there was
// none before.
void CModelerEditorHost::OpenCurveEditor(const std::vector<ZelProperty*>& properties, int nMode,
                                         const QPoint& ptScreen, float fMinimum, float fMaximum)
{
    if (m_parts.pApp->IsBatchMode())
        return;
    // Made at first use, then kept: it holds a GL widget.
    if (m_pCurveEditor == nullptr)
        m_pCurveEditor = new CSplineEditorDialog(m_parts.pWindow);
    m_pCurveEditor->Open(properties, nMode, ptScreen, fMinimum, fMaximum);
}

// Read from the preferences at each call, so a change there counts from the next call on.
bool CModelerEditorHost::IsAnimateScrolling() const
{
    return m_parts.pPreferences->m_bSmoothScrolling;
}

QString CModelerEditorHost::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                            const QString& strStartFile)
{
    return m_parts.pCommands->GetOpenFileName(pParent, strCaption, strFilter, strStartFile);
}

void CModelerEditorHost::ImportMaterialAsset()
{
    m_parts.pCommands->ImportMaterialAsset();
}

void CModelerEditorHost::AddMeshAsset()
{
    m_parts.pCommands->AddMeshAsset();
}

void CModelerEditorHost::ShowAsset(int nKind, int nValue, bool bIsIndex)
{
    m_parts.pCommands->ShowAsset(nKind, nValue, bIsIndex);
}

void CModelerEditorHost::slotPreferences(int nPage)
{
    m_parts.pCommands->slotPreferences(nPage);
}

void CModelerEditorHost::OpenSampleTree()
{
    m_parts.pCommands->OpenSampleTree();
}
