#pragma once

class CGenerator;
class ZelMultiProperty;

// A generator taking assets dropped on its nodes: materials and meshes into
// its multi-material groups, colour sets onto the materials of a group,
// masks into its mask list. The generator makes one and hands it out
// (CGenerator::GetAssetDrops).
//
// Threads: the GUI thread.
class GeneratorAssetDrops
{
public:
    explicit GeneratorAssetDrops(CGenerator& generator);
    GeneratorAssetDrops(const GeneratorAssetDrops&) = delete;
    GeneratorAssetDrops& operator=(const GeneratorAssetDrops&) = delete;

    // The multi-material group at nIndex takes a dropped material: the rows
    // whose material was the one at the drop point (else the rows without a
    // material) or, while the generator is selected or with bReplaceAll,
    // every row; a new row when none was set, Alt is held or bAppend.
    void ApplyDroppedMaterial(int nMaterialAtDrop, int nNewMaterial, int nIndex, bool bReplaceAll, bool bAppend);
    // The group's geometry column takes a dropped mesh: the rows showing the
    // geometry and material at the drop point, or every row while the
    // generator is selected, with bReplaceAll or an unknown geometry (-1); a
    // new row with Alt held, bAppend or no rows.
    void ApplyDroppedMesh(int nMaterialAtDrop, int nGeometryAtDrop, int nNewMesh, int nIndex, bool bReplaceAll,
                          bool bAppend);
    // Every material of the group's rows takes the colour set (in the asset library).
    void ApplyDroppedColorSet(int nColorSetId, int nIndex);
    // A new "Generation:Masks" row holding the mask, with an undo step.
    void ApplyDroppedMask(int nMaskId);

private:
    // The multi-material group a dropped asset lands in; null for an index
    // outside the properties, and null with an internal error for a
    // property that is no group.
    ZelMultiProperty* FindDropGroup(int nIndex) const;
    // The template hears of the drop, the generator updates and its visible
    // nodes recompute.
    void FinishDrop(bool bMeshes);

    CGenerator& m_generator;
};
