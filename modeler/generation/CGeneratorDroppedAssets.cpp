// A generator taking assets dropped on its nodes: materials and meshes into
// its multi-material groups, colour sets onto the materials of a group.
// The tree model records the undo step before calling in.

#include "generation/CGenerator.h"

#include "ZelMultiProperty.h"
#include "HostServices.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"
#include "node/CNodeTreeModel.h"

namespace
{
// A new row with the cell of the column set; false when no row could be added.
bool AppendRow(ZelMultiProperty& group, int nColumn, int nValue)
{
    if (group.AddRow() == nullptr)
        return false;
    // The new row is looked up as the last one. If it has no cell in that column, the row stays
    // added without the value and the result is still true.
    if (ZelProperty* pCell = group.GetChild(group.GetRowCount() - 1, nColumn))
        pCell->SetInt(nValue);
    return true;
}
} // namespace

// Every drop method starts here and stops on null. A bad index or an empty slot gives null
// silently; a property of the wrong kind is also reported.
ZelMultiProperty* CGenerator::FindDropGroup(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vProperties.size() || m_vProperties[nIndex] == nullptr)
        return nullptr;
    ZelProperty* pProperty = m_vProperties[static_cast<size_t>(nIndex)];
    if (!pProperty->IsMultiProperty())
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but isn't.\n", GetName(),
                  nIndex);
        return nullptr;
    }
    return static_cast<ZelMultiProperty*>(pProperty);
}

// The template's rules run first, so whatever they change in the properties is there when the
// update runs. The visible nodes are marked last.
void CGenerator::FinishDrop(bool bMeshes)
{
    if (m_pTemplate != nullptr)
    {
        if (bMeshes)
            m_pTemplate->GetGeneratorRules().ApplyDroppedMesh(m_vProperties);
        else
            m_pTemplate->GetGeneratorRules().ApplyDroppedMaterial(m_vProperties);
    }
    UpdateProperties();
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkDirty();
}

// Tries to replace before it adds. With materials 5, 0, 7 and a drop of 9 where 5 is shown, the
// rows become 9, 0, 7. If the drop point shows 4, the first pass finds nothing and the second
// fills the empty row: 5, 9, 7. If no row matches either way, a row is appended.
void CGenerator::ApplyDroppedMaterial(int nMaterialAtDrop, int nNewMaterial, int nIndex, bool bReplaceAll,
                                      bool bAppend)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    // In a group with geometry the mesh takes column 0 and pushes the material to column 1.
    const int nColumn = m_vDescriptors[static_cast<size_t>(nIndex)].m_bGeometryColumn ? 1 : 0;

    bool bSet = false;
    if (!GetHostServices().IsAltDown() && !bAppend)
    {
        const bool bEveryRow = IsSelected() || bReplaceAll;
        // Rows with the material at the drop point; failing that, rows without one.
        for (int nMatch : {nMaterialAtDrop, 0})
        {
            for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
            {
                ZelProperty* pCell = pGroup->GetChild(nRow, nColumn);
                if (pCell != nullptr && (bEveryRow || pCell->GetInt() == nMatch))
                {
                    pCell->SetInt(nNewMaterial);
                    bSet = true;
                }
            }
            // Without this stop, a drop that has replaced its match would go on to fill the rows
            // without a material too.
            if (bSet)
                break;
        }
    }
    // Reached with nothing set when Alt is down, when appending was asked for, when the group is
    // empty or when no row matched.
    if (!bSet)
        AppendRow(*pGroup, nColumn, nNewMaterial);
    FinishDrop(false);
}

// Unlike a material, a mesh that matches no row of a filled group is not appended: the rows stay
// as they are, though the drop is still finished.
void CGenerator::ApplyDroppedMesh(int nMaterialAtDrop, int nGeometryAtDrop, int nNewMesh, int nIndex,
                                  bool bReplaceAll, bool bAppend)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    // Column 0 of a group without geometry holds materials: a mesh has no
    // place there.
    if (!m_vDescriptors[static_cast<size_t>(nIndex)].m_bGeometryColumn)
        return;

    // An empty group has no row to replace, so it gets its first one here even without Alt or
    // bAppend.
    if (GetHostServices().IsAltDown() || bAppend || pGroup->GetRowCount() == 0)
    {
        AppendRow(*pGroup, 0, nNewMesh);
    }
    else
    {
        // A geometry of -1 at the drop point singles out no row, so every row takes the mesh.
        const bool bEveryRow = IsSelected() || bReplaceAll || nGeometryAtDrop == -1;
        for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
        {
            ZelProperty* pGeometry = pGroup->GetChild(nRow, 0);
            const ZelProperty* pMaterial = pGroup->GetChild(nRow, 1);
            if (pGeometry == nullptr)
                continue;
            // Mesh and material must both match. For rows (3, 5) and (3, 6), a drop on mesh 3 with
            // material 6 changes only the second.
            if (bEveryRow || (pGeometry->GetInt() == nGeometryAtDrop && pMaterial != nullptr &&
                              pMaterial->GetInt() == nMaterialAtDrop))
                pGeometry->SetInt(nNewMesh);
        }
    }
    FinishDrop(true);
}

// The rows keep their values: the colour set goes to the library materials they refer to. That is
// why the template's drop rules are not run here, only the update and the marking.
void CGenerator::ApplyDroppedColorSet(int nColorSetId, int nIndex)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    const int nColumn = m_vDescriptors[static_cast<size_t>(nIndex)].m_bGeometryColumn ? 1 : 0;
    CNodeTreeModel* pModel = GetTreeModel();
    AssetLibrary* pLibrary = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (pLibrary != nullptr)
    {
        for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
        {
            if (const ZelProperty* pMaterial = pGroup->GetChild(nRow, nColumn))
                pLibrary->SetMaterialColorSet(pMaterial->GetInt(), nColorSetId);
        }
    }
    UpdateProperties();
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkDirty();
}
