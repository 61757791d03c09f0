#include "assetpanes/MeshWizardUse.h"

#include "ZelProperty.h"
#include "ZelSandboxIcon.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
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
    window.AddForceOfKind(kMeshForceKindBase + nMeshIndex);
    if (model.GetForces().size() <= nBefore)
        return nullptr;
    return model.GetEditTools().GetLastForce();
}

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

void AddZone(CTreeModel& model, int nMeshId)
{
    CNode* pTemplate = model.GetNodeTemplates().Get(CTreeModel::kTemplateZone);
    if (pTemplate == nullptr || !pTemplate->GetKindTraits().m_bZone)
        return;
    CGenerator* pGenerator = CreateGenerator(&model, pTemplate);
    if (pGenerator == nullptr)
        return;
    pGenerator->SetLevel(1);
    ZelSandboxIcon* pIcon = pGenerator;
    pIcon->SetSelected(true);
    CreateLink(&model, model.GetTreeGenerator(), pGenerator);
    CZoneNode::SetupZoneForMesh(nMeshId, pGenerator->GetDerivedProperties());
    pGenerator->InvalidateNodes();
    model.RequestCompute();
}
} // namespace

void ApplyMeshWizardUse(MeshWizardUse eUse, CTreeModel& model, TreeViewState& window, int nMeshIndex)
{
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
        AddZone(model, pMesh->ID);
        break;
    case MeshWizardUse::JustAdd:
        break;
    }
}
