// The effect-LOD dialog through its real widgets: the material list, the
// sliders, the presets and the preview it hands the selection.

#include "DialogTestHelpers.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"

#include "billboards/gl/CEffectPreview.h"
#include "dialogs/CShaderLodDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

namespace
{

// Reads one effect down the LODs: entry n is the level at LOD n, so {1, 1, 0} means the effect is
// off at LOD 2 only. The result is as long as the material's own LOD list, and nEffect is used as
// an index without a check.
std::vector<int32_t> Levels(const SCompilerMaterial& material, int nEffect)
{
    std::vector<int32_t> vLevels;
    for (const SEffectLod& lod : material.m_vEffectLods)
        vLevels.push_back(lod.m_anEffects[nEffect]);
    return vLevels;
}

// The other direction from Levels: every effect of one LOD, in index order. The length comes from
// the array itself, so a new effect lengthens the result and the preset tables below have to grow
// with it.
std::vector<int32_t> Effects(const SEffectLod& lod)
{
    return std::vector<int32_t>(std::begin(lod.m_anEffects), std::end(lod.m_anEffects));
}

// Tests build their own trees and hand the dialog raw pointers through Open, then drive the real
// list, sliders and preset box and read the outcome back with Result. The trees are locals of the
// test body while the dialog is a member, so the dialog is destroyed after the trees it was given.
class ShaderLodDialogTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_pDialog = std::make_unique<CShaderLodDialog>();
    }

    // The dialog shown for the trees, as the main window runs it.
    void Open(const std::vector<CSettingsTree*>& trees, int nLodCount)
    {
        // The dialog's LOD count is passed separately from the trees, so a test can open trees
        // whose records do not agree with it.
        m_pDialog->ClearTrees();
        m_pDialog->SetLodCount(nLodCount);
        for (CSettingsTree* pTree : trees)
            m_pDialog->AddTree(pTree, pTree->GetRecord().m_vMaterials);
        m_pDialog->show();
        // Mouse events and row rectangles need a window that is really on screen. A fatal
        // assertion is only allowed in a function returning void, so Open cannot return a value.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    }

    QListWidget& List() const { return *m_pDialog->GetMaterialList(); }
    // Row texts as displayed: a tree's header starts at the margin, and its materials carry six
    // leading spaces that expected lists have to include.
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List().count(); ++i)
            rows << List().item(i)->text();
        return rows;
    }
    // Row numbers count the headers too: with one tree, row 0 is the tree and row 2 its second
    // material. The click goes to the viewport because visualItemRect answers in viewport
    // coordinates. Pass ControlModifier to add a row to the selection instead of replacing it.
    void ClickRow(int nRow, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers,
                          List().visualItemRect(List().item(nRow)).center());
    }
    // Indexes in the result are those of the tree's record, unused materials included, and so
    // differ from list rows.
    std::vector<SCompilerMaterial> Result(CSettingsTree& tree) const
    {
        std::vector<SCompilerMaterial> vMaterials;
        m_pDialog->GetTreeMaterials(&tree, vMaterials);
        return vMaterials;
    }
    CShaderSlider& Slider(int nEffect) const { return *m_pDialog->GetSlider(nEffect); }

    std::unique_ptr<CShaderLodDialog> m_pDialog;
};

TEST_F(ShaderLodDialogTest, RowsListUsedMaterialsUnderTheirTreeAndAHeaderSelectsThemAll)
{
    std::unique_ptr<CSettingsTree> pBare = NewTree("Bare", 2);
    SCompilerMaterial unused = FullMaterial("ghost", 2);
    // The same unused material goes into two trees: alone in Bare, and between two used ones in
    // Oak, where it shifts the record index of the material after it.
    unused.SetFlag(SCompilerMaterial::kFlagUsed, false);
    pBare->GetRecord().m_vMaterials = {unused};
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 2);
    pOak->GetRecord().m_vMaterials = {FullMaterial("bark", 2), unused, FullMaterial("leaf", 2)};
    std::unique_ptr<CSettingsTree> pFir = NewTree("Fir", 2);
    pFir->GetRecord().m_vMaterials = {FullMaterial("needles", 2)};
    Open({pBare.get(), pOak.get(), pFir.get()}, 2);

    // Bare has no used material, so even its header is missing. The rows are Oak 0, bark 1, leaf
    // 2, Fir 3 and needles 4.
    EXPECT_EQ(Rows(), (QStringList{"Oak", "      bark", "      leaf", "Fir", "      needles"}));
    // Opened with the first listed material selected.
    EXPECT_EQ(m_pDialog->GetPreview()->GetTree(), pOak.get());
    // Highlighted numbers are record indexes, not rows: bark is row 1 but index 0.
    EXPECT_EQ(m_pDialog->GetPreview()->GetHighlighted(), std::vector<uint32_t>{0});

    ClickRow(0);
    EXPECT_TRUE(List().item(1)->isSelected());
    EXPECT_TRUE(List().item(2)->isSelected());
    EXPECT_FALSE(List().item(4)->isSelected());
    EXPECT_EQ(m_pDialog->GetPreview()->GetTree(), pOak.get());
    // Leaf is index 2 because the unlisted ghost keeps index 1.
    EXPECT_EQ(m_pDialog->GetPreview()->GetHighlighted(), (std::vector<uint32_t>{0, 2}));

    // The other tree's material joins; the preview stays on the first tree.
    ClickRow(4, Qt::ControlModifier);
    EXPECT_EQ(m_pDialog->GetPreview()->GetTree(), pOak.get());
    EXPECT_EQ(m_pDialog->GetPreview()->GetHighlighted(), (std::vector<uint32_t>{0, 2}));
    // Setting the index from code has the same effect as a choice by the user. The preset reaches
    // the selection in both trees, although the preview shows only Oak.
    m_pDialog->GetPresetBox()->setCurrentIndex(3);
    EXPECT_EQ(Levels(Result(*pFir)[0], SEffectLod::LIGHTING), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Levels(Result(*pOak)[2], SEffectLod::LIGHTING), (std::vector<int32_t>{0, 0}));
    // The unused material sits between two selected ones in the record and still keeps its levels,
    // since it has no row to select.
    EXPECT_EQ(Levels(Result(*pOak)[1], SEffectLod::LIGHTING), (std::vector<int32_t>{1, 1})) << "unused";

    // Nothing selected: every slider empty and disabled, the preview empty.
    List().clearSelection();
    EXPECT_EQ(m_pDialog->GetPreview()->GetTree(), nullptr);
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
    {
        EXPECT_FALSE(Slider(nEffect).isEnabled());
        EXPECT_TRUE(Markers(Slider(nEffect)).empty());
    }
}

TEST_F(ShaderLodDialogTest, AMixedEffectIsVeiledUntilAReleaseWritesItToEverySelectedMaterial)
{
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 3);
    SCompilerMaterial bark = FullMaterial("bark", 3);
    SCompilerMaterial leaf = FullMaterial("leaf", 3);
    // Bark stays at 1, 1, 1 while leaf becomes 1, 1, 0. This difference is what makes LIGHTING
    // mixed.
    leaf.m_vEffectLods[2].m_anEffects[SEffectLod::LIGHTING] = 0;
    // Stored 1, 0, 1: shown as its running minimum.
    bark.m_vEffectLods[1].m_anEffects[SEffectLod::CONTRAST] = 0;
    // The same dip as in bark, so CONTRAST agrees between the two materials and is not mixed.
    leaf.m_vEffectLods[1].m_anEffects[SEffectLod::CONTRAST] = 0;
    leaf.m_vEffectLods[1].m_nWindLod = 1;
    pOak->GetRecord().m_vMaterials = {bark, leaf};
    Open({pOak.get()}, 3);
    // Bark in row 1 is selected from opening, so adding row 2 selects the pair.
    ClickRow(2, Qt::ControlModifier);

    EXPECT_TRUE(Slider(SEffectLod::LIGHTING).IsMixed());
    EXPECT_FALSE(Slider(SEffectLod::CONTRAST).IsMixed());
    EXPECT_EQ(Markers(Slider(SEffectLod::LIGHTING)), std::vector<int>{3}) << "the first material's levels";
    // A marker counts the leading LODs that are on. The running minimum of 1, 0, 1 is 1, 0, 0,
    // which puts the marker at 1.
    EXPECT_EQ(Markers(Slider(SEffectLod::CONTRAST)), std::vector<int>{1});
    // Untouched, both keep what they had.
    EXPECT_EQ(Levels(Result(*pOak)[1], SEffectLod::LIGHTING), (std::vector<int32_t>{1, 1, 0}));
    // Showing the running minimum must not alter the stored list: the 1 at LOD 2 is still there.
    EXPECT_EQ(Levels(Result(*pOak)[0], SEffectLod::CONTRAST), (std::vector<int32_t>{1, 0, 1}));

    // A press and release away from the markers moves none of them, yet the release writes what
    // the slider shows. Marker 3 becomes 1, 1, 1 for both materials, which replaces leaf's 0 at
    // LOD 2.
    ClickAwayFromMarkers(Slider(SEffectLod::LIGHTING));
    EXPECT_FALSE(Slider(SEffectLod::LIGHTING).IsMixed());
    ClickAwayFromMarkers(Slider(SEffectLod::CONTRAST));
    for (const SCompilerMaterial& material : Result(*pOak))
    {
        EXPECT_EQ(Levels(material, SEffectLod::LIGHTING), (std::vector<int32_t>{1, 1, 1})) << material.m_strName;
        // Marker 1 is written as 1, 0, 0, so the stored 1 at LOD 2 is gone after the release.
        EXPECT_EQ(Levels(material, SEffectLod::CONTRAST), (std::vector<int32_t>{1, 0, 0})) << material.m_strName;
        EXPECT_EQ(Levels(material, SEffectLod::SPECULAR), (std::vector<int32_t>{1, 1, 1})) << material.m_strName;
    }
    // The wind level lives in the same per-LOD record as the effects, so a write that replaced the
    // whole record would lose it.
    EXPECT_EQ(Result(*pOak)[1].m_vEffectLods[1].m_nWindLod, 1) << "wind levels are not the dialog's";
}

TEST_F(ShaderLodDialogTest, AnEffectAMaterialLacksStaysOffAndItsRowIsDisabledForThatMaterialAlone)
{
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 2);
    pOak->GetRecord().m_vColorSets[0].m_nCulling = 2;
    SCompilerMaterial plain = FullMaterial("plain", 2);
    // Without a file in its Detail layer the material cannot have the Detail effect, whatever its
    // levels say.
    plain.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL].clear();
    pOak->GetRecord().m_vMaterials = {plain, FullMaterial("rich", 2)};
    Open({pOak.get()}, 2);

    // Only plain is selected after opening, so no selected material can use the row.
    EXPECT_FALSE(Slider(SEffectLod::DETAIL).isEnabled());
    EXPECT_FALSE(m_pDialog->GetSliderLabel(SEffectLod::DETAIL)->isEnabled());
    EXPECT_TRUE(Slider(SEffectLod::SPECULAR).isEnabled());
    // One selected material with a Detail texture is enough to enable the row for the whole
    // selection.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_TRUE(Slider(SEffectLod::DETAIL).isEnabled());
    EXPECT_TRUE(m_pDialog->GetSliderLabel(SEffectLod::DETAIL)->isEnabled());

    // The slider says on at every LOD; the material without a Detail
    // texture keeps 0.
    Slider(SEffectLod::DETAIL).SetMarkers({0});
    // The drag runs from boundary 0 to the right edge, which snaps to 2, the LOD count. The
    // release at its end writes the levels.
    Drag(Slider(SEffectLod::DETAIL), Slider(SEffectLod::DETAIL).MarkerX(0), Slider(SEffectLod::DETAIL).width() - 1);
    EXPECT_EQ(Levels(Result(*pOak)[0], SEffectLod::DETAIL), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Levels(Result(*pOak)[1], SEffectLod::DETAIL), (std::vector<int32_t>{1, 1}));
    m_pDialog->GetPresetBox()->setCurrentIndex(2); // "Maximum"
    // A preset obeys the same limit as the slider: even the one that turns every effect on leaves
    // plain at 0.
    EXPECT_EQ(Levels(Result(*pOak)[0], SEffectLod::DETAIL), (std::vector<int32_t>{0, 0}));
}

TEST_F(ShaderLodDialogTest, PresetsWriteTheEffectLevelsOfEverySelectedMaterialAndKeepTheWind)
{
    // One preset, by its index in the box, with the twelve effect levels expected at LOD 0 and LOD
    // 1 in the order Effects returns them.
    struct SCase
    {
        int m_nPreset;
        std::vector<int32_t> m_vLod0;
        std::vector<int32_t> m_vLod1;
    };
    // The cases run on one dialog, each starting from the levels the case before it left. Preset 3
    // comes before 2 so that going from almost all off to all on has to be a real write.
    const SCase cases[] = {
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0}},
        {3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 2);
    SCompilerMaterial bark = FullMaterial("bark", 2);
    // Two different wind levels, so that both an overwrite and a swap between LODs would show.
    bark.m_vEffectLods[0].m_nWindLod = 2;
    bark.m_vEffectLods[1].m_nWindLod = 1;
    pOak->GetRecord().m_vMaterials = {bark};
    Open({pOak.get()}, 2);
    QComboBox& box = *m_pDialog->GetPresetBox();
    EXPECT_FALSE(box.model()->flags(box.model()->index(0, 0)).testFlag(Qt::ItemIsEnabled))
        << "the heading cannot be chosen";

    for (const SCase& test : cases)
    {
        box.setCurrentIndex(test.m_nPreset);
        // The box falls back to its heading after each choice. QComboBox reports only a changed
        // index, so this is what lets the same preset be chosen twice in a row.
        EXPECT_EQ(box.currentIndex(), 0);
        const std::vector<SCompilerMaterial> vResult = Result(*pOak);
        // Fatal, because the next lines index both LODs.
        ASSERT_EQ(vResult[0].m_vEffectLods.size(), 2u);
        EXPECT_EQ(Effects(vResult[0].m_vEffectLods[0]), test.m_vLod0) << "preset " << test.m_nPreset;
        EXPECT_EQ(Effects(vResult[0].m_vEffectLods[1]), test.m_vLod1) << "preset " << test.m_nPreset;
        EXPECT_EQ(vResult[0].m_vEffectLods[0].m_nWindLod, 2);
        EXPECT_EQ(vResult[0].m_vEffectLods[1].m_nWindLod, 1);
    }
    // The sliders show the last preset.
    EXPECT_EQ(Markers(Slider(SEffectLod::LIGHTING)), std::vector<int>{2});
}

TEST_F(ShaderLodDialogTest, RecordsAreFittedToTheLodCountAndAnUnloadedTreeIsLeftAlone)
{
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 3);
    // With a dialog count of 3, a list of one entry has to grow by two and a list of five has to
    // lose two.
    SCompilerMaterial shortList = FullMaterial("short", 1);
    SCompilerMaterial longList = FullMaterial("long", 5);
    pOak->GetRecord().m_vMaterials = {shortList, longList};
    std::unique_ptr<CSettingsTree> pBroken = NewTree("Broken", 0);
    pBroken->GetRecord().m_vMaterials = {FullMaterial("orphan", 3)};
    Open({pOak.get(), pBroken.get()}, 3);

    // Broken was made with 0 LODs and gets neither a header nor a material row, although its
    // record holds a material.
    EXPECT_EQ(Rows(), (QStringList{"Oak", "      short", "      long"}));
    const std::vector<SCompilerMaterial> vResult = Result(*pOak);
    ASSERT_EQ(vResult[0].m_vEffectLods.size(), 3u);
    // The entries added at LOD 1 and LOD 2 are the default for lower LODs, not copies of LOD 0.
    EXPECT_EQ(vResult[0].m_vEffectLods[1], SEffectLod::LowerLodDefault());
    EXPECT_EQ(vResult[0].m_vEffectLods[2], SEffectLod::LowerLodDefault());
    EXPECT_EQ(vResult[1].m_vEffectLods.size(), 3u);

    // The vector is filled beforehand because Result starts from an empty one, where a call that
    // leaves its argument alone looks the same as one that clears it.
    std::vector<SCompilerMaterial> vBroken = {FullMaterial("kept", 1)};
    m_pDialog->GetTreeMaterials(pBroken.get(), vBroken);
    ASSERT_EQ(vBroken.size(), 1u);
    EXPECT_EQ(vBroken[0].m_strName, "kept");
}

TEST_F(ShaderLodDialogTest, DialogWithAMixedMaterialPairMatchesItsBaseline)
{
    std::unique_ptr<CSettingsTree> pOak = NewTree("Oak", 3);
    SCompilerMaterial bark = FullMaterial("bark", 3);
    SCompilerMaterial leaf = FullMaterial("leaf", 3);
    // Bark becomes 1, 1, 0 and leaf 1, 0, 1, so LIGHTING is mixed and drawn veiled.
    bark.m_vEffectLods[2].m_anEffects[SEffectLod::LIGHTING] = 0;
    leaf.m_vEffectLods[1].m_anEffects[SEffectLod::LIGHTING] = 0;
    // Both materials get the same 1, 0, 1 here, so the picture also holds an unveiled slider with
    // its marker at 1.
    bark.m_vEffectLods[1].m_anEffects[SEffectLod::SHADOW_SMOOTH] = 0;
    leaf.m_vEffectLods[1].m_anEffects[SEffectLod::SHADOW_SMOOTH] = 0;
    pOak->GetRecord().m_vMaterials = {bark, leaf};
    Open({pOak.get()}, 3);
    ClickRow(2, Qt::ControlModifier);
    // Runs the event loop briefly so that pending layout and paint work is done before the picture
    // is taken.
    QTest::qWait(50);
    const QImage image = m_pDialog->grab().toImage();
    // Per channel, 8 levels (the baseline helper's tolerance).
    ExpectMatchesBaseline(image, "compiler_dialogs", "effect_lod_dialog");
}

} // namespace
