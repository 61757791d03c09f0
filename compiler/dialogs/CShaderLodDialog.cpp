/*
 * Edits effect levels per LOD for the materials of one or more trees, working on copies that
 * GetTreeMaterials hands back. AddTree copies a tree's materials in and rebuilds the list. A
 * change of selection runs MaterialChanged, which marks the selected materials and has
 * UpdateSliders show the first of them. SliderChanged and PresetChanged go the other way, from the
 * controls into the marked materials. m_bUpdating keeps these slots from reacting while the code
 * itself changes the widgets. SetLodCount belongs before AddTree, because the selection made there
 * already uses the stored count.
 */
#include "dialogs/CShaderLodDialog.h"

#include "billboards/gl/CEffectPreview.h"
#include "dialogs/CShaderSlider.h"
#include "dialogs/EffectLodRules.h"
#include "dialogs/LodDialogParts.h"
#include "dialogs/LodMarkers.h"
#include "settings/CSettingsTree.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace
{
// The form's rows, top down, with their object names and label texts.
struct SEffectRow
{
    // Index into m_anEffects, m_apSliders and m_apLabels. The row's place in the table decides
    // only where it stands in the form.
    int m_nEffect;
    const char* m_pName;
    const char* m_pLabel;
};

// Each effect needs exactly one row here: the rest of the dialog reaches sliders and labels by
// effect number over the whole range, and BuildForm creates them from this table alone.
const SEffectRow kRows[SEffectLod::EFFECT_COUNT] = {
    {SEffectLod::LIGHTING, "m_pwLighting", "Lighting*"},
    {SEffectLod::SPECULAR, "m_pwSpecular", "Specular"},
    {SEffectLod::TRANSMISSION, "m_pwTransmission", "Transmission"},
    {SEffectLod::CONTRAST, "m_pwContrast", "Contrast*"},
    {SEffectLod::DETAIL, "m_pwDetail", "Detail"},
    {SEffectLod::LOD, "m_pwLOD", "LOD type"},
    {SEffectLod::SHADOW_CAST, "m_pwShadowCast", "Shadow casting*"},
    {SEffectLod::SHADOW_RECEIVE, "m_pwShadowReceive", "Shadow receiving*"},
    {SEffectLod::SHADOW_SMOOTH, "m_pwShadowSmooth", "Shadow smooth"},
    {SEffectLod::FACE_CULLING, "m_pwFaceCulling", "Face culling"},
    {SEffectLod::BRANCH_SEAM_SMOOTHING, "m_pwBranchBlend", "Branch Seam\nBlending"},
    {SEffectLod::HUE_VARIATION, "m_pwHueVariation", "Hue variation"},
};

// Grid row 0 holds the preset box and the heading, row 1 the line, so table row 5 (LOD type) lands
// in grid row 7.
const int kFirstEffectRow = 2;
// ColorSets returns a reference, so the empty case needs an object that outlives the call.
const std::vector<SCompilerColorSet> kNoColorSets;

QStringList Labels(const std::pair<std::string, std::string>& labels)
{
    return {QString::fromStdString(labels.first), QString::fromStdString(labels.second)};
}

// Takes one effect's column out of the per-LOD records: entry k is the effect's level at LOD k,
// the form LevelsToMarkers takes.
std::vector<int32_t> EffectLevels(const SCompilerMaterial& material, int nEffect)
{
    std::vector<int32_t> vLevels;
    vLevels.reserve(material.m_vEffectLods.size());
    for (const SEffectLod& lod : material.m_vEffectLods)
        vLevels.push_back(lod.m_anEffects[nEffect]);
    return vLevels;
}
} // namespace

// The signals are connected after BuildForm, so filling the preset box and setting its index there
// reach no slot.
CShaderLodDialog::CShaderLodDialog(QWidget* pParent) : QDialog(pParent, FixedDialogFlags())
{
    BuildForm();
    connect(m_pMaterialList, &QListWidget::itemSelectionChanged, this, &CShaderLodDialog::MaterialChanged);
    connect(m_pPreset, &QComboBox::currentIndexChanged, this, &CShaderLodDialog::PresetChanged);
    for (CShaderSlider* pSlider : m_apSliders)
        connect(pSlider, &CShaderSlider::Changed, this, &CShaderLodDialog::SliderChanged);
    // Face culling's two levels have no quality order.
    m_apSliders[SEffectLod::FACE_CULLING]->SetUniformImage(true);
    // No material is loaded yet for a slot to work on. AddTree lowers the flag once it has built
    // the list.
    m_bUpdating = true;
}

CShaderLodDialog::~CShaderLodDialog() = default;

void CShaderLodDialog::BuildForm()
{
    setObjectName(QStringLiteral("ShaderLodDialog"));
    setWindowTitle(QStringLiteral("Effect LOD"));
    setWindowModality(Qt::WindowModal);
    resize(608, 478);
    setMinimumSize(300, 400);
    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->setSpacing(4);

    QSplitter* pSplitter = new QSplitter(Qt::Horizontal, this);
    pSplitter->setObjectName(QStringLiteral("m_pwSplitter"));
    pSplitter->setChildrenCollapsible(false);
    QSplitter* pLeft = new QSplitter(Qt::Vertical, pSplitter);
    pLeft->setObjectName(QStringLiteral("m_pwSplitter2"));
    pLeft->setChildrenCollapsible(false);
    m_pMaterialList = new QListWidget(pLeft);
    m_pMaterialList->setObjectName(QStringLiteral("m_pwMaterialList"));
    m_pMaterialList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pPreview = new CEffectPreview(pLeft);
    m_pPreview->setObjectName(QStringLiteral("m_pwPreview"));
    pLeft->addWidget(m_pMaterialList);
    pLeft->addWidget(m_pPreview);

    QWidget* pForm = new QWidget(pSplitter);
    QGridLayout* pGrid = new QGridLayout(pForm);
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setHorizontalSpacing(4);
    pGrid->setVerticalSpacing(1);
    m_pPreset = new QComboBox(pForm);
    m_pPreset->setObjectName(QStringLiteral("m_pwPreset"));
    // Item 0 is the box's heading: shown, never chosen.
    QStandardItemModel* pPresets = new QStandardItemModel(m_pPreset);
    for (const char* pText : {"Presets", "Standard", "Maximum", "Minimum"})
        pPresets->appendRow(new QStandardItem(QString::fromLatin1(pText)));
    pPresets->item(0)->setEnabled(false);
    m_pPreset->setModel(pPresets);
    // The box would start on the first enabled item otherwise.
    m_pPreset->setCurrentIndex(0);
    pGrid->addWidget(m_pPreset, 0, 0);
    pGrid->addWidget(NewLodHeading(pForm), 0, 1);
    QFrame* pLine = new QFrame(pForm);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pGrid->addWidget(pLine, 1, 0, 1, 2);
    // Widgets are placed by table row but stored by effect number, so the form can be reordered in
    // kRows without touching the code that reads or writes levels.
    for (int nRow = 0; nRow < SEffectLod::EFFECT_COUNT; ++nRow)
    {
        const SEffectRow& row = kRows[nRow];
        QLabel* pLabel = new QLabel(QString::fromLatin1(row.m_pLabel), pForm);
        pLabel->setObjectName(QString::fromLatin1(row.m_pName) + QStringLiteral("Label"));
        pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CShaderSlider* pSlider = new CShaderSlider(pForm);
        pSlider->setObjectName(QString::fromLatin1(row.m_pName));
        pSlider->setMinimumSize(200, 32);
        pGrid->addWidget(pLabel, kFirstEffectRow + nRow, 0);
        pGrid->addWidget(pSlider, kFirstEffectRow + nRow, 1);
        m_apLabels[row.m_nEffect] = pLabel;
        m_apSliders[row.m_nEffect] = pSlider;
    }
    const int nSpacerRow = kFirstEffectRow + SEffectLod::EFFECT_COUNT;
    // Takes up the spare height, so the slider rows stay packed at the top and the note sits at
    // the bottom.
    pGrid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), nSpacerRow, 0);
    pGrid->addWidget(new QLabel(QStringLiteral("* - These options have no effect in deferred rendering. "), pForm),
                     nSpacerRow + 1, 0, 1, 2);
    pSplitter->addWidget(pLeft);
    pSplitter->addWidget(pForm);
    // The sizes act as weights: the splitter shares out its real width in this ratio, about two
    // fifths to the list and preview. They are set after both panes are in, since each number goes
    // to a pane by position.
    pSplitter->setSizes({200, 300});
    pLeft->setSizes({200, 300});
    pLayout->addWidget(pSplitter);

    QDialogButtonBox* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
}

void CShaderLodDialog::ClearTrees()
{
    m_vEntries.clear();
    m_vRows.clear();
}

// Keeps the count as well as passing it on, because UpdateSliders has to give it again whenever it
// relabels face culling. The face culling texts set here last only until a material is shown.
void CShaderLodDialog::SetLodCount(int nLodCount)
{
    m_nLodCount = nLodCount;
    const QStringList onOff = {QStringLiteral("On"), QStringLiteral("Off")};
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
    {
        QStringList labels = onOff;
        if (nEffect == SEffectLod::LIGHTING)
            labels = {QStringLiteral("Per-pixel"), QStringLiteral("Per-vertex")};
        else if (nEffect == SEffectLod::LOD)
            labels = {QStringLiteral("Smooth"), QStringLiteral("Pop")};
        else if (nEffect == SEffectLod::FACE_CULLING)
            labels = {QStringLiteral("Normal"), QStringLiteral("Flip")};
        m_apSliders[nEffect]->SetLodCountAndLabels(nLodCount, labels);
    }
}

// Adds to the trees already held and starts the selection afresh. The pointer is kept, not owned:
// names and color sets are read through it later, so the tree must outlive its use here.
void CShaderLodDialog::AddTree(CSettingsTree* pTree, const std::vector<SCompilerMaterial>& vMaterials)
{
    SShaderLodTree entry;
    entry.m_pTree = pTree;
    // A null tree or one without LODs still gets an entry, but with no materials. It adds no rows
    // to the list, and GetTreeMaterials leaves the caller's materials alone for it.
    entry.m_bLoaded = pTree != nullptr && !pTree->GetRecord().m_vLods.empty();
    if (entry.m_bLoaded)
    {
        // This is the tree's own LOD count, which need not equal m_nLodCount, the count the
        // sliders show.
        const int nLodCount = static_cast<int>(pTree->GetRecord().m_vLods.size());
        entry.m_vMaterials = vMaterials;
        for (SCompilerMaterial& material : entry.m_vMaterials)
            FitEffectLods(material.m_vEffectLods, nLodCount);
    }
    m_vEntries.push_back(std::move(entry));

    // Clearing and refilling the list can signal a selection change while m_vRows and the widget
    // disagree, so MaterialChanged is held off until both match again.
    m_bUpdating = true;
    RebuildList();
    m_bUpdating = false;
    // Row 0 is always a tree header when the list is not empty, and a header is added only
    // together with a material, so row 1 is the first material.
    if (m_pMaterialList->count() > 1)
    {
        m_pMaterialList->item(1)->setSelected(true);
        m_pMaterialList->setCurrentRow(1, QItemSelectionModel::Select);
    }
    // Needed for an empty list, where nothing was selected above to trigger it: the preview is
    // then emptied and the sliders are disabled.
    MaterialChanged();
}

// Keeps m_vRows parallel to the list, one record per item, with material -1 for a header. If the
// first tree uses materials 0 and 2 but not 1, the records are {0, -1}, {0, 0} and {0, 2}, so a
// list row must never be taken for a material index. A tree with no used material gets no header.
void CShaderLodDialog::RebuildList()
{
    m_pMaterialList->clear();
    m_vRows.clear();
    for (size_t nEntry = 0; nEntry < m_vEntries.size(); ++nEntry)
    {
        const SShaderLodTree& entry = m_vEntries[nEntry];
        bool bHeader = false;
        for (size_t nMaterial = 0; nMaterial < entry.m_vMaterials.size(); ++nMaterial)
        {
            const SCompilerMaterial& material = entry.m_vMaterials[nMaterial];
            if (!material.HasFlag(SCompilerMaterial::kFlagUsed))
                continue;
            if (!bHeader)
            {
                m_pMaterialList->addItem(QString::fromUtf8(entry.m_pTree->GetName()));
                m_vRows.push_back({nEntry, -1});
                bHeader = true;
            }
            m_pMaterialList->addItem(QStringLiteral("      ") + QString::fromStdString(material.m_strName));
            m_vRows.push_back({nEntry, static_cast<int>(nMaterial)});
        }
    }
}

// Replaces vMaterials with the edited copies of the first entry for this tree. For an unknown tree
// or one that was not loaded, vMaterials stays as the caller passed it.
void CShaderLodDialog::GetTreeMaterials(CSettingsTree* pTree, std::vector<SCompilerMaterial>& vMaterials) const
{
    for (const SShaderLodTree& entry : m_vEntries)
    {
        if (entry.m_pTree != pTree)
            continue;
        if (entry.m_bLoaded)
            vMaterials = entry.m_vMaterials;
        return;
    }
}

const std::vector<SCompilerColorSet>& CShaderLodDialog::ColorSets(const SShaderLodTree& entry) const
{
    return entry.m_pTree != nullptr ? entry.m_pTree->GetRecord().m_vColorSets : kNoColorSets;
}

// Turns the list selection into the m_vSelection marks that the slider and preset slots go by. The
// topmost selected material becomes the reference, whose tree is previewed and whose levels the
// sliders show.
void CShaderLodDialog::MaterialChanged()
{
    if (m_bUpdating)
        return;
    // ClearTrees empties m_vRows but not the widget, so until the next AddTree the list can be
    // longer than its records.
    const int nRows = std::min(m_pMaterialList->count(), static_cast<int>(m_vRows.size()));

    // A selected header selects every material of its tree.
    m_bUpdating = true;
    // With a header at row 0, materials at 1 and 2 and the next header at 3, selecting row 0 adds
    // rows 1 and 2 and stops at 3. Each setSelected can signal and re-enter this slot, hence the
    // flag. While a header stays selected, its materials cannot be deselected.
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (m_vRows[static_cast<size_t>(nRow)].m_nMaterial >= 0 || !m_pMaterialList->item(nRow)->isSelected())
            continue;
        for (int nOther = nRow + 1; nOther < nRows && m_vRows[static_cast<size_t>(nOther)].m_nMaterial >= 0; ++nOther)
            m_pMaterialList->item(nOther)->setSelected(true);
    }
    m_bUpdating = false;

    // Every entry is reset, not just those with selected rows, so no mark from the last selection
    // survives in another tree.
    for (SShaderLodTree& entry : m_vEntries)
        entry.m_vSelection.assign(entry.m_vMaterials.size(), false);
    const SShaderLodTree* pReferenceEntry = nullptr;
    const SCompilerMaterial* pReference = nullptr;
    int nSelected = 0;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const SRow& row = m_vRows[static_cast<size_t>(nRow)];
        if (row.m_nMaterial < 0 || !m_pMaterialList->item(nRow)->isSelected())
            continue;
        SShaderLodTree& entry = m_vEntries[row.m_nEntry];
        entry.m_vSelection[static_cast<size_t>(row.m_nMaterial)] = true;
        ++nSelected;
        if (pReference == nullptr)
        {
            pReferenceEntry = &entry;
            pReference = &entry.m_vMaterials[static_cast<size_t>(row.m_nMaterial)];
        }
    }

    // The preview shows one tree, so only marks in the reference's tree are passed on. The numbers
    // are material indices in that tree, with unused materials counted.
    std::vector<uint32_t> vHighlighted;
    if (pReferenceEntry != nullptr)
    {
        for (size_t i = 0; i < pReferenceEntry->m_vSelection.size(); ++i)
        {
            if (pReferenceEntry->m_vSelection[i])
                vHighlighted.push_back(static_cast<uint32_t>(i));
        }
    }
    m_pPreview->SetTree(pReferenceEntry != nullptr ? pReferenceEntry->m_pTree : nullptr, vHighlighted);
    UpdateSliders(pReferenceEntry, pReference, nSelected);
}

// Shows the reference's levels and flags each effect on which some marked material differs from
// it. Without a reference, all sliders lose their markers and are disabled.
void CShaderLodDialog::UpdateSliders(const SShaderLodTree* pReferenceEntry, const SCompilerMaterial* pReference,
                                     int nSelected)
{
    if (pReference == nullptr)
    {
        for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        {
            m_apSliders[nEffect]->SetMarkers({});
            m_apSliders[nEffect]->SetMixed(false);
            m_apSliders[nEffect]->setEnabled(false);
            m_apLabels[nEffect]->setEnabled(false);
        }
        return;
    }

    const std::vector<SEffectLod>& vReference = pReference->m_vEffectLods;
    bool abMixed[SEffectLod::EFFECT_COUNT] = {};
    for (const SShaderLodTree& entry : m_vEntries)
    {
        for (size_t i = 0; i < entry.m_vSelection.size(); ++i)
        {
            if (!entry.m_vSelection[i])
                continue;
            const std::vector<SEffectLod>& vOther = entry.m_vMaterials[i].m_vEffectLods;
            // Trees may differ in LOD count, so only the LODs both materials have are compared.
            // Levels 0, 1, 1 against 0, 0 differ at LOD 1 and make the effect mixed; 0, 1, 1
            // against 0, 1 do not.
            const size_t nCompared = std::min(vReference.size(), vOther.size());
            for (size_t k = 0; k < nCompared; ++k)
            {
                for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
                    abMixed[nEffect] |= vOther[k].m_anEffects[nEffect] != vReference[k].m_anEffects[nEffect];
            }
        }
    }

    const bool bSeveral = nSelected >= 2;
    const std::vector<SCompilerColorSet>& vColorSets = ColorSets(*pReferenceEntry);
    // A negative index turns into a huge number here, which is harmless because nSet is used only
    // after the sign test. An index outside the color sets gives culling 0.
    const size_t nSet = static_cast<size_t>(pReference->m_nColorSetIndex);
    const int nCulling =
        pReference->m_nColorSetIndex >= 0 && nSet < vColorSets.size() ? vColorSets[nSet].m_nCulling : 0;
    m_apSliders[SEffectLod::FACE_CULLING]->SetLodCountAndLabels(m_nLodCount, Labels(FaceCullingLabels(nCulling)));

    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
    {
        CShaderSlider* pSlider = m_apSliders[nEffect];
        pSlider->SetMixed(abMixed[nEffect]);
        pSlider->SetMarkers(LevelsToMarkers(EffectLevels(*pReference, nEffect), 1));
        // Effects a material may lack stay editable for a group, where some
        // material may have them; the forcing keeps the others at 0.
        const bool bEnabled = bSeveral || IsEffectAvailable(*pReference, vColorSets, nEffect);
        pSlider->setEnabled(bEnabled);
        m_apLabels[nEffect]->setEnabled(bEnabled);
    }
    update();
}

// Writes the moved slider's markers into every marked material. The slider is found through
// sender(), so a direct call, which has no sender, changes nothing.
void CShaderLodDialog::SliderChanged()
{
    if (m_bUpdating)
        return;
    int nChanged = -1;
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
    {
        if (sender() == m_apSliders[nEffect])
            nChanged = nEffect;
    }
    if (nChanged < 0)
        return;
    CShaderSlider* pSlider = m_apSliders[nChanged];
    // From here on all marked materials get the same markers for this effect, so it no longer
    // counts as mixed. The other effects keep their differences.
    pSlider->SetMixed(false);
    std::vector<int> vMarkers;
    pSlider->GetMarkers(vMarkers);
    for (SShaderLodTree& entry : m_vEntries)
    {
        for (size_t i = 0; i < entry.m_vSelection.size(); ++i)
        {
            SCompilerMaterial& material = entry.m_vMaterials[i];
            if (!entry.m_vSelection[i] || !material.HasFlag(SCompilerMaterial::kFlagUsed))
                continue;
            // The markers are turned into levels anew for each material, because the number of
            // LODs can vary between trees.
            const std::vector<int32_t> vLevels =
                MarkersToLevels(vMarkers, 1, static_cast<int>(material.m_vEffectLods.size()));
            for (size_t k = 0; k < vLevels.size(); ++k)
                material.m_vEffectLods[k].m_anEffects[nChanged] = vLevels[k];
            // The slider may be enabled for the group although this material lacks the effect, so
            // each material is corrected on its own, against its own tree's color sets.
            ForceUnavailableEffects(material, ColorSets(entry));
        }
    }
}

// Overwrites all effects of the marked materials with the chosen preset. An empty preset changes
// no material, but the sliders are still refreshed and the box still goes back to its heading.
void CShaderLodDialog::PresetChanged(int nIndex)
{
    if (m_bUpdating)
        return;
    const int nLodCount = !m_vEntries.empty() && !m_vEntries.front().m_vMaterials.empty()
                              ? static_cast<int>(m_vEntries.front().m_vMaterials.front().m_vEffectLods.size())
                              : 0;
    const std::vector<SEffectLod> vPreset = EffectPreset(nIndex, nLodCount);
    if (!vPreset.empty())
    {
        for (SShaderLodTree& entry : m_vEntries)
        {
            for (size_t i = 0; i < entry.m_vSelection.size(); ++i)
            {
                SCompilerMaterial& material = entry.m_vMaterials[i];
                if (!entry.m_vSelection[i] || !material.HasFlag(SCompilerMaterial::kFlagUsed))
                    continue;
                // The preset is sized after the first entry's first material, while this one may
                // have another LOD count. With 4 preset LODs and 3 in the material, only the first
                // 3 are copied.
                const size_t nCopied = std::min(vPreset.size(), material.m_vEffectLods.size());
                for (size_t k = 0; k < nCopied; ++k)
                {
                    // The wind level is the wind dialog's.
                    std::copy(std::begin(vPreset[k].m_anEffects), std::end(vPreset[k].m_anEffects),
                              std::begin(material.m_vEffectLods[k].m_anEffects));
                }
                ForceUnavailableEffects(material, ColorSets(entry));
            }
        }
    }
    // Shows the new levels in the sliders. It has to come before the flag is raised, since
    // MaterialChanged returns at once while the flag is set.
    MaterialChanged();
    m_bUpdating = true;
    // The box signals only when its index changes, so going back to the heading lets the same
    // preset be picked twice in a row. The flag keeps this step from running the slot again.
    m_pPreset->setCurrentIndex(0);
    m_bUpdating = false;
}
