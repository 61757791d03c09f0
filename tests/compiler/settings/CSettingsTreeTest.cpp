/*
 * Tests how a settings tree handles its numbered properties, its wind and effect choices per LOD,
 * and the times of its files. The fixture gives a test two hosts, an atlas and a tree that belongs
 * to that atlas, and runs the tree's first update before the test body. An ordinary property edit
 * takes effect at the next read, which runs the update: it sets ranges and enabled states, marks
 * billboards dirty and asks the host for refreshes. Tests therefore read once between an edit and
 * its check. XML tests need the cursor on the "Tree" element, and a second fixture adds real files
 * whose write times can be moved.
 */
#include "SettingsTestHelpers.h"
#include "XmlTestHelpers.h"
#include "../app/RecordingCompilerHost.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// A tree whose billboard images a test can hand over, as the billboard code does.
class TestSettingsTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;

    ZelProperty* Property(EProperty eNumber) const { return GetPropertyByNumber(eNumber); }
    // Any read brings the tree up to date.
    void BringUpToDate() const { (void)Property(FILENAME)->GetString(); }
};

// Gives the tree a loaded model of that many LODs and materials with those
// IDs, each material with default effect records.
void GiveModel(CSettingsTree& tree, size_t nLods, const std::vector<int32_t>& materialIds)
{
    // The record is filled directly, without going through a property. A test that wants enabled
    // states to follow the new model therefore edits a property afterwards and brings the tree up
    // to date.
    SCompilerTreeRecord& record = tree.GetRecord();
    record.m_vLods.assign(nLods, SCompilerLod());
    record.m_vMaterials.clear();
    for (int32_t nId : materialIds)
    {
        SCompilerMaterial material;
        material.m_nId = nId;
        // One effect record per LOD keeps the material in step with the LOD list: with nLods 3
        // each material gets three records, with 0 it gets none.
        material.m_vEffectLods.assign(nLods, SEffectLod::Default());
        record.m_vMaterials.push_back(material);
    }
}

// The "WindLod" and "EffectLod" content of the "Tree" element at the cursor,
// one line per element: name, "Count" ('-' when missing) or "ID", and text.
std::vector<std::string> LodLists(ZelMasterXMLInterface& xml)
{
    std::vector<std::string> lines;
    // Describes whichever element the cursor is on at the time of the call, since the document is
    // captured by reference. A "WindLod" element with Count 3 and the text "3 2 0 " gives "WindLod
    // Count=3 [3 2 0 ]". The space before the bracket is part of the element's text, so spacing is
    // compared too.
    auto describe = [&xml](const char* pAttribute) {
        return xml.GetCurrentName() + " " + pAttribute + "=" + xml.ReadAttributeString(pAttribute, "-") + " [" +
               xml.GetCurrentText() + "]";
    };
    if (xml.ToChild("WindLod"))
    {
        lines.push_back(describe("Count"));
        // Each successful step down is paired with a step up. Without this one, "EffectLod" would
        // be looked up below "WindLod" instead of beside it.
        xml.ToParent();
    }
    if (xml.ToChild("EffectLod"))
    {
        // Only the count is listed, without text, because this element is a container for the
        // materials.
        lines.push_back("EffectLod Count=" + xml.ReadAttributeString("Count", "-"));
        if (xml.ToFirstChild())
        {
            // The cursor already stands on the first child here, so the body has to run before the
            // first move to a sibling.
            do
            {
                lines.push_back(describe("ID"));
                if (xml.ToFirstChild())
                {
                    do
                        lines.push_back(describe("Count"));
                    while (xml.ToNextSibling());
                    // Returns from the effects to their material. Otherwise the outer loop would
                    // look for siblings among the effects and miss the next material.
                    xml.ToParent();
                }
            } while (xml.ToNextSibling());
            xml.ToParent();
        }
        xml.ToParent();
    }
    return lines;
}

// Reads the tree from a "Tree" element holding the given "Property" elements.
void ReadTreeProperties(CSettingsTree& tree, const std::vector<FileProperty>& properties)
{
    ZelMasterXMLInterface xml;
    MakeSettingsFile(xml, "Tree", properties);
    // The ASSERT macros return from the function they stand in, so a failure here ends this helper
    // and is recorded, while the calling test carries on.
    ASSERT_TRUE(xml.ToChild("Tree"));
    tree.ReadXml(xml);
}

// Shared ground for the tests: a tree that is attached to an atlas and has its first update behind
// it. That first update counts every property as changed, so leaving it to the tests would mix its
// effects with those of their own edits.
class SettingsTreeTest : public ::testing::Test
{
protected:
    SettingsTreeTest()
    {
        // The atlas is set before the first update, so that this update already runs with an
        // owner.
        m_tree.SetOwningAtlas(&m_atlas);
        m_tree.BringUpToDate();
    }

    ZelProperty* Property(CSettingsTree::EProperty eNumber) const { return m_tree.Property(eNumber); }

    // Clears every flag and record, so a test sees only what its edit did.
    void ForgetEarlierChanges()
    {
        // The update has to come first. If an edit were still waiting, clearing the flags before
        // it ran would let the next read set them again, and the test would see a change it did
        // not make.
        m_tree.BringUpToDate();
        m_tree.SetBillboardsDirty(false);
        m_atlas.SetBillboardsDirty(false);
        m_atlas.SetTexturesDirty(false);
        m_host.App().ClearRecords();
    }

    // Writes the tree below a "Trees" element; the cursor ends on its "Tree".
    void WriteTree(CSettingsTree& tree)
    {
        m_xml.New("VerdaxionCompiler");
        // The tree adds its own "Tree" element below the one at the cursor, so the cursor has to
        // be on "Trees" before the call.
        m_xml.AddChild("Trees");
        tree.WriteXml(m_xml);
        EXPECT_EQ(m_xml.GetCurrentName(), "Trees") << "the cursor comes back";
        // Goes down again after the check, because LodLists and the attribute reads in the tests
        // start from the "Tree" element.
        ASSERT_TRUE(m_xml.ToChild("Tree"));
    }

    // Reads the tree from a "Tree" element given as text.
    void ReadTree(CSettingsTree& tree, const std::string& strElement)
    {
        ASSERT_TRUE(LoadXmlText(m_xml, strElement));
        // Here "Tree" is the root of the text and the cursor is on it after loading, so no step
        // down is needed, unlike in ReadTreeProperties.
        ASSERT_EQ(m_xml.GetCurrentName(), "Tree");
        tree.ReadXml(m_xml);
        EXPECT_EQ(m_xml.GetCurrentName(), "Tree") << "the cursor stays";
    }

    // Members are built in this order and destroyed in reverse, so both hosts exist before the
    // atlas and the tree and outlive them. The path is the folder against which relative file
    // names are resolved: "models/missing.vpm" becomes "/work/settings/models/missing.vpm".
    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    CSettingsAtlas m_atlas;
    TestSettingsTree m_tree;
    ZelMasterXMLInterface m_xml;
};

TEST_F(SettingsTreeTest, ANewTreeHasItsDefaultsAndRangesAndNothingEditable)
{
    // A tree of its own is needed because the fixture's tree has already run its first update.
    TestSettingsTree tree;
    EXPECT_STREQ(tree.GetTypeName(), "Tree");
    EXPECT_STREQ(tree.GetName(), "Tree");
    ASSERT_EQ(tree.GetNumberedPropertyCount(), 17u);
    // Must be checked before any value is read, since the first read runs the update and so ends
    // this state.
    EXPECT_TRUE(tree.NeedsUpdate()) << "the first read runs the whole update";

    EXPECT_EQ(tree.Property(CSettingsTree::FILENAME)->GetString(), "");
    EXPECT_EQ(tree.Property(CSettingsTree::SIZE_SCALAR)->GetFloat(), 1.0);
    EXPECT_FALSE(tree.Property(CSettingsTree::USED_AS_GRASS)->GetBool());
    EXPECT_FALSE(tree.Property(CSettingsTree::AMBIENT_IMAGE)->GetBool());
    EXPECT_EQ(tree.Property(CSettingsTree::LOD_COUNT)->GetInt(), 0);
    EXPECT_EQ(tree.Property(CSettingsTree::LOD_DISTANCE_SCALAR)->GetFloat(), 1.0);
    EXPECT_EQ(tree.Property(CSettingsTree::BILLBOARD_NUMBER)->GetInt(), 8);
    EXPECT_EQ(tree.Property(CSettingsTree::BILLBOARD_SIZE_SCALAR)->GetFloat(), 1.0);
    EXPECT_EQ(tree.Property(CSettingsTree::BILLBOARD_OUTER_MARGIN)->GetInt(), 0);
    EXPECT_EQ(tree.Property(CSettingsTree::BILLBOARD_AMBIENT)->GetFloat(), 0.0);
    EXPECT_EQ(tree.Property(CSettingsTree::BILLBOARD_ALPHA_SCALAR)->GetFloat(), 1.0);
    EXPECT_FALSE(tree.Property(CSettingsTree::HORIZONTAL_INCLUDE)->GetBool());
    EXPECT_EQ(tree.Property(CSettingsTree::HORIZONTAL_HEIGHT)->GetFloat(), 0.5);
    EXPECT_EQ(tree.Property(CSettingsTree::CUTOUT_TYPE)->GetInt(), CSettingsTree::CUTOUT_TYPE_SLICES);
    EXPECT_EQ(tree.Property(CSettingsTree::CUTOUT_SLICE_COUNT)->GetInt(), 3);

    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(tree.Property(CSettingsTree::CUTOUT_TYPE)->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"None", "Slices", "Adaptive"}));

    struct Range
    {
        CSettingsTree::EProperty m_eNumber;
        float m_fMinimum;
        float m_fMaximum;
        int m_nBounds; // bit 0 below, bit 1 above; FLT_MAX counts as no bound
    };
    // The limits are compared as floats. 1073741823 needs more digits than a float holds and
    // becomes 1073741824, so the equality holds only because the expected value is rounded in the
    // same way as the reported one.
    const Range kRanges[] = {
        {CSettingsTree::SIZE_SCALAR, 0.0f, FLT_MAX, 1},
        {CSettingsTree::LOD_DISTANCE_SCALAR, 0.0f, FLT_MAX, 1},
        {CSettingsTree::BILLBOARD_NUMBER, 0.0f, 24.0f, 3},
        {CSettingsTree::BILLBOARD_SIZE_SCALAR, 0.01f, FLT_MAX, 1},
        {CSettingsTree::BILLBOARD_OUTER_MARGIN, 0.0f, 1073741823.0f, 3},
        {CSettingsTree::BILLBOARD_AMBIENT, 0.0f, 1.0f, 3},
        {CSettingsTree::BILLBOARD_ALPHA_SCALAR, 0.0f, 2.0f, 3},
        {CSettingsTree::HORIZONTAL_HEIGHT, 0.0f, 1.0f, 3},
        {CSettingsTree::CUTOUT_SLICE_COUNT, 2.0f, 15.0f, 3}, // set by the first update
    };
    for (const Range& range : kRanges)
    {
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        // The returned bits tell which limits exist: 1 for a lower limit alone, 3 for both. The
        // size scalars therefore return 1 and still report FLT_MAX as their maximum.
        EXPECT_EQ(tree.Property(range.m_eNumber)->GetClamp(fMinimum, fMaximum), range.m_nBounds) << range.m_eNumber;
        EXPECT_EQ(fMinimum, range.m_fMinimum) << range.m_eNumber;
        EXPECT_EQ(fMaximum, range.m_fMaximum) << range.m_eNumber;
    }

    // Without a model nothing can be edited; "LOD:Count" never.
    EXPECT_TRUE(tree.Property(CSettingsTree::FILENAME)->IsPersistent());
    EXPECT_FALSE(tree.Property(CSettingsTree::LOD_COUNT)->IsPersistent());
    // Walks the properties by number, which relies on the enum running without gaps from the size
    // scalar to the slice count. The file name lies outside that range and stays enabled, as a
    // model can only be chosen through it.
    for (int nNumber = CSettingsTree::SIZE_SCALAR; nNumber <= CSettingsTree::CUTOUT_SLICE_COUNT; ++nNumber)
        EXPECT_FALSE(tree.Property(static_cast<CSettingsTree::EProperty>(nNumber))->IsEnabled()) << nNumber;
    EXPECT_TRUE(tree.Property(CSettingsTree::FILENAME)->IsEnabled());
}

TEST_F(SettingsTreeTest, PropertiesBecomeEditableOnceTheModelHasALod)
{
    GiveModel(m_tree, 1, {0});
    // Filling the record alone is no property edit. This change gives the tree a reason to update,
    // and the update then finds the LOD and works out the enabled states again.
    Property(CSettingsTree::SIZE_SCALAR)->SetFloat(2.0);
    m_tree.BringUpToDate();
    for (int nNumber = CSettingsTree::SIZE_SCALAR; nNumber <= CSettingsTree::CUTOUT_SLICE_COUNT; ++nNumber)
    {
        // Two properties stay disabled even with a LOD: the LOD count, which the user never edits,
        // and the horizontal height, which depends on the horizontal billboard being included and
        // that is off by default.
        const bool bExpected = nNumber != CSettingsTree::LOD_COUNT && nNumber != CSettingsTree::HORIZONTAL_HEIGHT;
        EXPECT_EQ(Property(static_cast<CSettingsTree::EProperty>(nNumber))->IsEnabled(), bExpected) << nNumber;
    }

    Property(CSettingsTree::HORIZONTAL_INCLUDE)->SetBool(true);
    // Without a cutout there is nothing to slice, so the slice count is expected to become
    // disabled while the other edit enables the height.
    Property(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_NONE);
    m_tree.BringUpToDate();
    EXPECT_TRUE(Property(CSettingsTree::HORIZONTAL_HEIGHT)->IsEnabled());
    EXPECT_FALSE(Property(CSettingsTree::CUTOUT_SLICE_COUNT)->IsEnabled());
    EXPECT_FALSE(Property(CSettingsTree::LOD_COUNT)->IsEnabled());

    // The horizontal billboard is still included at this point, so the height can only become
    // disabled because the LODs are gone.
    GiveModel(m_tree, 0, {});
    Property(CSettingsTree::SIZE_SCALAR)->SetFloat(3.0);
    m_tree.BringUpToDate();
    EXPECT_FALSE(Property(CSettingsTree::HORIZONTAL_HEIGHT)->IsEnabled()) << "a model without LODs";
    EXPECT_FALSE(Property(CSettingsTree::SIZE_SCALAR)->IsEnabled());
}

TEST_F(SettingsTreeTest, TheCutoutTypeSetsTheRangeOfTheSliceCount)
{
    ZelProperty* pSlices = Property(CSettingsTree::CUTOUT_SLICE_COUNT);
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;

    ForgetEarlierChanges();
    Property(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_ADAPTIVE);
    // This read runs the update for the new type, which moves the range from 2..15 to 4..25. The
    // stored 3 now lies below the minimum and reads as 4, but it is not overwritten, as the later
    // change back to slices shows.
    EXPECT_EQ(pSlices->GetInt(), 4) << "a stored 3 reads as the smallest corner count";
    pSlices->GetClamp(fMinimum, fMaximum);
    EXPECT_EQ(fMinimum, 4.0f);
    EXPECT_EQ(fMaximum, 25.0f);
    // One edit gives one request, although the slice count was read and its range fetched in
    // between.
    EXPECT_EQ(m_host.App().ViewUpdateRequests(), 1) << "the cutout changed";

    Property(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_SLICES);
    EXPECT_EQ(pSlices->GetInt(), 3) << "the stored value was kept";
    pSlices->SetInt(40);
    // The range is back to 2..15, so the 40 is limited to 15.
    EXPECT_EQ(pSlices->GetInt(), 15);

    Property(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_NONE);
    // The range is set by the update, so a value must be read before GetClamp is asked for the new
    // limits.
    m_tree.BringUpToDate();
    pSlices->GetClamp(fMinimum, fMaximum);
    EXPECT_EQ(fMinimum, 4.0f) << "every type but Slices has the corner range";
    EXPECT_EQ(fMaximum, 25.0f);
}

TEST_F(SettingsTreeTest, EditsMarkTheBillboardsOfTheTreeAndTheAtlas)
{
    // One edit and what it should set off. The tree flag concerns the billboard images themselves,
    // the atlas flag their packing, so an edit such as the outer margin sets the second without
    // the first.
    struct Case
    {
        const char* m_pWhat;
        CSettingsTree::EProperty m_eNumber;
        double m_dValue;
        bool m_bTreeDirty;
        bool m_bAtlasDirty;
        bool m_bViewUpdate;
        bool m_bRebuild;
    };
    // In this table a dirty tree always comes with a dirty atlas, but not the reverse. Only "used
    // as grass" asks for a rebuild of the property bar, because it changes which properties are
    // shown, not just their values.
    const Case kCases[] = {
        {"include horizontal", CSettingsTree::HORIZONTAL_INCLUDE, 1.0, true, true, true, false},
        {"number", CSettingsTree::BILLBOARD_NUMBER, 4.0, true, true, true, false},
        {"ambient", CSettingsTree::BILLBOARD_AMBIENT, 0.5, true, true, true, false},
        {"alpha", CSettingsTree::BILLBOARD_ALPHA_SCALAR, 0.5, true, true, true, false},
        {"billboard size", CSettingsTree::BILLBOARD_SIZE_SCALAR, 2.0, false, true, true, false},
        {"outer margin", CSettingsTree::BILLBOARD_OUTER_MARGIN, 5.0, false, true, true, false},
        {"used as grass", CSettingsTree::USED_AS_GRASS, 1.0, false, true, true, true},
        {"horizontal height", CSettingsTree::HORIZONTAL_HEIGHT, 0.25, false, false, false, false},
        {"tree size", CSettingsTree::SIZE_SCALAR, 2.0, false, false, false, false},
        {"cutout type", CSettingsTree::CUTOUT_TYPE, 2.0, false, false, true, false},
    };
    for (const Case& c : kCases)
    {
        // A new tree for each case starts from the defaults, so the single edit is the only
        // difference. The atlas and the host are shared between the cases, which is why their
        // flags and records are cleared below.
        TestSettingsTree tree;
        tree.SetOwningAtlas(&m_atlas);
        tree.BringUpToDate();
        EXPECT_TRUE(tree.AreBillboardsDirty()) << "the first update counts every property as changed";
        tree.SetBillboardsDirty(false);
        m_atlas.SetBillboardsDirty(false);
        m_atlas.SetTexturesDirty(false);
        m_host.App().ClearRecords();

        ZelProperty* pEdited = tree.Property(c.m_eNumber);
        // The table holds its values as double for all property types. The type picks the setter:
        // 0.5 goes in as it is, 1.0 becomes true for a boolean, and 5.0 becomes the integer 5.
        if (pEdited->GetType() == ZEL_TYPE_REAL)
            pEdited->SetFloat(c.m_dValue);
        else if (pEdited->GetType() == ZEL_TYPE_BOOLEAN)
            pEdited->SetBool(c.m_dValue != 0.0);
        else
            pEdited->SetInt(static_cast<int32_t>(c.m_dValue));
        tree.BringUpToDate();
        EXPECT_EQ(tree.AreBillboardsDirty(), c.m_bTreeDirty) << c.m_pWhat;
        EXPECT_EQ(m_atlas.AreBillboardsDirty(), c.m_bAtlasDirty) << c.m_pWhat;
        EXPECT_FALSE(m_atlas.AreTexturesDirty()) << c.m_pWhat;
        EXPECT_EQ(m_host.App().ViewUpdateRequests() > 0, c.m_bViewUpdate) << c.m_pWhat;
        const std::vector<RecordingSysApp::PropertyBarRefresh> refreshes = m_host.App().PropertyBarRefreshes();
        ASSERT_FALSE(refreshes.empty()) << c.m_pWhat;
        bool bRebuild = false;
        // A rebuild may be any of the recorded refreshes, so they are combined. As the last one
        // must not be a rebuild, the "used as grass" case needs at least two.
        for (const RecordingSysApp::PropertyBarRefresh& refresh : refreshes)
            bRebuild = bRebuild || refresh.m_bRebuild;
        EXPECT_EQ(bRebuild, c.m_bRebuild) << c.m_pWhat;
        EXPECT_FALSE(refreshes.back().m_bRebuild) << "every update ends with a refresh of the values";
    }
}

TEST_F(SettingsTreeTest, BillboardValuesReachEveryBillboardImage)
{
    std::vector<CSettingsAtlasTexture*> images;
    for (int i = 0; i < 2; ++i)
    {
        images.push_back(new CSettingsAtlasTexture);
        // The tree takes over the image made with new, so the test keeps plain pointers and never
        // deletes them.
        m_tree.AdoptBillboardImage(images.back());
    }
    images.push_back(new CSettingsAtlasTexture);
    m_tree.AdoptHorizontalBillboardImage(images.back());
    // Three images were handed over but only two are counted: the horizontal one is kept apart
    // from the list.
    ASSERT_EQ(m_tree.GetBillboardImages().size(), 2u);
    ASSERT_EQ(m_tree.GetHorizontalBillboardImage(), images.back());
    // Clears the dirty marks left by the setup and the handed-over images, so that the flag checks
    // below belong to the margin edit alone.
    ForgetEarlierChanges();

    Property(CSettingsTree::BILLBOARD_OUTER_MARGIN)->SetInt(5);
    m_tree.BringUpToDate();
    for (CSettingsAtlasTexture* pImage : images)
    {
        EXPECT_EQ(pImage->GetTree(), &m_tree);
        EXPECT_EQ(pImage->GetPropertyByNumber(CSettingsAtlasTexture::OUTER_MARGIN)->GetInt(), 5);
    }
    EXPECT_TRUE(m_atlas.AreBillboardsDirty());
    EXPECT_FALSE(m_tree.AreBillboardsDirty()) << "the margin changes the packing, not the images";

    Property(CSettingsTree::BILLBOARD_SIZE_SCALAR)->SetFloat(2.5);
    // Two edits are followed by a single update, which has to carry both values to the images.
    Property(CSettingsTree::BILLBOARD_AMBIENT)->SetFloat(0.75);
    m_tree.BringUpToDate();
    for (CSettingsAtlasTexture* pImage : images)
    {
        EXPECT_EQ(pImage->GetPropertyByNumber(CSettingsAtlasTexture::BILLBOARD_SIZE_SCALAR)->GetFloat(), 2.5);
        EXPECT_EQ(pImage->GetPropertyByNumber(CSettingsAtlasTexture::BILLBOARD_AMBIENT)->GetFloat(), 0.75);
    }

    // A new horizontal image replaces (and deletes) the old one.
    CSettingsAtlasTexture* pHorizontal = new CSettingsAtlasTexture;
    // After this call the last pointer in the local list refers to a deleted image and must not be
    // used again.
    m_tree.AdoptHorizontalBillboardImage(pHorizontal);
    EXPECT_EQ(m_tree.GetHorizontalBillboardImage(), pHorizontal);
}

TEST_F(SettingsTreeTest, WritesTheShownSavedPropertiesOnly)
{
    const std::vector<std::string> expected = {
        "Tree:Filename",
        "Tree:Size scalar",
        "Billboards:Number",
        "Billboards:Size scalar",
        "Billboards:Outer margin (pixels)",
        "Billboards:Ambient contribution",
        "Billboards:Alpha scalar",
        "Billboards:Horizontal:Include",
        "Billboards:Horizontal:Height",
        "Billboards:Cutout:Type",
        "Billboards:Cutout:Slices/corners",
    };
    // Of the 17 properties five are hidden, which are the ones checked below, and the LOD count is
    // shown but not persistent. That leaves these 11. The tree has no model, so most of them are
    // disabled, yet they are written: being disabled does not keep a property out of the file.
    EXPECT_EQ(WrittenNames(m_tree), expected);
    EXPECT_EQ(WrittenValue(m_tree, "Billboards:Number"), std::optional<std::string>("8"));
    for (CSettingsTree::EProperty eHidden : {CSettingsTree::USED_AS_GRASS, CSettingsTree::AMBIENT_IMAGE,
                                             CSettingsTree::LOD_DISTANCE_SCALAR, CSettingsTree::EFFECT_LOD_BUTTON,
                                             CSettingsTree::WIND_LOD_BUTTON})
        EXPECT_FALSE(m_tree.IsPropertyEnabled(Property(eHidden))) << eHidden;
    EXPECT_TRUE(m_tree.IsPropertyEnabled(Property(CSettingsTree::LOD_COUNT))) << "listed, but greyed and unsaved";
}

TEST_F(SettingsTreeTest, UsedAsGrassFromAFileHidesTheBillboardsProperties)
{
    // Hiding a property affects writing but not reading, so the values of hidden properties are
    // still taken from the file. The billboard number is read as 5 even though the same file hides
    // it.
    ReadTreeProperties(m_tree, {{"Tree:Used as grass", "true"},
                          {"Tree:Ambient image", "true"},
                          {"LOD:Distance scalar", "2"},
                          {"LOD:Count", "3"},
                          {"Billboards:Number", "5"}});
    EXPECT_TRUE(Property(CSettingsTree::USED_AS_GRASS)->GetBool()) << "read although never written";
    EXPECT_TRUE(Property(CSettingsTree::AMBIENT_IMAGE)->GetBool());
    EXPECT_EQ(Property(CSettingsTree::LOD_DISTANCE_SCALAR)->GetFloat(), 2.0);
    EXPECT_EQ(Property(CSettingsTree::LOD_COUNT)->GetInt(), 0) << "not saved, so not read";
    EXPECT_EQ(Property(CSettingsTree::BILLBOARD_NUMBER)->GetInt(), 5);

    for (int nNumber = CSettingsTree::BILLBOARD_NUMBER; nNumber <= CSettingsTree::CUTOUT_SLICE_COUNT; ++nNumber)
        EXPECT_FALSE(m_tree.IsPropertyEnabled(Property(static_cast<CSettingsTree::EProperty>(nNumber)))) << nNumber;
    // The hidden billboard properties drop out of the written file, including the number 5 that
    // was just read.
    EXPECT_EQ(WrittenNames(m_tree), (std::vector<std::string>{"Tree:Filename", "Tree:Size scalar"}));
}

TEST_F(SettingsTreeTest, ATreeWithThreeLodsAndTwoMaterialsWritesTheirChoices)
{
    GiveModel(m_tree, 3, {11, 12});
    std::vector<SCompilerMaterial>& materials = m_tree.GetRecord().m_vMaterials;
    // The first material: effect k at LOD l is (k + l) % 2; wind 3, 2, 0.
    for (size_t nLod = 0; nLod < 3; ++nLod)
    {
        // For effect 0 the three LODs get 0, 1, 0 and for effect 1 they get 1, 0, 1. Neighbouring
        // effects and LODs differ, so swapped indices would show in the output.
        for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
            materials[0].m_vEffectLods[nLod].m_anEffects[nEffect] = static_cast<int32_t>((nEffect + nLod) % 2);
    }
    // LOD 0 keeps the default wind value 3, which gives the list 3, 2, 0.
    materials[0].m_vEffectLods[1].m_nWindLod = 2;
    materials[0].m_vEffectLods[2].m_nWindLod = 0;
    // The second: everything off at LOD 2, its own wind ignored.
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        materials[1].m_vEffectLods[2].m_anEffects[nEffect] = 0;
    // The file has one wind list for the whole tree and it comes from the first material. If the
    // second were used, the list would start with 1 instead of 3.
    materials[1].m_vEffectLods[0].m_nWindLod = 1;

    WriteTree(m_tree);
    // The choices are stored by LOD and then effect, but written the other way round: one element
    // per effect, holding one number per LOD.
    std::vector<std::string> expected = {"WindLod Count=3 [3 2 0 ]", "EffectLod Count=2", "Material ID=11 []"};
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        expected.push_back(std::string(SEffectLod::EffectName(nEffect)) + " Count=3 [" +
                           (nEffect % 2 == 0 ? "0 1 0 ]" : "1 0 1 ]"));
    expected.push_back("Material ID=12 []");
    for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        expected.push_back(std::string(SEffectLod::EffectName(nEffect)) + " Count=3 [1 1 0 ]");
    // LodLists returns the cursor to the "Tree" element, so the name can be read from the same
    // place afterwards.
    EXPECT_EQ(LodLists(m_xml), expected);
    EXPECT_EQ(m_xml.ReadAttributeString("Name", ""), "Tree");
}

TEST_F(SettingsTreeTest, PendingChoicesAreWrittenInsteadOfTheLoadedOnes)
{
    // The model and the text disagree on purpose: two LODs and material 7 here, three wind values
    // and material 8 in the text. The output thus shows which source was used.
    GiveModel(m_tree, 2, {7});
    ReadTree(m_tree, "<Tree><WindLod Count=\"3\">0 1 2 </WindLod>"
                     "<EffectLod><Material ID=\"8\"><Lod Count=\"1\">0 </Lod></Material></EffectLod></Tree>");
    WriteTree(m_tree);
    const std::vector<std::string> lists = LodLists(m_xml);
    // Two lines for the list elements, then 13 for the material: its own line and its 12 effects.
    // The effects start at index 3, so adding an effect's number to 3 finds its line.
    ASSERT_EQ(lists.size(), 2u + 13u);
    EXPECT_EQ(lists[0], "WindLod Count=3 [0 1 2 ]");
    EXPECT_EQ(lists[2], "Material ID=8 []");
    // The text names only "Lod". The other effects are still written, with the value the default
    // record gave them when the list grew to one LOD.
    EXPECT_EQ(lists[3], "Lighting Count=1 [1 ]");
    EXPECT_EQ(lists[3 + SEffectLod::LOD], "Lod Count=1 [0 ]");
}

TEST_F(SettingsTreeTest, ATreeWithoutModelOrChoicesWritesEmptyLists)
{
    m_tree.SetName("Palm 2");
    WriteTree(m_tree);
    EXPECT_EQ(m_xml.ReadAttributeString("Name", ""), "Palm 2");
    EXPECT_EQ(LodLists(m_xml), (std::vector<std::string>{"WindLod Count=0 []", "EffectLod Count=0"}));
}

// A "Tree" element with a file name that cannot be loaded and complete lists.
std::string TreeElementWithChoices(const std::string& strModel)
{
    // The file name is stored relative, so the test can check both that reading makes it absolute
    // and that writing makes it relative again.
    std::string strText = "<Tree Name=\"Palm\"><Property Name=\"Tree:Filename\" Value=\"" + strModel + "\"/>";
    strText += "<WindLod Count=\"3\">2 1 0 </WindLod><EffectLod Count=\"2\">";
    for (const char* pId : {"4", "9"})
    {
        strText += std::string("<Material ID=\"") + pId + "\">";
        for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
        {
            const std::string strName = SEffectLod::EffectName(nEffect);
            // Effects 0, 3, 6 and 9 get "1 0 0 " and the others "0 1 1 ", so a list that was put
            // back to one uniform value would be noticed. The closing space matches what the tree
            // writes, because the lists are later compared as text.
            strText += "<" + strName + " Count=\"3\">" + (nEffect % 3 == 0 ? "1 0 0 " : "0 1 1 ") + "</" + strName + ">";
        }
        strText += "</Material>";
    }
    return strText + "</EffectLod></Tree>";
}

TEST_F(SettingsTreeTest, ATreeWhoseModelFailedWritesBackItsFilesChoicesUnchanged)
{
    ZelMasterXMLInterface source;
    ASSERT_TRUE(LoadXmlText(source, TreeElementWithChoices("models/missing.vpm")));
    // The expected lines are taken from the same text by the same helper, so the comparison is
    // between the source and the written file. They number 28: two for the list elements and 13
    // for each of the two materials.
    const std::vector<std::string> fileLists = LodLists(source);
    ASSERT_EQ(fileLists.size(), 2u + 2u * 13u);

    TestSettingsTree tree;
    ReadTree(tree, TreeElementWithChoices("models/missing.vpm"));
    EXPECT_STREQ(tree.GetName(), "Palm");
    EXPECT_EQ(tree.Property(CSettingsTree::FILENAME)->GetString(), "/work/settings/models/missing.vpm");
    // The update tries the missing model and leaves no LODs. The choices read from the file must
    // survive that failure, as they are the only copy of the user's settings.
    tree.BringUpToDate();
    EXPECT_TRUE(tree.GetRecord().m_vLods.empty());
    EXPECT_EQ(tree.GetPendingWindLods(), (std::vector<int32_t>{2, 1, 0}));
    ASSERT_EQ(tree.GetPendingEffectLods().size(), 2u);

    WriteTree(tree);
    EXPECT_EQ(LodLists(m_xml), fileLists);
    EXPECT_EQ(m_xml.ReadAttributeString("Name", ""), "Palm");
    ASSERT_TRUE(m_xml.ToChild("Property"));
    EXPECT_EQ(m_xml.ReadAttributeString("Name", ""), "Tree:Filename");
    EXPECT_EQ(m_xml.ReadAttributeString("Value", ""), "models/missing.vpm");
}

TEST_F(SettingsTreeTest, ListsGrowWithTheDefaultThenTheLowerLodDefault)
{
    // Covers incomplete lists in one element: too few numbers, a negative count, a missing ID, a
    // foreign child, effects with different counts, and a material without effects.
    ReadTree(m_tree, "<Tree>"
                     "<WindLod Count=\"4\">2 1</WindLod>"
                     "<EffectLod><Other/>"
                     "<Material><Lighting Count=\"3\">0 1 1 </Lighting><Contrast Count=\"-2\">0 0 </Contrast></Material>"
                     "<Material ID=\"5\"><Detail Count=\"2\">0 0 </Detail><Specular Count=\"1\">0 </Specular>"
                     "<Lod Count=\"3\">0 0 0 </Lod></Material>"
                     "<Material ID=\"6\"/>"
                     "</EffectLod></Tree>");
    EXPECT_STREQ(m_tree.GetName(), "Tree") << "the default name";
    EXPECT_EQ(m_tree.GetPendingWindLods(), (std::vector<int32_t>{2, 1, 0, 0})) << "missing numbers read as 0";

    const std::vector<SMaterialEffectLods>& pending = m_tree.GetPendingEffectLods();
    ASSERT_EQ(pending.size(), 3u) << "children other than Material are skipped";

    // Only Lighting (Count 3); the negative Count reads nothing.
    EXPECT_EQ(pending[0].m_nMaterialId, -1);
    ASSERT_EQ(pending[0].m_vLods.size(), 3u);
    // LOD 0 of a grown list starts from one default and the lower LODs from another. Here
    // "Lighting" has the numbers 0, 1, 1, so only that effect differs from the defaults, and the
    // whole records can be compared.
    SEffectLod first = SEffectLod::Default();
    first.m_anEffects[SEffectLod::LIGHTING] = 0;
    EXPECT_EQ(pending[0].m_vLods[0], first);
    for (size_t nLod = 1; nLod < 3; ++nLod)
    {
        SEffectLod lower = SEffectLod::LowerLodDefault();
        lower.m_anEffects[SEffectLod::LIGHTING] = 1;
        EXPECT_EQ(pending[0].m_vLods[nLod], lower) << nLod;
        EXPECT_EQ(pending[0].m_vLods[nLod].m_nWindLod, 3);
    }

    // A longer list is never shortened, a later larger Count grows it.
    EXPECT_EQ(pending[1].m_nMaterialId, 5);
    // "Detail" with Count 2 makes two records, "Specular" with Count 1 leaves them at two and
    // "Lod" with Count 3 adds a third. An effect sets only as many LODs as its own Count, so LOD 2
    // keeps the default 1 for "Detail".
    ASSERT_EQ(pending[1].m_vLods.size(), 3u);
    EXPECT_EQ(pending[1].m_vLods[0].m_anEffects[SEffectLod::SPECULAR], 0);
    EXPECT_EQ(pending[1].m_vLods[1].m_anEffects[SEffectLod::SPECULAR], 1);
    EXPECT_EQ(pending[1].m_vLods[1].m_anEffects[SEffectLod::DETAIL], 0);
    EXPECT_EQ(pending[1].m_vLods[2].m_anEffects[SEffectLod::DETAIL], 1);
    EXPECT_EQ(pending[1].m_vLods[2].m_anEffects[SEffectLod::LIGHTING], 0) << "grown with the lower-LOD default";

    EXPECT_EQ(pending[2].m_nMaterialId, 6);
    EXPECT_TRUE(pending[2].m_vLods.empty()) << "a material without effect elements is kept";
    // Short lists and negative counts are accepted without a message, unlike the too large counts
    // in the next test.
    EXPECT_EQ(m_host.App().CountConsole("<warning>"), 0u);
}

TEST_F(SettingsTreeTest, ADamagedCountIsIgnoredWithAWarning)
{
    // A count above 64 makes the whole element be ignored before memory is set aside for it. Of
    // the two effects, 65 lies just over the limit and 64 just on it.
    ReadTree(m_tree, "<Tree Name=\"Oak\"><WindLod Count=\"2000000000\">1 2 </WindLod>"
                     "<EffectLod><Material ID=\"1\"><Lighting Count=\"65\">0 </Lighting>"
                     "<Contrast Count=\"64\">0 </Contrast></Material></EffectLod></Tree>");
    EXPECT_TRUE(m_tree.GetPendingWindLods().empty());
    ASSERT_EQ(m_tree.GetPendingEffectLods().size(), 1u);
    const std::vector<SEffectLod>& lods = m_tree.GetPendingEffectLods()[0].m_vLods;
    ASSERT_EQ(lods.size(), 64u) << "the limit itself is accepted";
    EXPECT_EQ(lods[0].m_anEffects[SEffectLod::CONTRAST], 0);
    EXPECT_EQ(lods[0].m_anEffects[SEffectLod::LIGHTING], 1) << "the ignored element leaves the default";
    // The warnings carry the name from this same element, so the name has to be read before the
    // lists.
    EXPECT_EQ(m_host.App().CountConsole("<warning>The tree [Oak]"), 2u);
    EXPECT_EQ(m_host.App().CountConsole("\"WindLod\""), 1u);
    EXPECT_EQ(m_host.App().CountConsole("\"Lighting\""), 1u);
}

TEST_F(SettingsTreeTest, ReadingReplacesThePendingLists)
{
    ReadTree(m_tree, TreeElementWithChoices(""));
    ASSERT_FALSE(m_tree.GetPendingWindLods().empty());
    // An element without lists must clear the pending ones. Otherwise the choices of the earlier
    // file would be written under the name of the new one.
    ReadTree(m_tree, "<Tree Name=\"Elm\"/>");
    EXPECT_TRUE(m_tree.GetPendingWindLods().empty());
    EXPECT_TRUE(m_tree.GetPendingEffectLods().empty());
    EXPECT_STREQ(m_tree.GetName(), "Elm");
}

TEST_F(SettingsTreeTest, TheLodButtonsOpenTheDialogsAndAreNeverWritten)
{
    EXPECT_TRUE(m_tree.IsActionProperty(Property(CSettingsTree::EFFECT_LOD_BUTTON)));
    EXPECT_TRUE(m_tree.IsActionProperty(Property(CSettingsTree::WIND_LOD_BUTTON)));
    EXPECT_FALSE(m_tree.IsActionProperty(Property(CSettingsTree::USED_AS_GRASS)));

    // Setting a button's value is what triggers its action, and it does so at once, without
    // waiting for an update.
    Property(CSettingsTree::EFFECT_LOD_BUTTON)->SetBool(true);
    EXPECT_EQ(m_compilerHost.m_nEffectLodEdits, 1);
    EXPECT_EQ(m_compilerHost.m_nWindLodEdits, 0);
    Property(CSettingsTree::WIND_LOD_BUTTON)->SetBool(true);
    EXPECT_EQ(m_compilerHost.m_nWindLodEdits, 1);
    // An ordinary property has no action, so the sum of both counters stays at 2.
    m_tree.DoAction(Property(CSettingsTree::BILLBOARD_NUMBER));
    EXPECT_EQ(m_compilerHost.m_nEffectLodEdits + m_compilerHost.m_nWindLodEdits, 2);

    // Even a file that names them changes nothing.
    ReadTreeProperties(m_tree, {{"LOD:Effect LOD...", "false"}});
    EXPECT_TRUE(Property(CSettingsTree::EFFECT_LOD_BUTTON)->GetBool());
}

// Adds real files to the tree's setup: a model file and three layer images, two of them on the
// second material. The tests store the file times as a base and then change files to see what is
// reported.
class SettingsTreeFileTimesTest : public SettingsTreeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        for (const char* pName : {"oak.vpm", "bark.png", "leaf.png", "leaf_normal.png"})
        {
            const std::string strPath = Path(pName);
            // The stream is a temporary, so it is closed at the end of this statement. That
            // matters for the next step: a write still waiting in the stream would otherwise
            // replace the time set there.
            std::ofstream(strPath) << pName;
            // Well in the past, so that touching a file makes it newer.
            std::filesystem::last_write_time(strPath, std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::hours(1));
        }
        Property(CSettingsTree::FILENAME)->SetString(Path("oak.vpm"));
        // Lets the update for the new file name finish before the model is put in by hand. The
        // file holds only its own name as text, so the LODs and materials must come from
        // GiveModel.
        m_tree.BringUpToDate();
        GiveModel(m_tree, 2, {1, 2});
        std::vector<SCompilerMaterial>& materials = m_tree.GetRecord().m_vMaterials;
        materials[0].m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = Path("bark.png");
        materials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = Path("leaf.png");
        materials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL] = Path("leaf_normal.png");
    }

    std::string Path(const char* pName) const { return m_folder.filePath(pName).toStdString(); }

    void Touch(const char* pName) const
    {
        std::filesystem::last_write_time(Path(pName), std::filesystem::file_time_type::clock::now());
    }

    QTemporaryDir m_folder;
};

TEST_F(SettingsTreeFileTimesTest, ATouchedLayerFileOfTheSecondMaterialIsReported)
{
    m_tree.StoreFileTimes();
    EXPECT_FALSE(m_tree.IsExternallyModified());
    // The second layer of the second material is the last file in the list, so the check must go
    // through all materials and layers to find it.
    Touch("leaf_normal.png");
    EXPECT_TRUE(m_tree.IsExternallyModified());

    // Storing the times again (the user declined to reload) forgets the change.
    m_tree.StoreFileTimes();
    EXPECT_FALSE(m_tree.IsExternallyModified());
    // The model file itself is watched as well as the layer images.
    Touch("oak.vpm");
    EXPECT_TRUE(m_tree.IsExternallyModified());
}

TEST_F(SettingsTreeFileTimesTest, ATreeWithoutLodsIsNeverReported)
{
    m_tree.StoreFileTimes();
    // The LODs are removed only after the times were stored, so stored times exist and two files
    // are newer. The missing LODs alone suppress the report.
    m_tree.GetRecord().m_vLods.clear();
    Touch("oak.vpm");
    Touch("bark.png");
    EXPECT_FALSE(m_tree.IsExternallyModified());
}

TEST_F(SettingsTreeFileTimesTest, LayerFilesWithoutAStoredTimeAreNotJudged)
{
    m_tree.StoreFileTimes();
    // A layer name appears after the times were stored: three times, four
    // names. The walk ends with the stored times.
    std::ofstream(Path("detail.png")) << "new";
    // The new file was written just now, so comparing it with any time stored from the hour-old
    // files would report it. The check below thus proves that it is paired with none of them.
    m_tree.GetRecord().m_vMaterials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL] = Path("detail.png");
    EXPECT_FALSE(m_tree.IsExternallyModified());
    Touch("bark.png");
    EXPECT_TRUE(m_tree.IsExternallyModified()) << "the stored files are still compared";

    // Fewer names than times.
    m_tree.StoreFileTimes();
    m_tree.GetRecord().m_vMaterials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL].clear();
    // Now four layer times face two names. The names that remain must still meet their own times,
    // and the times left over are passed by.
    m_tree.GetRecord().m_vMaterials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL].clear();
    EXPECT_FALSE(m_tree.IsExternallyModified());
}

TEST_F(SettingsTreeFileTimesTest, AVanishedFileIsNotNewerButOneThatAppearsIs)
{
    // The file is removed before the times are stored, so the base records it as missing. When it
    // is created again, its time counts as newer than that.
    std::filesystem::remove(Path("leaf.png"));
    m_tree.StoreFileTimes();
    EXPECT_FALSE(m_tree.IsExternallyModified());
    std::ofstream(Path("leaf.png")) << "again";
    EXPECT_TRUE(m_tree.IsExternallyModified());

    m_tree.StoreFileTimes();
    // The opposite order: the file has a stored time and then disappears. A missing file is never
    // newer, so nothing is reported.
    std::filesystem::remove(Path("leaf_normal.png"));
    EXPECT_FALSE(m_tree.IsExternallyModified());
}

} // namespace
