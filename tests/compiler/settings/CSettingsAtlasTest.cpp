/*
 * Checks an atlas's settings: defaults, which properties are listed and saved, what an edit marks
 * as out of date, and how trees and atlas textures are read, written and moved. Recording hosts
 * collect the requests that the atlas sends out, so tests compare requests as well as values. An
 * edit may leave an update pending, and reading a property brings it up to date; hence the reads
 * with discarded results. Tests that look at one edit first settle earlier updates, then clear
 * flags and records, then edit, read and check.
 */
#include "SettingsTestHelpers.h"
#include "XmlTestHelpers.h"
#include "../app/RecordingCompilerHost.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using Atlas = CSettingsAtlas;

// An "Atlas" element with two trees, an element the reader skips, and three
// atlas textures of which the last two share a key.
const char* const kAtlasElement = R"(<Atlas Name="Leaves">
	<Property Name="Layout:Merge atlases" Value="true" />
	<Property Name="Layout:Texture atlas size" Value="2" />
	<Property Name="Random Seeds:Texture" Value="42" />
	<Property Name="Background:Diffuse" Value="ff102030" />
	<Property Name="Compile:Summary" Value="true" />
	<Trees Count="9">
		<Tree Name="Oak">
			<Property Name="Billboards:Number" Value="4" />
		</Tree>
		<Shrub Name="Skipped" />
		<Tree Name="Birch" />
	</Trees>
	<Atlas_Textures Count="1">
		<Atlas_Texture>
			<Property Name="Size:Scale:X" Value="0.5" />
			<Property Name="Texture Maps:Diffuse" Value="*/maps/z.png" />
			<Property Name="Texture Maps:Specular/Transmission" Value="&lt;DISABLED&gt;" />
		</Atlas_Texture>
		<Atlas_Texture>
			<Property Name="Size:Scale:X" Value="0.25" />
			<Property Name="Texture Maps:Diffuse" Value="*/maps/a.png" />
		</Atlas_Texture>
		<Atlas_Texture>
			<Property Name="Size:Scale:X" Value="0.75" />
			<Property Name="Texture Maps:Diffuse" Value="*/maps/a.png" />
		</Atlas_Texture>
	</Atlas_Textures>
</Atlas>
)";

// Holds one atlas with the hosts that record what it asks for. Members are built in order of
// declaration and destroyed in reverse, so both hosts exist before the atlas is constructed and
// are still there while it is destroyed.
class SettingsAtlasTest : public ::testing::Test
{
protected:
    ZelProperty* Property(Atlas::EProperty eNumber) const { return m_atlas.GetPropertyByNumber(eNumber); }

    // Clears the flags and requests, so a test sees only what its edit did.
    void ForgetEarlierChanges()
    {
        (void)Property(Atlas::MERGE_ATLASES)->GetBool();
        // The trees too: their first update loads their models.
        for (CSettingsTree* pTree : m_atlas.GetTrees())
            (void)pTree->GetPropertyByNumber(CSettingsTree::FILENAME)->GetString();
        // Flags and records are cleared after the reads above, because an update that was still
        // pending would set them again.
        m_atlas.SetTexturesDirty(false);
        m_atlas.SetBillboardsDirty(false);
        m_atlas.SetBillboardsNeedRender(false);
        m_host.App().ClearRecords();
    }

    void ReadAtlas(Atlas& atlas, const std::string& strElement)
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, strElement));
        // The loaded cursor already stands on the root element, which is the atlas itself, so no
        // step down is needed before reading.
        atlas.ReadXml(xml);
        EXPECT_EQ(xml.GetCurrentName(), "Atlas") << "the cursor stays";
    }

    // The atlas's element as text.
    std::string WrittenElement(Atlas& atlas)
    {
        ZelMasterXMLInterface xml;
        // The atlas adds its own element below the current one, so a root has to exist first. The
        // returned text therefore has "Atlases" on the outside, and a reader must step down into
        // "Atlas".
        xml.New("Atlases");
        atlas.WriteXml(xml);
        EXPECT_EQ(xml.GetCurrentName(), "Atlases") << "the cursor comes back";
        return XmlText(xml);
    }

    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    Atlas m_atlas;
};

TEST_F(SettingsAtlasTest, ANewAtlasHasItsDefaultsChoicesAndDirtyPages)
{
    EXPECT_STREQ(m_atlas.GetTypeName(), "Atlas");
    EXPECT_STREQ(m_atlas.GetName(), "Atlas");
    // The table below has one row for each of these 13 numbered properties.
    ASSERT_EQ(m_atlas.GetNumberedPropertyCount(), 13u);
    EXPECT_TRUE(m_atlas.AreTexturesDirty());
    EXPECT_TRUE(m_atlas.AreBillboardsDirty());
    EXPECT_TRUE(m_atlas.DoBillboardsNeedRender());
    // The page size is kept apart from the size properties: it starts at 256 x 256, although their
    // default choice 4 stands for 1024 x 1024.
    EXPECT_EQ(m_atlas.GetTexturePageSize().x, 256.0f);
    EXPECT_EQ(m_atlas.GetTexturePageSize().y, 256.0f);
    EXPECT_EQ(m_atlas.GetBillboardPageSize().x, 256.0f);
    EXPECT_EQ(m_atlas.GetBillboardPageSize().y, 256.0f);

    const struct
    {
        Atlas::EProperty m_eNumber;
        const char* m_pName;
        uint32_t m_uiValue; // the Integer, Boolean or packed colour
    } kDefaults[] = {
        {Atlas::MERGE_ATLASES, "Layout:Merge atlases", 0},
        {Atlas::TEXTURE_ATLAS_SIZE, "Layout:Texture atlas size", 4},
        {Atlas::ALGORITHM, "Layout:Algorithm", 0},
        {Atlas::BILLBOARD_ATLAS_SIZE, "Layout:Billboards:Atlas size", 4},
        {Atlas::BILLBOARD_ALGORITHM, "Layout:Billboards:Algorithm", 1},
        {Atlas::BILLBOARD_USE_EXTRA_SPACE, "Layout:Billboards:Use extra space", 0},
        {Atlas::RESET_TREE_SCALARS, "Layout:Billboards:Reset tree scalars", 0},
        {Atlas::BACKGROUND_DIFFUSE, "Background:Diffuse", 0xff3a4d46u},
        {Atlas::BACKGROUND_NORMAL, "Background:Normal", 0xffff7f7fu},
        {Atlas::BACKGROUND_SPECULAR, "Background:Specular", 0xff000000u},
        {Atlas::SEED_TEXTURE, "Random Seeds:Texture", 0},
        {Atlas::SEED_BILLBOARD, "Random Seeds:Billboard", 0},
        {Atlas::COMPILE_SUMMARY, "Compile:Summary", 0},
    };
    for (const auto& d : kDefaults)
    {
        ZelProperty* pProperty = Property(d.m_eNumber);
        EXPECT_STREQ(pProperty->GetName(), d.m_pName);
        EXPECT_TRUE(pProperty->IsPersistent()) << d.m_pName;
        // Booleans and choices are both compared through their integer value; only colours need
        // their own getter.
        const uint32_t uiValue = pProperty->GetType() == ZEL_TYPE_COLOR ? pProperty->GetColor()
                                                                         : static_cast<uint32_t>(pProperty->GetInt());
        EXPECT_EQ(uiValue, d.m_uiValue) << d.m_pName;
        // The randomize button belongs to the two seeds and the action button to the two
        // properties that start something, so both questions are put to all rows, expecting false
        // elsewhere.
        const bool bSeed = d.m_eNumber == Atlas::SEED_TEXTURE || d.m_eNumber == Atlas::SEED_BILLBOARD;
        EXPECT_EQ(m_atlas.HasRandomizeButton(pProperty), bSeed) << d.m_pName;
        const bool bButton = d.m_eNumber == Atlas::RESET_TREE_SCALARS || d.m_eNumber == Atlas::COMPILE_SUMMARY;
        EXPECT_EQ(m_atlas.IsActionProperty(pProperty), bButton) << d.m_pName;
    }

    for (Atlas::EProperty eSize : {Atlas::TEXTURE_ATLAS_SIZE, Atlas::BILLBOARD_ATLAS_SIZE})
    {
        std::vector<std::string> names;
        std::vector<int32_t> values;
        ASSERT_TRUE(Property(eSize)->GetOptions(names, values));
        // A choice is a position in this list, so the order fixes what a saved number means.
        // Choice n has height 4096 >> (n / 2) and width 4096 >> ((n + 1) / 2): for 5 that is 512 x
        // 1024.
        EXPECT_EQ(names, (std::vector<std::string>{"4096x4096", "2048x4096", "2048x2048", "1024x2048", "1024x1024",
                                                   "512x1024", "512x512", "256x512", "256x256", "128x256", "128x128",
                                                   "64x128", "64x64"}));
    }
    const struct
    {
        int m_nChoice;
        float m_fWidth;
        float m_fHeight;
    } kPages[] = {{0, 4096, 4096}, {1, 2048, 4096}, {5, 512, 1024}, {12, 64, 64}};
    for (const auto& page : kPages)
    {
        EXPECT_EQ(Atlas::GetPageSize(page.m_nChoice).x, page.m_fWidth) << page.m_nChoice;
        EXPECT_EQ(Atlas::GetPageSize(page.m_nChoice).y, page.m_fHeight) << page.m_nChoice;
    }

    // Ranges are kept as floats, so the largest seed reads as 2^30.
    Property(Atlas::SEED_BILLBOARD)->SetInt(2000000000);
    EXPECT_EQ(Property(Atlas::SEED_BILLBOARD)->GetInt(), 1 << 30);
    // Values outside the range are moved to its nearest end rather than refused: -5 becomes 0, and
    // algorithm 5 below becomes 1, the last choice.
    Property(Atlas::SEED_TEXTURE)->SetInt(-5);
    EXPECT_EQ(Property(Atlas::SEED_TEXTURE)->GetInt(), 0);
    Property(Atlas::ALGORITHM)->SetInt(5);
    EXPECT_EQ(Property(Atlas::ALGORITHM)->GetInt(), 1) << "two algorithms";
}

TEST_F(SettingsAtlasTest, MergingDecidesWhichLayoutPropertiesAreListedSavedAndEditable)
{
    ZelProperty* pTextureSize = Property(Atlas::TEXTURE_ATLAS_SIZE);
    ZelProperty* pBillboardSize = Property(Atlas::BILLBOARD_ATLAS_SIZE);
    ZelProperty* pBillboardAlgorithm = Property(Atlas::BILLBOARD_ALGORITHM);
    ZelProperty* pBillboardSeed = Property(Atlas::SEED_BILLBOARD);
    // These names are saved whether or not merging is on. The texture size and the billboards'
    // size and algorithm are left out here because they depend on it.
    const std::vector<std::string> kAlwaysWritten = {
        "Layout:Merge atlases", "Layout:Algorithm", "Layout:Billboards:Use extra space", "Background:Diffuse",
        "Background:Normal", "Background:Specular", "Random Seeds:Texture", "Random Seeds:Billboard"};
    // The names are collected afresh on each call, so the answer follows the current state of the
    // merge switch.
    auto written = [this](const std::string& strName) {
        const std::vector<std::string> names = WrittenNames(m_atlas);
        return std::find(names.begin(), names.end(), strName) != names.end();
    };

    ForgetEarlierChanges();
    // Two questions are asked here: the atlas says whether a property is listed at all, and the
    // property itself says whether it can be edited. The billboard seed is the one that stays
    // listed while it cannot be edited.
    EXPECT_FALSE(m_atlas.IsPropertyEnabled(pTextureSize));
    EXPECT_TRUE(m_atlas.IsPropertyEnabled(pBillboardSize));
    EXPECT_TRUE(pBillboardSeed->IsEnabled());
    EXPECT_FALSE(written("Layout:Texture atlas size"));
    EXPECT_TRUE(written("Layout:Billboards:Atlas size"));
    EXPECT_TRUE(written("Layout:Billboards:Algorithm"));

    Property(Atlas::MERGE_ATLASES)->SetBool(true);
    (void)pTextureSize->GetInt();
    // The discarded read just above runs the update that the switch left pending; the states are
    // checked after it.
    EXPECT_TRUE(m_atlas.IsPropertyEnabled(pTextureSize));
    EXPECT_FALSE(m_atlas.IsPropertyEnabled(pBillboardSize));
    EXPECT_FALSE(m_atlas.IsPropertyEnabled(pBillboardAlgorithm));
    EXPECT_FALSE(pBillboardSeed->IsEnabled()) << "merged pages use the texture seed";
    EXPECT_TRUE(m_atlas.IsPropertyEnabled(pBillboardSeed)) << "listed, greyed";
    EXPECT_TRUE(written("Layout:Texture atlas size"));
    EXPECT_FALSE(written("Layout:Billboards:Atlas size"));
    EXPECT_FALSE(written("Layout:Billboards:Algorithm"));
    for (const std::string& strName : kAlwaysWritten)
        EXPECT_TRUE(written(strName)) << strName;
    // The two buttons hold no setting worth keeping, so they are missing from the saved names in
    // either state.
    EXPECT_FALSE(written("Compile:Summary"));
    EXPECT_FALSE(written("Layout:Billboards:Reset tree scalars"));

    // A file may still hold them.
    ReadAtlas(m_atlas, R"(<Atlas><Property Name="Layout:Billboards:Atlas size" Value="7" /></Atlas>)");
    // The billboard size is hidden while merging is on, yet its value is still taken from the
    // file, so switching merging off later brings back a meaningful size.
    EXPECT_EQ(pBillboardSize->GetInt(), 7);

    Property(Atlas::MERGE_ATLASES)->SetBool(false);
    (void)pTextureSize->GetInt();
    // Switching merging off makes the billboard seed editable again, so the greying is not
    // permanent.
    EXPECT_TRUE(pBillboardSeed->IsEnabled());
}

TEST_F(SettingsAtlasTest, EachChangeMarksItsPagesAndAsksForItsRefreshes)
{
    // One edit and its expected effects: the texture pages marked, the billboard pages marked, the
    // billboards to be rendered again, a recompute together with a rebuilt property bar, and a
    // view update.
    struct Case
    {
        const char* m_pWhat;
        Atlas::EProperty m_eNumber;
        uint32_t m_uiValue;
        bool m_bTextures;
        bool m_bBillboards;
        bool m_bRender;
        bool m_bRecomputeAndRebuild;
        bool m_bViewUpdate;
    };
    // Each value differs from the property's default, so the edit is a real change; the billboard
    // algorithm starts at 1 and is therefore set to 0. Merging and the two algorithms expect a
    // recompute, and only the backgrounds expect a view update. Of the backgrounds, just the
    // normal one has the billboards rendered again.
    const Case kCases[] = {
        {"texture seed", Atlas::SEED_TEXTURE, 5, true, false, false, false, false},
        {"texture page size", Atlas::TEXTURE_ATLAS_SIZE, 3, true, true, false, false, false},
        {"billboard seed", Atlas::SEED_BILLBOARD, 5, false, true, false, false, false},
        {"billboard page size", Atlas::BILLBOARD_ATLAS_SIZE, 3, false, true, false, false, false},
        {"extra space", Atlas::BILLBOARD_USE_EXTRA_SPACE, 1, false, true, false, false, false},
        {"merge", Atlas::MERGE_ATLASES, 1, true, true, false, true, false},
        {"algorithm", Atlas::ALGORITHM, 1, true, false, false, true, false},
        {"billboard algorithm", Atlas::BILLBOARD_ALGORITHM, 0, false, true, false, true, false},
        {"normal background", Atlas::BACKGROUND_NORMAL, 0xff00ff00u, false, false, true, false, true},
        {"diffuse background", Atlas::BACKGROUND_DIFFUSE, 0xff00ff00u, false, false, false, false, true},
        {"specular background", Atlas::BACKGROUND_SPECULAR, 0xff00ff00u, false, false, false, false, true},
    };
    for (const Case& c : kCases)
    {
        // A new atlas for each case starts from the defaults, so no edit or flag carries over. Its
        // first read settles the updates left by construction before the flags are cleared.
        Atlas atlas;
        (void)atlas.GetPropertyByNumber(Atlas::MERGE_ATLASES)->GetBool();
        atlas.SetTexturesDirty(false);
        atlas.SetBillboardsDirty(false);
        atlas.SetBillboardsNeedRender(false);
        m_host.App().ClearRecords();

        ZelProperty* pEdited = atlas.GetPropertyByNumber(c.m_eNumber);
        // The setter has to match the property's type; choices and seeds both go through the
        // integer one.
        if (pEdited->GetType() == ZEL_TYPE_COLOR)
            pEdited->SetColor(c.m_uiValue);
        else if (pEdited->GetType() == ZEL_TYPE_BOOLEAN)
            pEdited->SetBool(c.m_uiValue != 0);
        else
            pEdited->SetInt(static_cast<int32_t>(c.m_uiValue));
        (void)atlas.GetPropertyByNumber(Atlas::MERGE_ATLASES)->GetBool();

        EXPECT_EQ(atlas.AreTexturesDirty(), c.m_bTextures) << c.m_pWhat;
        EXPECT_EQ(atlas.AreBillboardsDirty(), c.m_bBillboards) << c.m_pWhat;
        EXPECT_EQ(atlas.DoBillboardsNeedRender(), c.m_bRender) << c.m_pWhat;
        EXPECT_EQ(m_host.App().RecomputeRequests() > 0, c.m_bRecomputeAndRebuild) << c.m_pWhat;
        EXPECT_EQ(m_host.App().ViewUpdateRequests() > 0, c.m_bViewUpdate) << c.m_pWhat;
        const std::vector<RecordingSysApp::PropertyBarRefresh> refreshes = m_host.App().PropertyBarRefreshes();
        // An empty list must end the test here, because back() below needs an element.
        ASSERT_FALSE(refreshes.empty()) << c.m_pWhat;
        bool bRebuild = false;
        // Only a rebuild that is not marked as immediate counts, and it must appear exactly for
        // the edits that also ask for a recompute.
        for (const RecordingSysApp::PropertyBarRefresh& refresh : refreshes)
            bRebuild = bRebuild || (refresh.m_bRebuild && !refresh.m_bNow);
        EXPECT_EQ(bRebuild, c.m_bRecomputeAndRebuild) << c.m_pWhat;
        EXPECT_FALSE(refreshes.back().m_bRebuild) << "every update ends with a refresh of the values";
    }
}

TEST_F(SettingsAtlasTest, TheButtonsResetTheTreesScalarsAndOpenTheSummary)
{
    for (int i = 0; i < 2; ++i)
    {
        CSettingsTree* pTree = new CSettingsTree();
        // The scalars are 3 and 4, both away from the 1.0 that the reset has to restore.
        pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->SetFloat(3.0 + i);
        m_atlas.AppendTree(pTree);
        // Appending links the tree to its atlas. The test does not delete the tree afterwards,
        // since the atlas now holds it.
        EXPECT_EQ(pTree->GetOwningAtlas(), &m_atlas);
    }
    ForgetEarlierChanges();
    // No property of the atlas is read after this edit, so the button has to act within the call
    // that sets it.
    Property(Atlas::RESET_TREE_SCALARS)->SetBool(true);
    for (CSettingsTree* pTree : m_atlas.GetTrees())
        EXPECT_EQ(pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->GetFloat(), 1.0);
    EXPECT_GT(m_host.App().ViewUpdateRequests(), 0);
    // Checked before the second button is pressed, to show that resetting the scalars does not
    // open the summary as well.
    EXPECT_TRUE(m_compilerHost.m_vSummaries.empty());

    Property(Atlas::COMPILE_SUMMARY)->SetBool(true);
    EXPECT_EQ(m_compilerHost.m_vSummaries, (std::vector<CSettingsAtlas*>{&m_atlas}));
}

TEST_F(SettingsAtlasTest, ReadingReplacesTreesAndTexturesAndMarksThePages)
{
    // This tree must disappear on reading: the two trees found later are exactly those of the
    // element.
    m_atlas.AppendTree(new CSettingsTree());
    const SSettingsFileVersion version{7, 2};
    // The atlas is given the address of the version, and the checks below compare addresses: trees
    // and atlas textures must refer to this same object.
    m_atlas.SetFileVersionSource(&version);
    ForgetEarlierChanges();

    ReadAtlas(m_atlas, kAtlasElement);
    EXPECT_STREQ(m_atlas.GetName(), "Leaves");
    EXPECT_TRUE(Property(Atlas::MERGE_ATLASES)->GetBool());
    EXPECT_EQ(Property(Atlas::TEXTURE_ATLAS_SIZE)->GetInt(), 2);
    EXPECT_EQ(Property(Atlas::SEED_TEXTURE)->GetInt(), 42);
    EXPECT_EQ(Property(Atlas::BACKGROUND_DIFFUSE)->GetColor(), 0xff102030u);
    EXPECT_TRUE(m_compilerHost.m_vSummaries.empty()) << "a button is never read";
    EXPECT_TRUE(m_atlas.AreTexturesDirty());
    EXPECT_TRUE(m_atlas.AreBillboardsDirty());

    // The element claims a count of 9 and contains a "Shrub". Two trees show that the elements
    // themselves are counted and that other names are passed over.
    ASSERT_EQ(m_atlas.GetTrees().size(), 2u);
    EXPECT_STREQ(m_atlas.GetTrees()[0]->GetName(), "Oak");
    EXPECT_STREQ(m_atlas.GetTrees()[1]->GetName(), "Birch");
    EXPECT_EQ(m_atlas.GetTrees()[0]->GetPropertyByNumber(CSettingsTree::BILLBOARD_NUMBER)->GetInt(), 4);
    for (CSettingsTree* pTree : m_atlas.GetTrees())
    {
        EXPECT_EQ(pTree->GetOwningAtlas(), &m_atlas);
        EXPECT_EQ(pTree->GetFileVersionSource(), &version);
    }

    // Key order, the later of two equal keys kept.
    const Atlas::TextureMap& textures = m_atlas.GetTextureMap();
    // Three atlas textures are read although the count says 1, and two of them have the same key,
    // which leaves two entries.
    ASSERT_EQ(textures.size(), 2u);
    auto first = textures.begin();
    // The asterisk that starts the path in the file is not part of the key. A map that the element
    // does not mention is empty, whereas a disabled one keeps its marker text.
    EXPECT_EQ(first->first, (AtlasTextureKey{"/maps/a.png", "", ""}));
    // The scales for this key were 0.25 and then 0.75, so the value tells which of the two was
    // kept.
    EXPECT_EQ(first->second->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_X)->GetFloat(), 0.75);
    EXPECT_EQ(std::next(first)->first, (AtlasTextureKey{"/maps/z.png", "", "<DISABLED>"}));
    for (const auto& entry : textures)
    {
        EXPECT_EQ(entry.second->GetAtlas(), &m_atlas);
        EXPECT_FALSE(entry.second->IsBillboard());
        EXPECT_EQ(entry.second->GetFileVersionSource(), &version);
    }

    // A name missing from the element gives "Atlas"; no "Trees" leaves none.
    ReadAtlas(m_atlas, "<Atlas />");
    EXPECT_STREQ(m_atlas.GetName(), "Atlas");
    // Reading an element without children empties both lists; nothing from the previous reading
    // remains.
    EXPECT_TRUE(m_atlas.GetTrees().empty());
    EXPECT_TRUE(m_atlas.GetTextureMap().empty());
}

TEST_F(SettingsAtlasTest, TheWrittenElementReadsBackToTheSameAtlas)
{
    ReadAtlas(m_atlas, kAtlasElement);
    const std::string strWritten = WrittenElement(m_atlas);

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strWritten));
    ASSERT_TRUE(xml.ToChild("Atlas"));
    EXPECT_EQ(xml.ReadAttributeString("Name", ""), "Leaves");
    EXPECT_EQ(ChildNames(xml).back(), "Atlas_Textures");
    ASSERT_TRUE(xml.ToChild("Trees"));
    // The count is written from the trees actually held, so the 9 that was read becomes 2; the
    // atlas textures below likewise go from 1 to 2.
    EXPECT_EQ(xml.ReadAttributeInt("Count", -1), 2);
    EXPECT_EQ(ChildNames(xml), (std::vector<std::string>{"Tree", "Tree"}));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Atlas_Textures"));
    EXPECT_EQ(xml.ReadAttributeInt("Count", -1), 2);

    // Reading expects the cursor on the atlas element, so it steps back up from "Atlas_Textures"
    // first.
    xml.ToParent();
    Atlas copy;
    copy.ReadXml(xml);
    // Comparing whole texts covers each saved property, tree and atlas texture at once, including
    // their order.
    EXPECT_EQ(WrittenElement(copy), strWritten);
}

TEST_F(SettingsAtlasTest, ReloadingTreesTogglesTheMergeSwitchOnlyWhenSomethingIsLoaded)
{
    ForgetEarlierChanges();
    m_atlas.ReloadTrees();
    (void)Property(Atlas::MERGE_ATLASES)->GetBool();
    // With no atlas textures the switch is left alone, so neither a flag nor a recompute request
    // may appear, even after the read above has settled updates.
    EXPECT_FALSE(m_atlas.AreTexturesDirty()) << "without atlas textures nothing was loaded";
    EXPECT_EQ(m_host.App().RecomputeRequests(), 0);

    ReadAtlas(m_atlas, kAtlasElement);
    // Reading the element marked the pages itself, so this has to be cleared before the effect of
    // reloading can be seen.
    ForgetEarlierChanges();
    m_atlas.ReloadTrees();
    // No read comes between the reload and this check, so the reload must finish its updates
    // itself.
    EXPECT_TRUE(m_atlas.AreTexturesDirty());
    EXPECT_TRUE(m_atlas.AreBillboardsDirty());
    EXPECT_TRUE(m_atlas.DoBillboardsNeedRender());
    EXPECT_TRUE(Property(Atlas::MERGE_ATLASES)->GetBool()) << "back to its value";
    // The switch changes and changes back, yet only one recompute may be requested.
    EXPECT_EQ(m_host.App().RecomputeRequests(), 1);
    const std::vector<RecordingSysApp::PropertyBarRefresh> refreshes = m_host.App().PropertyBarRefreshes();
    ASSERT_FALSE(refreshes.empty());
    EXPECT_TRUE(refreshes.front().m_bRebuild);
}

TEST_F(SettingsAtlasTest, TreesMoveInAndOutOfTheListAndForgetTheTexturesTheyUsed)
{
    ReadAtlas(m_atlas, kAtlasElement);
    CSettingsTree* pOak = m_atlas.GetTrees()[0];
    CSettingsTree* pBirch = m_atlas.GetTrees()[1];
    // The users are filled in by hand, so that both atlas textures have trees to forget without
    // any pages being laid out.
    for (const auto& entry : m_atlas.GetTextureMap())
        entry.second->GetUsers() = {pOak, pBirch};

    CSettingsTree* pElm = new CSettingsTree();
    m_atlas.InsertTrees(1, {pElm});
    EXPECT_EQ(m_atlas.GetTrees(), (std::vector<CSettingsTree*>{pOak, pElm, pBirch}));
    // Unlike appending, inserting leaves the tree's owner untouched: a new tree still has none,
    // although it is already in the list.
    EXPECT_EQ(pElm->GetOwningAtlas(), nullptr) << "a dropped tree keeps its link until the view lets go";
    // The range reaches past the end of the list. Of three trees those at 1 and 2 are taken out,
    // and only the first stays.
    m_atlas.TakeTrees(1, 5);
    EXPECT_EQ(m_atlas.GetTrees(), (std::vector<CSettingsTree*>{pOak}));
    // Trees that were taken out are not deleted by the atlas, so the one made here is released by
    // the test.
    delete pElm;

    m_atlas.ForgetTextureUser(pOak);
    // The tree has to be dropped from the users of each atlas texture, not just the first, and the
    // other user must stay.
    for (const auto& entry : m_atlas.GetTextureMap())
        EXPECT_EQ(entry.second->GetUsers(), (CSettingsAtlasTexture::TreeSet{pBirch}));
    // Appending the tree again gives it back to the atlas, so the test does not have to delete it.
    m_atlas.AppendTree(pBirch); // taken out above
}

} // namespace
