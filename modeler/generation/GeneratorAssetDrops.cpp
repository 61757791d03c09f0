// A generator taking assets dropped on its nodes: materials and meshes into
// its multi-material groups, colour sets onto the materials of a group,
// masks into its mask list.
// The tree model records the undo step before calling in.

#include "generation/GeneratorAssetDrops.h"

#include "HostServices.h"
#include "ZelMultiProperty.h"
#include "generation/CGenerator.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeGeneratorRules.h"

namespace
{
// A new row with the cell of the column set; false when no row could be added.
bool AppendRow(ZelMultiProperty& group, int nColumn, int nValue)
{
    // The row counts as added even when it has no cell in nColumn. The value is then dropped, but
    // the result stays true.
    if (group.AddRow() == nullptr)
        return false;
    // The new row is taken to be the last one: after the group grows from 2 to 3 rows, the cell is
    // read at row 2. Cells in other columns keep what AddRow gave them.
    if (ZelProperty* pCell = group.GetChild(group.GetRowCount() - 1, nColumn))
        pCell->SetInt(nValue);
    return true;
}
} // namespace

GeneratorAssetDrops::GeneratorAssetDrops(CGenerator& generator) : m_generator(generator)
{
}

ZelMultiProperty* GeneratorAssetDrops::FindDropGroup(int nIndex) const
{
    // The bounds are tested before the list is read. An empty slot also gives null, quietly, while
    // a plain property at a good index is reported below.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_generator.GetDerivedProperties().size() ||
        m_generator.GetDerivedProperties()[nIndex] == nullptr)
        return nullptr;
    ZelProperty* pProperty = m_generator.GetDerivedProperties()[static_cast<size_t>(nIndex)];
    if (!pProperty->IsMultiProperty())
    {
        ZelPrintf(&m_generator.GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but isn't.\n",
                  m_generator.GetName(), nIndex);
        return nullptr;
    }
    // The static cast rests on the IsMultiProperty test above.
    return static_cast<ZelMultiProperty*>(pProperty);
}

void GeneratorAssetDrops::FinishDrop(bool bMeshes)
{
    // The template's rules run first, so UpdateProperties works on values they have already
    // adjusted. The nodes are marked dirty last.
    if (m_generator.GetTemplate() != nullptr)
    {
        if (bMeshes)
            m_generator.GetTemplate()->GetGeneratorRules().ApplyDroppedMesh(m_generator.GetDerivedProperties());
        else
            m_generator.GetTemplate()->GetGeneratorRules().ApplyDroppedMaterial(m_generator.GetDerivedProperties());
    }
    m_generator.UpdateProperties();
    for (CNode* pNode : m_generator.GetVisibleNodes())
        pNode->MarkDirty();
}

void GeneratorAssetDrops::ApplyDroppedMaterial(int nMaterialAtDrop, int nNewMaterial, int nIndex, bool bReplaceAll,
                                               bool bAppend)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    // A geometry column takes column 0 and pushes the material to column 1. Without one, the
    // material is in column 0.
    const int nColumn = m_generator.GetDescriptors()[static_cast<size_t>(nIndex)].m_bGeometryColumn ? 1 : 0;

    bool bSet = false;
    // With Alt or bAppend no row is searched, so bSet stays false and the append below runs.
    if (!m_generator.GetHostServices().IsAltDown() && !bAppend)
    {
        const bool bEveryRow = m_generator.IsSelected() || bReplaceAll;
        // Rows with the material at the drop point; failing that, rows without one.
        for (int nMatch : {nMaterialAtDrop, 0})
        {
            // With materials 5, 0, 7 and new material 9, a drop on 5 gives 9, 0, 7. A drop on 4
            // matches nothing in the first pass, so the second pass matches 0 and gives 5, 9, 7.
            for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
            {
                ZelProperty* pCell = pGroup->GetChild(nRow, nColumn);
                if (pCell != nullptr && (bEveryRow || pCell->GetInt() == nMatch))
                {
                    pCell->SetInt(nNewMaterial);
                    bSet = true;
                }
            }
            // Tested after the row loop, not inside it, so several rows with the same material are
            // set together. Stopping here keeps rows without a material untouched once the first
            // pass has found a match.
            if (bSet)
                break;
        }
    }
    // Also reached for a group with no rows and when neither pass matched: materials 5, 7 with a
    // drop on 4 become 5, 7, 9.
    if (!bSet)
        AppendRow(*pGroup, nColumn, nNewMaterial);
    FinishDrop(false);
}

void GeneratorAssetDrops::ApplyDroppedMesh(int nMaterialAtDrop, int nGeometryAtDrop, int nNewMesh, int nIndex,
                                           bool bReplaceAll, bool bAppend)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    // Column 0 of a group without geometry holds materials: a mesh has no
    // place there.
    if (!m_generator.GetDescriptors()[static_cast<size_t>(nIndex)].m_bGeometryColumn)
        return;

    if (m_generator.GetHostServices().IsAltDown() || bAppend || pGroup->GetRowCount() == 0)
    {
        // Only the geometry cell is set; the material cell of the new row stays as AddRow made it.
        AppendRow(*pGroup, 0, nNewMesh);
    }
    else
    {
        // Unlike a material drop, a mesh drop that matches no existing row appends nothing.
        const bool bEveryRow = m_generator.IsSelected() || bReplaceAll || nGeometryAtDrop == -1;
        for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
        {
            ZelProperty* pGeometry = pGroup->GetChild(nRow, 0);
            const ZelProperty* pMaterial = pGroup->GetChild(nRow, 1);
            if (pGeometry == nullptr)
                continue;
            // Geometry and material must both match: with rows (3, 5) and (3, 6), a drop on
            // geometry 3 with material 5 changes just the first. A row without a material cell
            // can't match, but still takes the mesh when bEveryRow is set.
            if (bEveryRow || (pGeometry->GetInt() == nGeometryAtDrop && pMaterial != nullptr &&
                              pMaterial->GetInt() == nMaterialAtDrop))
                pGeometry->SetInt(nNewMesh);
        }
    }
    FinishDrop(true);
}

void GeneratorAssetDrops::ApplyDroppedColorSet(int nColorSetId, int nIndex)
{
    ZelMultiProperty* pGroup = FindDropGroup(nIndex);
    if (pGroup == nullptr)
        return;
    const int nColumn = m_generator.GetDescriptors()[static_cast<size_t>(nIndex)].m_bGeometryColumn ? 1 : 0;
    CNodeTreeModel* pModel = m_generator.GetTreeModel();
    AssetLibrary* pLibrary = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    // The colour set goes to the library's materials by id, and the cells of the group keep their
    // values.
    if (pLibrary != nullptr)
    {
        for (int nRow = 0; nRow < pGroup->GetRowCount(); ++nRow)
        {
            if (const ZelProperty* pMaterial = pGroup->GetChild(nRow, nColumn))
                pLibrary->SetMaterialColorSet(pMaterial->GetInt(), nColorSetId);
        }
    }
    // FinishDrop is not used here, because no material or mesh id in the group changed for the
    // template's rules to handle. The update runs without a library too.
    m_generator.UpdateProperties();
    for (CNode* pNode : m_generator.GetVisibleNodes())
        pNode->MarkDirty();
}

void GeneratorAssetDrops::ApplyDroppedMask(int nMaskId)
{
    if (m_generator.GetOwnProperties().m_pMasksProperty == nullptr)
        return;
    ZelProperty* pRow = m_generator.GetOwnProperties().m_pMasksProperty->AddRow();
    // When no row could be added, no undo step is pushed.
    if (pRow == nullptr)
        return;
    m_generator.GetHostServices().PushUndo(&m_generator, "dropped mask", false);
    if (ZelProperty* pCell = m_generator.GetOwnProperties().m_pMasksProperty->GetChild(
            m_generator.GetOwnProperties().m_pMasksProperty->GetRowCount() - 1, 0))
        pCell->SetInt(nMaskId);
}
