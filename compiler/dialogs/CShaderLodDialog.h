#pragma once

#include "dialogs/SShaderLodTree.h"
#include "tree/SCompilerColorSet.h"
#include "tree/SEffectLod.h"

#include <QDialog>

#include <vector>

class CEffectPreview;
class CSettingsTree;
class CShaderSlider;
class QComboBox;
class QLabel;
class QListWidget;

// The effect-LOD dialog: for the materials of one or more trees with a
// common LOD count, which of the twelve shader effects each LOD keeps. Every
// effect is a slider with one marker where it switches off along the LODs.
// The dialog edits copies of the trees' materials; the caller runs it with
// ClearTrees, SetLodCount, AddTree per tree, exec() and, on Accepted,
// GetTreeMaterials per tree. Wind levels are never changed here.
class CShaderLodDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CShaderLodDialog(QWidget* pParent = nullptr);
    ~CShaderLodDialog() override;

    void ClearTrees();
    // Gives every slider the LOD count and its level labels.
    void SetLodCount(int nLodCount);
    // Appends a copy of the tree's materials (each cut or grown to the tree's
    // LOD count), lists the used ones and selects the first listed one.
    void AddTree(CSettingsTree* pTree, const std::vector<SCompilerMaterial>& vMaterials);
    // The edited copy of the tree's materials; the list stays as it was for
    // a tree not in the dialog or whose model is not loaded.
    void GetTreeMaterials(CSettingsTree* pTree, std::vector<SCompilerMaterial>& vMaterials) const;
    void ApplyToTree(CSettingsTree* pTree, std::vector<SCompilerMaterial>& vMaterials) const
    {
        GetTreeMaterials(pTree, vMaterials);
    }

    // The slider and row label of an effect (an SEffectLod::EEffect).
    CShaderSlider* GetSlider(int nEffect) const { return m_apSliders[nEffect]; }
    QLabel* GetSliderLabel(int nEffect) const { return m_apLabels[nEffect]; }
    QListWidget* GetMaterialList() const { return m_pMaterialList; }
    QComboBox* GetPresetBox() const { return m_pPreset; }
    CEffectPreview* GetPreview() const { return m_pPreview; }

private slots:
    void MaterialChanged();
    void SliderChanged();
    void PresetChanged(int nIndex);

private:
    // A row of the list: a tree's header (no material) or one material.
    struct SRow
    {
        size_t m_nEntry = 0;
        int m_nMaterial = -1;
    };

    void BuildForm();
    void RebuildList();
    // The entry's colour sets (none for a tree that went away).
    const std::vector<SCompilerColorSet>& ColorSets(const SShaderLodTree& entry) const;
    void UpdateSliders(const SShaderLodTree* pReferenceEntry, const SCompilerMaterial* pReference, int nSelected);

    std::vector<SShaderLodTree> m_vEntries;
    std::vector<SRow> m_vRows;
    int m_nLodCount = 0;
    bool m_bUpdating = true;

    QListWidget* m_pMaterialList = nullptr;
    CEffectPreview* m_pPreview = nullptr;
    QComboBox* m_pPreset = nullptr;
    CShaderSlider* m_apSliders[SEffectLod::EFFECT_COUNT] = {};
    QLabel* m_apLabels[SEffectLod::EFFECT_COUNT] = {};
};
