/*
 * Turns a mesh already in the model's library into a force or the surface of a Zone generator, or
 * leaves it alone. ApplyMeshWizardUse looks the mesh up and branches on the use. A force is added
 * through the tree window and then set up by property name; a Zone is created, linked under the
 * Tree generator and pointed at the mesh. Forces go by the mesh's place in the list, Zones by its
 * ID.
 */
#include "assetpanes/MeshWizardUse.h"

#include "ZelProperty.h"
#include "ZelSandboxIcon.h"
#include "ZelSysApp.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "nodes/zone/ZoneNode.h"

namespace
{
// Mesh force kinds follow the nine force kinds, one per mesh of the list.
const int kMeshForceKindBase = 9;

// The force the window added for the mesh, or null when it added none.
CForceObject* AddMeshForce(CTreeModel& model, TreeViewState& window, int nMeshIndex)
{
    const size_t nBefore = model.GetForces().size();
    // The list position is added to the base, so mesh 2 is kind 11.
    window.AddForceOfKind(kMeshForceKindBase + nMeshIndex);
    if (model.GetForces().size() <= nBefore)
        return nullptr;
    // Read only after the count has grown; otherwise the last force could be an older one.
    return model.GetEditTools().GetLastForce();
}

// A force without a property of this name is left as it is, with no error.
void SetInt(CForceObject& force, const char* pName, int nValue)
{
    if (ZelProperty* pProperty = force.FindProperty(pName))
        pProperty->SetInt(nValue);
}

void SetBool(CForceObject& force, const char* pName, bool bValue)
{
    if (ZelProperty* pProperty = force.FindProperty(pName))
        pProperty->SetBool(bValue);
}

// The template, its zone trait and the Tree generator are checked before anything is created, so a
// missing one leaves the model unchanged.
void AddZone(CTreeModel& model, GenerationEditorLayout* pEditor, int nMeshId)
{
    CNode* pTemplate = model.GetNodeTemplates().Get(CTreeModel::kTemplateZone);
    CGenerator* pTree = model.GetTreeGenerator();
    if (pTemplate == nullptr || !pTemplate->GetKindTraits().m_bZone || pTree == nullptr)
        return;
    CGenerator* pGenerator = CreateGenerator(&model, pTemplate);
    if (pGenerator == nullptr)
        return;
    ZelSysApp* pApp = ZelSysApp::Instance();
    // Undone with its link, so no Zone is left on a mesh the undo removes.
    if (pApp != nullptr)
        pApp->PushUndo(pGenerator, "generator creation", true);
    pGenerator->SetLevel(1);
    ZelSandboxIcon* pIcon = pGenerator;
    pIcon->SetSelected(true);
    // The editor makes the link only when it shows this very model. Otherwise the link is created
    // directly, and its undo entry has to be pushed here.
    if (pEditor != nullptr && pEditor->GetModel() == &model)
    {
        pEditor->LinkGenerators(pTree, pGenerator);
        pEditor->ArrangeGenerators();
        pEditor->UpdateLayout();
    }
    else if (CLink* pLink = CreateLink(&model, pTree, pGenerator); pLink != nullptr && pApp != nullptr)
    {
        pApp->PushUndo(pLink, "link creation", true);
    }
    // The mesh id is set before the nodes are invalidated and a compute is requested, so the new
    // Zone is computed with its mesh.
    CZoneNode::SetupZoneForMesh(nMeshId, pGenerator->GetDerivedProperties());
    pGenerator->GetNodeList().InvalidateNodes();
    model.RequestCompute();
}
} // namespace

void ApplyMeshWizardUse(MeshWizardUse eUse, CTreeModel& model, TreeViewState& window, int nMeshIndex,
                        GenerationEditorLayout* pEditor)
{
    // Tested before the cast below, which would turn -1 into a huge size_t.
    if (nMeshIndex < 0)
        return;
    const SMeshAsset* pMesh = model.GetAssets().GetMeshAt(static_cast<size_t>(nMeshIndex));
    if (pMesh == nullptr)
        return;
    switch (eUse)
    {
    case MeshWizardUse::ForceMesh:
        if (CForceObject* pForce = AddMeshForce(model, window, nMeshIndex))
        {
            // Attract, and obstruct.
            SetInt(*pForce, "Mesh:Force action", 1);
            SetInt(*pForce, "Mesh:Collide action", 1);
        }
        break;
    case MeshWizardUse::ModelMesh:
        if (CForceObject* pForce = AddMeshForce(model, window, nMeshIndex))
        {
            SetBool(*pForce, "Mesh:Include in model", true);
            SetBool(*pForce, "Mesh:Ambient occluder", true);
        }
        break;
    case MeshWizardUse::Zone:
        AddZone(model, pEditor, pMesh->ID);
        break;
    // The mesh is in the library already, so nothing is left to do.
    case MeshWizardUse::JustAdd:
        break;
    }
}
