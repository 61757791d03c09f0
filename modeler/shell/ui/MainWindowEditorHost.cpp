// The main window's answers to the shared editor widgets about the active
// tree window's model: node and control-point rows, the asset lists of the
// option rows, the property bar's model panel, the group clipboard and the
// force-name link of curve rows.

#include "shell/ui/MainWindow.h"

#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "forces/CControlPoint.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "wind/CFan.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
// Keeps the list's order and duplicates and drops the names: {"Bark", 4} and {"Leaf", 7} give 4,
// 7. An empty list gives an empty result.
std::vector<int> IdsOf(const CAssets::AssetList& list)
{
    std::vector<int> ids;
    ids.reserve(list.size());
    for (const std::pair<std::string, int>& entry : list)
        ids.push_back(entry.second);
    return ids;
}
} // namespace

// The test is on the object's real type, so classes derived from CNode count as well; null gives
// false.
bool MainWindow::IsNode(const ZelPropertyContainer* pObject) const
{
    return dynamic_cast<const CNode*>(pObject) != nullptr;
}

bool MainWindow::IsControlPoint(const ZelPropertyContainer* pObject) const
{
    return dynamic_cast<const CControlPoint*>(pObject) != nullptr;
}

// The model fills a list of names and IDs, which is then reduced to the IDs. An empty result means
// either no active tree window or no materials; the caller cannot tell which.
std::vector<int> MainWindow::GetMaterialIds() const
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return {};
    CAssets::AssetList materials;
    pWindow->GetTreeModel().GetAssets().GetMaterialList(materials);
    return IdsOf(materials);
}

std::vector<int> MainWindow::GetMeshIds() const
{
    const CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return {};
    CAssets::AssetList meshes;
    pWindow->GetTreeModel().GetAssets().GetMeshList(meshes);
    return IdsOf(meshes);
}

void MainWindow::SelectTreeGenerator()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    CGenerator* pTree = pWindow != nullptr ? pWindow->GetTreeModel().GetTreeGenerator() : nullptr;
    if (pTree == nullptr)
        return;
    // The generator is selected through its ZelSandboxIcon base. This method itself deselects
    // nothing else.
    static_cast<ZelSandboxIcon*>(pTree)->SetSelected(true);
    RequestRecompute();
}

// Works like SelectTreeGenerator for the model's fan: without a tree window or a fan nothing is
// selected and no recompute is requested.
void MainWindow::SelectWindObject()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    CFan* pFan = pWindow != nullptr ? pWindow->GetTreeModel().GetFan() : nullptr;
    if (pFan == nullptr)
        return;
    pFan->SetSelected(true);
    RequestRecompute();
}

void MainWindow::RunWindWizard()
{
    SlotWindWizard();
}

void MainWindow::RandomizeSeeds()
{
    if (CTreeDocument* pWindow = GetActiveTreeWindow())
        pWindow->GetTreeModel().GetEditTools().RandomizeSelectedGenerators(false);
}

void MainWindow::StoreGroupStacking(bool bStacking)
{
    m_sPreferences.m_bUseGroupStacking = bStacking;
}

// The object may be a generator or a node. A node is first traced to its generator, which then
// does the selecting; another kind of object, or null, is ignored.
void MainWindow::SelectForceByName(ZelPropertyContainer* pObject, const QString& strLabel)
{
    auto* pGenerator = dynamic_cast<CGenerator*>(pObject);
    if (pGenerator == nullptr)
        if (auto* pNode = dynamic_cast<CNode*>(pObject))
            pGenerator = dynamic_cast<CGenerator*>(pNode->GetGenerator());
    if (pGenerator != nullptr)
        pGenerator->SelectForceByName(strLabel.toStdString());
}

// The active model's edit tools do the work and give the answer, with bTestOnly passed on
// unchanged. False also covers the case of no active tree window.
bool MainWindow::PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly)
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (pWindow == nullptr)
        return false;
    return pWindow->GetTreeModel().GetEditTools().PasteProperties(strGroup, pTarget, bTestOnly);
}
