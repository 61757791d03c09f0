/*
 * Checks how an atlas texture works out its size, its place on a page and its settings, for
 * material textures and for billboard images. The size and placement tests walk tables: Configure
 * applies a layout to a new texture, and the result is compared with pixel or page-relative
 * numbers. The edit tests clear the shared atlas's dirty flags and the host's records after
 * set-up, so what shows up later comes from the edit under test. Pending edits are settled when a
 * property is read, which is why some reads discard their result. The billboard fixture adds a
 * tree through which three images pass values and selection to one another.
 */
#include "SettingsTestHelpers.h"
#include "../app/RecordingCompilerHost.h"

#include "ZelTextureDef.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using Texture = CSettingsAtlasTexture;

// A tree whose billboard images a test can hand over, as the billboard code does.
class BillboardTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
};

// Gives the layer a loaded image of that size, as far as sizes go: a made-up
// GL name in the texture cache, so no GL context is needed.
void GiveLayer(Texture& texture, Texture::ELayer eLayer, uint16_t uiWidth, uint16_t uiHeight)
{
    // Counts up across calls, so two layers never share a GL name or the cache key built from it.
    static uint32_t s_uiName = 0x7a000000u;
    ZelTextureDef def;
    def.uiName = ++s_uiName;
    def.uiWidth = uiWidth;
    def.uiHeight = uiHeight;
    texture.GetLayerTexture(eLayer).HoldNew(("layer/" + std::to_string(def.uiName)).c_str(), def);
}

// The sizes and placement of one texture; layer 0 x 0 means none loaded.
struct Layout
{
    bool m_bBillboard;
    uint16_t m_uiLayerWidth;
    uint16_t m_uiLayerHeight;
    double m_dUniform;
    double m_dScaleX;
    double m_dInnerScale;
    int m_nMargin;
    // Turned by a quarter, so width and height swap on the page.
    bool m_bRotated;
    // Material layouts leave this at its default, because their size comes from the loaded layer.
    ZelVector2 m_placedSize;
};

// Gives a test one atlas and the recording hosts around it. gtest builds a new fixture for each
// test, so dirty flags and records do not carry over between tests.
class AtlasTextureTest : public ::testing::Test
{
protected:
    AtlasTextureTest()
    {
        // The two pages differ in width and in height, so a rectangle divided by the wrong page
        // size gives a different number and fails the comparison.
        m_atlas.SetTexturePageSize(ZelVector2(256.0f, 256.0f));
        m_atlas.SetBillboardPageSize(ZelVector2(512.0f, 128.0f));
    }

    ZelProperty* Property(Texture& texture, Texture::EProperty eNumber) const
    {
        return texture.GetPropertyByNumber(eNumber);
    }

    // A texture of the atlas placed at (10, 20) as the layout says.
    void Configure(Texture& texture, const Layout& layout)
    {
        texture.SetAtlas(&m_atlas);
        texture.SetBillboard(layout.m_bBillboard);
        // A width of 0 loads no layer at all, which is how the tables describe a texture without
        // an image.
        if (layout.m_uiLayerWidth != 0)
            GiveLayer(texture, Texture::LAYER_DIFFUSE, layout.m_uiLayerWidth, layout.m_uiLayerHeight);
        Property(texture, Texture::SCALE_UNIFORM)->SetFloat(layout.m_dUniform);
        Property(texture, Texture::SCALE_X)->SetFloat(layout.m_dScaleX);
        Property(texture, Texture::INNER_SCALE)->SetFloat(layout.m_dInnerScale);
        Property(texture, Texture::OUTER_MARGIN)->SetInt(layout.m_nMargin);
        texture.SetPosition(ZelVector2(10.0f, 20.0f));
        texture.SetRotated(layout.m_bRotated);
        texture.SetPlacedSize(layout.m_placedSize);
    }

    // Forgets the flags and requests of earlier edits.
    void ForgetEarlierChanges(Texture& texture)
    {
        (void)Property(texture, Texture::SCALE_X)->GetFloat();
        // The read above must come first: it settles pending edits, which could otherwise set the
        // flags again after they were cleared here.
        m_atlas.SetTexturesDirty(false);
        m_atlas.SetBillboardsDirty(false);
        m_host.App().ClearRecords();
    }

    // Members are destroyed in reverse order, so the hosts declared here outlive the atlas.
    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    CSettingsAtlas m_atlas;
};

// A material texture with a 200 x 100 diffuse image at half size and a
// margin of 1, and a billboard image packed at 100 x 50 with a margin of 3.
const Layout kMaterial = {false, 200, 100, 0.5, 1.0, 1.0, 1, false, ZelVector2()};
const Layout kBillboard = {true, 0, 0, 1.0, 1.0, 1.0, 3, false, ZelVector2(100.0f, 50.0f)};

// Takes the layout by value, so the shared constants stay as they are and a table row can vary the
// turn and inner scale alone.
Layout With(Layout layout, bool bRotated, double dInnerScale)
{
    layout.m_bRotated = bRotated;
    layout.m_dInnerScale = dInnerScale;
    return layout;
}

// A material is its layer size times the uniform and per-axis scales, plus the margin on both
// sides: 200 x 0.5 + 2 x 1 = 102 and 100 x 0.5 + 2 = 52. A billboard ignores those scales and uses
// its scaled size, 40 + 2 x 3 = 46, unless its tree is locked; then the placed size counts, 100 +
// 6 = 106. With nothing loaded, just the margins remain.
TEST_F(AtlasTextureTest, PackedSizesScaleTheImageAndAddTwiceTheMargin)
{
    const struct Case
    {
        const char* m_pWhat;
        Layout m_layout;
        ZelVector2 m_scaledSize; // billboard images
        // The search scale handed to GetPackedSize. At 2.0 the billboard row still expects 40 x 20
        // plus margins, so the scaled size is not multiplied again.
        float m_fScale;
        bool m_bLocked;
        ZelVector2 m_expected;
    } kCases[] = {
        {"200 x 100 at half size, margin 1", kMaterial, ZelVector2(), 1.0f, false, ZelVector2(102, 52)},
        {"256 x 128, X 0.5, margin 2", {false, 256, 128, 1.0, 0.5, 1.0, 2, false, ZelVector2()}, ZelVector2(), 1.0f,
         false, ZelVector2(132, 132)},
        {"nothing loaded, margin 3", {false, 0, 0, 1.0, 1.0, 1.0, 3, false, ZelVector2()}, ZelVector2(), 1.0f, false,
         ZelVector2(6, 6)},
        {"billboard at search scale 2", {true, 0, 0, 0.5, 1.0, 1.0, 3, false, ZelVector2(100, 50)},
         ZelVector2(40, 20), 2.0f, false, ZelVector2(46, 26)},
        {"billboard of a locked tree", {true, 0, 0, 0.5, 1.0, 1.0, 3, false, ZelVector2(100, 50)}, ZelVector2(40, 20),
         2.0f, true, ZelVector2(106, 56)},
        {"billboard rounded to whole pixels", {true, 0, 0, 1.0, 1.0, 1.0, 0, false, ZelVector2()},
         ZelVector2(10.3f, 4.6f), 1.0f, false, ZelVector2(10, 5)},
    };
    for (const Case& c : kCases)
    {
        CSettingsTree tree;
        Texture texture;
        Configure(texture, c.m_layout);
        // The locked set holds tree pointers, so the texture must know its tree to be found there.
        // The tree is declared before the texture and therefore outlives it.
        texture.SetTree(&tree);
        texture.SetScaledSize(c.m_scaledSize);
        Texture::TreeSet locked;
        if (c.m_bLocked)
            locked.insert(&tree);
        const ZelVector2 packed = texture.GetPackedSize(c.m_fScale, locked);
        EXPECT_EQ(packed.x, c.m_expected.x) << c.m_pWhat;
        EXPECT_EQ(packed.y, c.m_expected.y) << c.m_pWhat;
    }

    // The first layer that did load gives the size.
    Texture normalOnly;
    GiveLayer(normalOnly, Texture::LAYER_NORMAL, 64, 32);
    // The diffuse layer is empty here, so the normal map decides. Default scales and margin add
    // nothing, and the result is exactly 64 x 32.
    const ZelVector2 packed = normalOnly.GetPackedSize(1.0f, Texture::TreeSet());
    EXPECT_EQ(packed.x, 64.0f);
    EXPECT_EQ(packed.y, 32.0f);
}

TEST_F(AtlasTextureTest, PlacedAndImageRectanglesAreNormalisedToTheirPage)
{
    const struct Case
    {
        const char* m_pWhat;
        Layout m_layout;
        bool m_bBillboardPage;
        // Top is the larger y: the unturned material has 20 + 52 = 72 as top and its position, 20,
        // as bottom.
        std::array<float, 4> m_placed; // left, top, right, bottom
        // Divided by the 256 x 256 texture page in the billboard rows too. Without a loaded layer
        // the image counts as one pixel times the uniform scale, hence 0.5 in the material row and
        // 1 in the billboard rows.
        SAtlasRect m_image;
    } kCases[] = {
        {"material", kMaterial, false, {10 / 256.0f, 72 / 256.0f, 112 / 256.0f, 20 / 256.0f},
         {11 / 256.0f, 21 / 256.0f, 100 / 256.0f, 50 / 256.0f, false}},
        {"material turned", With(kMaterial, true, 1.0), false, {10 / 256.0f, 122 / 256.0f, 62 / 256.0f, 20 / 256.0f},
         {11 / 256.0f, 21 / 256.0f, 50 / 256.0f, 100 / 256.0f, true}},
        {"material, inner scale 0.5", With(kMaterial, false, 0.5), false,
         {10 / 256.0f, 72 / 256.0f, 112 / 256.0f, 20 / 256.0f},
         {36 / 256.0f, 33.5f / 256.0f, 50 / 256.0f, 25 / 256.0f, false}},
        {"material turned, inner scale 0.5", With(kMaterial, true, 0.5), false,
         {10 / 256.0f, 122 / 256.0f, 62 / 256.0f, 20 / 256.0f},
         {23.5f / 256.0f, 46 / 256.0f, 25 / 256.0f, 50 / 256.0f, true}},
        {"material without a layer", {false, 0, 0, 0.5, 1.0, 1.0, 1, false, ZelVector2()}, false,
         {10 / 256.0f, 20 / 256.0f, 10 / 256.0f, 20 / 256.0f},
         {11 / 256.0f, 21 / 256.0f, 0.5f / 256.0f, 0.5f / 256.0f, false}},
        {"billboard on its page", kBillboard, true, {10 / 512.0f, 70 / 128.0f, 110 / 512.0f, 20 / 128.0f},
         {13 / 256.0f, 23 / 256.0f, 1 / 256.0f, 1 / 256.0f, false}},
        {"billboard turned", With(kBillboard, true, 1.0), true, {10 / 512.0f, 120 / 128.0f, 60 / 512.0f, 20 / 128.0f},
         {13 / 256.0f, 23 / 256.0f, 1 / 256.0f, 1 / 256.0f, true}},
    };
    for (const Case& c : kCases)
    {
        Texture texture;
        Configure(texture, c.m_layout);
        const std::array<float, 4> placed = texture.GetPlacedRect(c.m_bBillboardPage);
        // The expected values are quotients, so they are compared with gtest's float tolerance and
        // not bit for bit.
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_FLOAT_EQ(placed[i], c.m_placed[i]) << c.m_pWhat << " placed " << i;
        const SAtlasRect image = texture.GetImageRect();
        EXPECT_FLOAT_EQ(image.x, c.m_image.x) << c.m_pWhat;
        EXPECT_FLOAT_EQ(image.y, c.m_image.y) << c.m_pWhat;
        EXPECT_FLOAT_EQ(image.width, c.m_image.width) << c.m_pWhat;
        EXPECT_FLOAT_EQ(image.height, c.m_image.height) << c.m_pWhat;
        EXPECT_EQ(image.rotated, c.m_image.rotated) << c.m_pWhat;
    }

    Texture unplaced;
    // The texture has an image but no atlas, so there is no page size to divide by, and the
    // rectangle must come back as zeros.
    GiveLayer(unplaced, Texture::LAYER_DIFFUSE, 8, 8);
    EXPECT_EQ(unplaced.GetPlacedRect(false), (std::array<float, 4>{{0, 0, 0, 0}})) << "no atlas, no page";
}

// A billboard's placed size already contains its margins, so its image runs from 10 + 3 = 13 to 10
// + 100 - 3 = 107. Halves round up: inner scale 0.5 puts the material's upper edge at 33.5, which
// becomes 34, and its lower edge at 58.5, which becomes 59. If the margins exceed the size, as
// with 4 - 6, the extent stops at zero and all four corners meet at (13, 23).
TEST_F(AtlasTextureTest, PixelCornersAreWholePixelsOfTheImageInsideItsMargin)
{
    using Corners = std::array<ZelVector2, 4>;
    const struct Case
    {
        const char* m_pWhat;
        Layout m_layout;
        bool m_bInnerScale;
        // The order follows the image, not the page. Unturned, the first corner has the smallest x
        // and y; turned, it has the largest x and smallest y, as in (57, 23), and the others
        // follow round the rectangle.
        Corners m_expected;
    } kCases[] = {
        {"billboard", kBillboard, true, {{{13, 23}, {107, 23}, {107, 67}, {13, 67}}}},
        {"billboard turned", With(kBillboard, true, 1.0), true, {{{57, 23}, {57, 117}, {13, 117}, {13, 23}}}},
        {"material", kMaterial, true, {{{11, 21}, {111, 21}, {111, 71}, {11, 71}}}},
        {"material, inner scale 0.5", With(kMaterial, false, 0.5), true, {{{36, 34}, {86, 34}, {86, 59}, {36, 59}}}},
        {"material turned, inner scale 0.5", With(kMaterial, true, 0.5), true,
         {{{49, 46}, {49, 96}, {24, 96}, {24, 46}}}},
        {"material, inner scale not asked for", With(kMaterial, false, 0.5), false,
         {{{11, 21}, {111, 21}, {111, 71}, {11, 71}}}},
        {"billboard smaller than its margins", {true, 0, 0, 1.0, 1.0, 1.0, 3, false, ZelVector2(4, 4)}, true,
         {{{13, 23}, {13, 23}, {13, 23}, {13, 23}}}},
    };
    for (const Case& c : kCases)
    {
        Texture texture;
        Configure(texture, c.m_layout);
        const Corners corners = texture.GetPixelCorners(c.m_bInnerScale);
        for (size_t i = 0; i < corners.size(); ++i)
        {
            EXPECT_EQ(corners[i].x, c.m_expected[i].x) << c.m_pWhat << " corner " << i;
            EXPECT_EQ(corners[i].y, c.m_expected[i].y) << c.m_pWhat << " corner " << i;
        }
    }
}

// One class serves both kinds, and SetBillboard decides which properties are listed and written.
// The scales, colour values and texture maps belong to materials, while the billboard values
// appear just for billboard images.
TEST_F(AtlasTextureTest, AMaterialTextureAndABillboardImageListAndSaveDifferentProperties)
{
    Texture material;
    EXPECT_STREQ(material.GetTypeName(), "AtlasTexture");
    EXPECT_EQ(material.GetElementName(), "Atlas_Texture");
    EXPECT_FALSE(material.NeedsUpdate()) << "a new texture starts up to date";
    EXPECT_TRUE(material.IsActionProperty(Property(material, Texture::SCALE_RESET)));
    EXPECT_TRUE(material.IsActionProperty(Property(material, Texture::GO_TO_TREE)));
    EXPECT_FALSE(material.IsActionProperty(Property(material, Texture::INNER_SCALE)));
    EXPECT_FALSE(material.HasRandomizeButton(Property(material, Texture::OUTER_MARGIN)));
    // Compares whole lists, so the order of the names matters as well. The two action properties,
    // reset and go to tree, are not written.
    EXPECT_EQ(WrittenNames(material),
              (std::vector<std::string>{"Size:Scale:X", "Size:Scale:Y", "Size:Scale:Uniform", "Size:Inner scale",
                                        "Size:Outer margin (pixels)", "Diffuse Scalars:Saturation",
                                        "Diffuse Scalars:Contrast", "Diffuse Scalars:Brightness",
                                        "Diffuse Scalars:Alpha", "Normal Map:Invert green", "Texture Maps:Diffuse",
                                        "Texture Maps:Normal", "Texture Maps:Specular/Transmission"}));
    EXPECT_FALSE(material.IsPropertyEnabled(Property(material, Texture::GO_TO_TREE)));
    // Asks the property itself, whereas the line before asks the texture, whose answer can depend
    // on its kind.
    EXPECT_FALSE(Property(material, Texture::TEXTURE_MAP_DIFFUSE)->IsEnabled()) << "not editable";

    Texture billboard;
    billboard.SetBillboard(true);
    EXPECT_EQ(WrittenNames(billboard),
              (std::vector<std::string>{"Size:Inner scale", "Size:Outer margin (pixels)", "Billboards:Size scalar",
                                        "Billboards:Ambient contribution"}));
    EXPECT_TRUE(billboard.IsPropertyEnabled(Property(billboard, Texture::GO_TO_TREE)));
    EXPECT_FALSE(billboard.IsPropertyEnabled(Property(billboard, Texture::SCALE_X)));
}

// Setting the reset property works like pressing a button: all three scales return to 1.0, and
// just the page that holds this kind of texture becomes dirty.
TEST_F(AtlasTextureTest, ResetPutsTheScalesBackAndMarksThePage)
{
    for (bool bBillboard : {false, true})
    {
        Texture texture;
        texture.SetAtlas(&m_atlas);
        texture.SetBillboard(bBillboard);
        Property(texture, Texture::SCALE_X)->SetFloat(0.5);
        Property(texture, Texture::SCALE_Y)->SetFloat(0.3);
        Property(texture, Texture::SCALE_UNIFORM)->SetFloat(0.2);
        // Has to follow the three scale edits, since they could mark the page themselves and hide
        // a reset that fails to.
        ForgetEarlierChanges(texture);

        Property(texture, Texture::SCALE_RESET)->SetBool(true);
        for (Texture::EProperty eScale : {Texture::SCALE_X, Texture::SCALE_Y, Texture::SCALE_UNIFORM})
            EXPECT_EQ(Property(texture, eScale)->GetFloat(), 1.0) << bBillboard;
        EXPECT_EQ(m_atlas.AreTexturesDirty(), !bBillboard);
        EXPECT_EQ(m_atlas.AreBillboardsDirty(), bBillboard);
        EXPECT_GT(m_host.App().ViewUpdateRequests(), 0);
    }

    // Values that do not change the room taken leave the pages alone.
    Texture texture;
    texture.SetAtlas(&m_atlas);
    // The last pass of the loop left the billboard page dirty on the shared atlas, so the flags
    // must be cleared before checking that they stay clear.
    ForgetEarlierChanges(texture);
    Property(texture, Texture::DIFFUSE_CONTRAST)->SetFloat(1.5);
    Property(texture, Texture::INNER_SCALE)->SetFloat(0.5);
    (void)Property(texture, Texture::SCALE_X)->GetFloat();
    // The read above settles both edits first. Without it the flags might be clear merely because
    // nothing had been processed yet.
    EXPECT_FALSE(m_atlas.AreTexturesDirty());
    EXPECT_FALSE(m_atlas.AreBillboardsDirty());
}

class BillboardImagesTest : public AtlasTextureTest
{
protected:
    // Two vertical images and the horizontal one of a tree whose billboard
    // values are not the images' defaults.
    BillboardImagesTest()
    {
        m_tree.SetOwningAtlas(&m_atlas);
        m_tree.GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->SetFloat(2.5);
        m_tree.GetPropertyByNumber(CSettingsTree::BILLBOARD_AMBIENT)->SetFloat(0.25);
        m_tree.GetPropertyByNumber(CSettingsTree::BILLBOARD_OUTER_MARGIN)->SetInt(4);
        (void)TreeValue(CSettingsTree::BILLBOARD_SIZE_SCALAR);
        // The tree's own edits have been settled by the read above, before an image joins. Indexes
        // 0 and 1 become vertical images and 2 the horizontal one.
        for (int i = 0; i < 3; ++i)
        {
            // Adoption hands the image to the tree, which deletes it, so the test keeps a plain
            // pointer and must not free it.
            Texture* pImage = new Texture;
            pImage->SetBillboard(true);
            pImage->SetAtlas(&m_atlas);
            if (i < 2)
                m_tree.AdoptBillboardImage(pImage);
            else
                m_tree.AdoptHorizontalBillboardImage(pImage);
            // Comes after adoption because the image takes the values from its tree. Otherwise its
            // own defaults could flow back and replace 2.5, 0.25 and 4.
            pImage->SyncBillboardSettings();
            m_vImages.push_back(pImage);
        }
    }

    // Also serves the integer margin, which is read as a floating-point number, so 4 comes back as
    // 4.0.
    double TreeValue(CSettingsTree::EProperty eNumber) const
    {
        return m_tree.GetPropertyByNumber(eNumber)->GetFloat();
    }

    // A member of the derived fixture, so the tree and its images are destroyed before the base's
    // atlas they point to.
    BillboardTree m_tree;
    std::vector<Texture*> m_vImages; // owned by the tree
};

TEST_F(BillboardImagesTest, NewImagesTakeTheTreesValuesWithoutChangingThem)
{
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_SIZE_SCALAR), 2.5);
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_AMBIENT), 0.25);
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_OUTER_MARGIN), 4.0);
    for (Texture* pImage : m_vImages)
    {
        EXPECT_EQ(Property(*pImage, Texture::BILLBOARD_SIZE_SCALAR)->GetFloat(), 2.5);
        EXPECT_EQ(Property(*pImage, Texture::BILLBOARD_AMBIENT)->GetFloat(), 0.25);
        EXPECT_EQ(Property(*pImage, Texture::OUTER_MARGIN)->GetInt(), 4);
    }
}

// An edit on one image goes up to the tree and from there to the other images, whether it starts
// at a vertical image or at the horizontal one.
TEST_F(BillboardImagesTest, AnImagesValuesFlowBackToTheTreeAndOnToItsSiblings)
{
    ForgetEarlierChanges(*m_vImages[0]);
    Property(*m_vImages[0], Texture::OUTER_MARGIN)->SetInt(7);
    (void)Property(*m_vImages[0], Texture::OUTER_MARGIN)->GetInt();
    EXPECT_TRUE(m_atlas.AreBillboardsDirty()) << "the margin changes the billboard page";
    EXPECT_FALSE(m_atlas.AreTexturesDirty());
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_OUTER_MARGIN), 7.0);
    for (Texture* pImage : m_vImages)
        EXPECT_EQ(Property(*pImage, Texture::OUTER_MARGIN)->GetInt(), 7);

    Property(*m_vImages[2], Texture::BILLBOARD_SIZE_SCALAR)->SetFloat(3.0);
    Property(*m_vImages[2], Texture::BILLBOARD_AMBIENT)->SetFloat(0.5);
    (void)Property(*m_vImages[2], Texture::OUTER_MARGIN)->GetInt();
    // One read settled both edits above, although it asked for a third property, the margin.
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_SIZE_SCALAR), 3.0);
    EXPECT_EQ(TreeValue(CSettingsTree::BILLBOARD_AMBIENT), 0.5);
    EXPECT_EQ(Property(*m_vImages[0], Texture::BILLBOARD_SIZE_SCALAR)->GetFloat(), 3.0);
    EXPECT_EQ(Property(*m_vImages[1], Texture::BILLBOARD_AMBIENT)->GetFloat(), 0.5);
}

// Selection is shared among the images in both directions, so clearing it on image 2 also clears
// image 1, where it was set. The tree itself stays unselected.
TEST_F(BillboardImagesTest, SelectingOneImageSelectsEveryImageOfItsTree)
{
    m_vImages[1]->SetSelected(true);
    for (Texture* pImage : m_vImages)
        EXPECT_TRUE(pImage->IsSelected());
    EXPECT_FALSE(m_tree.IsSelected());
    m_vImages[2]->SetSelected(false);
    for (Texture* pImage : m_vImages)
        EXPECT_FALSE(pImage->IsSelected());

    // A material texture keeps its selection to itself.
    Texture material;
    // Points at the tree without being adopted, so the tree does not own this local object.
    material.SetTree(&m_tree);
    material.SetSelected(true);
    EXPECT_FALSE(m_vImages[0]->IsSelected());
}

TEST_F(BillboardImagesTest, GoToTreeSelectsTheOwningTree)
{
    // Clears the requests made during set-up, so that the count of exactly 1 below belongs to this
    // one action.
    ForgetEarlierChanges(*m_vImages[0]);
    Property(*m_vImages[0], Texture::GO_TO_TREE)->SetBool(true);
    EXPECT_TRUE(m_tree.IsSelected());
    EXPECT_EQ(m_host.App().RecomputeRequests(), 1);
}

// A destroyed texture queues its layer names with the compiler host. The inner block ends both
// lifetimes before the check, and locals are destroyed in reverse order, so 12 is queued before
// 11.
TEST_F(AtlasTextureTest, RenderedBillboardLayersAreQueuedForDeletion)
{
    {
        Texture texture;
        texture.SetBillboardLayerTexture(0, 11);
        Texture other;
        other.SetBillboardLayerTexture(1, 12);
    }
    EXPECT_EQ(m_compilerHost.m_vQueuedDeletions, (std::vector<uint32_t>{12, 11}));
}

} // namespace
