/*
 * Runs CompileAtlas on a small atlas whose trees are filled by hand and checks the texture map,
 * page sizes, placements and render requests it leaves behind. AddTree turns material specs into
 * tree records, Compile hands them over together with a recording context and a recording host,
 * and KeyOf, Textures and BillboardImages look up the results. Layer sizes come from made-up
 * textures in the texture cache, so these have to be registered before a tree is compiled. What a
 * compile redoes depends on dirty flags kept between compiles, so the tests set these flags or
 * edit properties before they compile again.
 */
#include "AtlasPackTestItems.h"
#include "XmlTestHelpers.h"
#include "../app/RecordingCompilerHost.h"
#include "../settings/SettingsTestHelpers.h"

#include "ZelBase.h"
#include "ZelTextureDef.h"
#include "atlas/CompileAtlas.h"
#include "compile_state/CCompileState.h"
#include "atlas/CAtlasGlContext.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Atlas = CSettingsAtlas;

// The layer files the tests' materials name, loaded as far as sizes go: a
// made-up GL name of that size in the texture cache, so the atlas textures
// load them without a GL context.
const std::map<std::string, std::pair<uint16_t, uint16_t>> kLayerFiles = {
    {"/atlas-compile/bark.png", {64, 128}},   {"/atlas-compile/bark_n.png", {64, 128}},
    {"/atlas-compile/bark_s.png", {64, 128}}, {"/atlas-compile/leaf.png", {96, 96}},
    {"/atlas-compile/leaf_n.png", {96, 96}},  {"/atlas-compile/frond.png", {40, 200}},
};

void RegisterLayerFiles()
{
    // Held for the whole run and never destroyed: the texture cache, made
    // later, goes first at exit.
    static std::vector<ZelTexture>* s_pHeld = nullptr;
    // The fixture's constructor calls this for each test, but the names are registered once per
    // run.
    if (s_pHeld != nullptr)
        return;
    s_pHeld = new std::vector<ZelTexture>();
    // Room for all six files up front, so no texture already held is moved or copied while the
    // list grows.
    s_pHeld->reserve(kLayerFiles.size());
    // A different range from the names GiveLayerSize hands out, which start at 0x7b000000, so the
    // two helpers do not give two images the same name.
    uint32_t uiName = 0x7c000000u;
    for (const auto& file : kLayerFiles)
    {
        ZelTextureDef def;
        def.uiName = ++uiName;
        def.uiWidth = file.second.first;
        def.uiHeight = file.second.second;
        def.bHasAlpha = true;
        s_pHeld->emplace_back();
        s_pHeld->back().HoldNew(file.first.c_str(), def);
    }
}

// The atlas compile's context: counts what the compile asks of it.
class RecordingAtlasContext : public CAtlasGlContext
{
public:
    struct Render
    {
        CSettingsTree* m_pTree;
        // False for a preview, which the compile asks for when images are new or out of date; true
        // for the final images of Compile(true).
        bool m_bFinal;
    };

    void MakeCurrent() override { ++m_nMakeCurrent; }
    // Only notes the request. No silhouette comes out of it, which is why the cutout test fills
    // its mask by hand.
    void RenderBillboards(CSettingsTree& tree, bool bFinal) override { m_vRenders.push_back({&tree, bFinal}); }

    // Adds up over a test; comparing it before and after a compile shows whether that compile
    // needed GL.
    int m_nMakeCurrent = 0;
    std::vector<Render> m_vRenders;
};

// Records which held objects were told they are deleted.
class DeletionWitness : public ZelBase
{
public:
    void OnHeldObjectDeleted(ZelBase* pObject) override { m_told.insert(pObject); }
    // Addresses to compare, not to follow, since the objects are being deleted.
    std::set<ZelBase*> m_told;
};

// A material of a test tree: its three layer files and flags.
struct SMaterialSpec
{
    const char* m_pDiffuse;
    const char* m_pNormal;
    const char* m_pSpecular;
    bool m_bUsed = true;
    bool m_bAtlas = true;
    // Goes into both the specular and the transmission flag of the material's color set. When
    // false, the third part of the key is the disabled name, whatever file m_pSpecular gives.
    bool m_bSpecularOrTransmission = true;
};

// The flags keep their defaults, so each of these three adds a texture. A test that needs another
// flag changes a copy.
const SMaterialSpec kBark{"/atlas-compile/bark.png", "/atlas-compile/bark_n.png", "/atlas-compile/bark_s.png"};
const SMaterialSpec kLeaf{"/atlas-compile/leaf.png", "/atlas-compile/leaf_n.png", ""};
const SMaterialSpec kFrond{"/atlas-compile/frond.png", "", ""};

// The key under which the compile is expected to file the material's texture. For example, the
// leaf with bark_s.png as its third file and m_bSpecularOrTransmission false gives leaf.png,
// leaf_n.png and <DISABLED>, so the unused file does not split off a texture of its own.
AtlasTextureKey KeyOf(const SMaterialSpec& material)
{
    return {{material.m_pDiffuse, material.m_pNormal,
             material.m_bSpecularOrTransmission ? material.m_pSpecular : kDisabledLayerName}};
}

class AtlasCompileTest : public ::testing::Test
{
protected:
    AtlasCompileTest()
    {
        // Has to come before a test adds trees, since the atlas textures take their layer sizes
        // from these cache entries.
        RegisterLayerFiles();
        // The atlas's first update runs before the tests edit it.
        (void)Property(Atlas::MERGE_ATLASES)->GetBool();
    }

    ZelProperty* Property(Atlas::EProperty eNumber) const { return m_atlas.GetPropertyByNumber(eNumber); }

    // A loaded tree of the atlas with these materials; with billboards, its
    // last LOD has geometry of radius 2 and height 10 and billboards start
    // at distance 100.
    CSettingsTree* AddTree(const std::vector<SMaterialSpec>& materials, bool bBillboards)
    {
        // Handed to the atlas as a raw pointer and not deleted here. A test may use it until
        // DeleteTrees or the end of the fixture.
        CSettingsTree* pTree = new CSettingsTree();
        // The count is taken before the tree joins the atlas, so the first one is Tree 1.
        pTree->SetName(("Tree " + std::to_string(m_atlas.GetTrees().size() + 1)).c_str());
        m_atlas.AppendTree(pTree);
        // The new tree's first update (its model load finds no file) runs
        // before the record is filled by hand.
        pTree->UpdateProperties();
        SCompilerTreeRecord& record = pTree->GetRecord();
        record.m_bLodEnabled = bBillboards;
        record.m_fBillboardStart = 100.0f;
        // A single LOD is also the last one, the one the billboards are made from.
        record.m_vLods.resize(1);
        SCompilerLod& lod = record.m_vLods.back();
        lod.m_bHasGeometry = bBillboards;
        lod.m_fRadius = 2.0f;
        lod.m_vBoundsMin = ZelVector3(-2.0f, -2.0f, 0.0f);
        lod.m_vBoundsMax = ZelVector3(2.0f, 2.0f, 10.0f);
        for (const SMaterialSpec& spec : materials)
        {
            // Each material gets a color set of its own, so switching specular and transmission
            // off for one leaves the others alone. The index set below is that of the set just
            // added: the third material gets 2.
            record.m_vColorSets.emplace_back();
            record.m_vColorSets.back().m_bUseSpecular = spec.m_bSpecularOrTransmission;
            record.m_vColorSets.back().m_bUseTransmission = spec.m_bSpecularOrTransmission;
            SCompilerMaterial material;
            material.m_nColorSetIndex = static_cast<int32_t>(record.m_vColorSets.size() - 1);
            material.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = spec.m_pDiffuse;
            material.m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL] = spec.m_pNormal;
            material.m_astrLayerFiles[SCompilerMaterial::LAYER_SPECULAR] = spec.m_pSpecular;
            material.SetFlag(SCompilerMaterial::kFlagUsed, spec.m_bUsed);
            material.SetFlag(SCompilerMaterial::kFlagAtlas, spec.m_bAtlas);
            record.m_vMaterials.push_back(material);
        }
        return pTree;
    }

    // Goes through the trees in atlas order and takes the horizontal image, if there is one,
    // before the others. The steady order lets two layouts be compared entry by entry.
    std::vector<CSettingsAtlasTexture*> BillboardImages() const
    {
        std::vector<CSettingsAtlasTexture*> images;
        for (const CSettingsTree* pTree : m_atlas.GetTrees())
        {
            if (pTree->GetHorizontalBillboardImage() != nullptr)
                images.push_back(pTree->GetHorizontalBillboardImage());
            images.insert(images.end(), pTree->GetBillboardImages().begin(), pTree->GetBillboardImages().end());
        }
        return images;
    }

    // In the order of the map's keys, not of the trees, so the same set of textures comes out in
    // the same order after another compile.
    std::vector<CSettingsAtlasTexture*> Textures() const
    {
        std::vector<CSettingsAtlasTexture*> textures;
        for (const auto& entry : m_atlas.GetTextureMap())
            textures.push_back(entry.second);
        return textures;
    }

    // The state, the context and the host live as long as the fixture, so their counts run on from
    // one compile to the next unless a test clears them.
    void Compile(bool bRenderImages) { CompileAtlas(m_atlas, m_context, bRenderImages, m_state, m_compilerHost); }

    // Declared before m_atlas, so it is built earlier and destroyed later than the atlas.
    SettingsFileHost m_host{"/work/settings"};
    RecordingCompilerHost m_compilerHost;
    CCompileState m_state;
    RecordingAtlasContext m_context;
    Atlas m_atlas;
};

} // namespace

TEST_F(AtlasCompileTest, AnAtlasWithoutTreesEndsEmptyWithASmallTexturePage)
{
    Compile(true);
    EXPECT_TRUE(m_atlas.GetTextureMap().empty());
    // With nothing to place, the page stays at the size from which it would otherwise grow.
    EXPECT_EQ(m_atlas.GetTexturePageSize().x, 64.0f);
    EXPECT_EQ(m_atlas.GetTexturePageSize().y, 64.0f);
    // The billboard page takes the chosen size, 1024 x 1024 by default.
    EXPECT_EQ(m_atlas.GetBillboardPageSize().x, 1024.0f);
    EXPECT_EQ(m_atlas.GetBillboardPageSize().y, 1024.0f);
    EXPECT_FALSE(m_atlas.AreTexturesDirty());
    EXPECT_FALSE(m_atlas.AreBillboardsDirty());
    EXPECT_FALSE(m_atlas.DoBillboardsNeedRender());
    EXPECT_EQ(m_compilerHost.m_nZoomTextUpdates, 1);
    EXPECT_GE(m_context.m_nMakeCurrent, 1);
    EXPECT_TRUE(m_context.m_vRenders.empty());
}

TEST_F(AtlasCompileTest, MaterialsWithTheSameLayerFilesShareOneTextureOfEveryTreeUsingIt)
{
    for (bool bTwoTrees : {false, true})
    {
        SCOPED_TRACE(bTwoTrees ? "two trees" : "one tree");
        m_atlas.DeleteTrees();
        // The second round starts with the textures of the first still known to the atlas. A clean
        // atlas gathers nothing, so it has to be marked for the new trees' materials to be
        // collected.
        m_atlas.MarkForRepacking();
        CSettingsTree* pFirst = AddTree({kBark, kLeaf, kBark}, false);
        // With one tree both pointers are the same, and the expected user set of the bark below
        // shrinks to that one tree.
        CSettingsTree* pSecond = bTwoTrees ? AddTree({kFrond, kBark}, false) : pFirst;
        Compile(false);

        const Atlas::TextureMap& map = m_atlas.GetTextureMap();
        // The bark named twice by the first tree counts once: bark and leaf make 2, the second
        // tree's frond makes 3.
        ASSERT_EQ(map.size(), bTwoTrees ? 3u : 2u);
        const auto bark = map.find(KeyOf(kBark));
        ASSERT_NE(bark, map.end());
        EXPECT_EQ(bark->second->GetUsers(), (CSettingsAtlasTexture::TreeSet{pFirst, pSecond}));
        EXPECT_EQ(bark->second->GetAtlas(), &m_atlas);
        EXPECT_EQ(bark->second->GetKey(), KeyOf(kBark));
        EXPECT_EQ(map.find(KeyOf(kLeaf))->second->GetUsers(), (CSettingsAtlasTexture::TreeSet{pFirst}));
        // Packed without overlap on a page grown from 64 x 64.
        EXPECT_TRUE(PlacedWithoutOverlap(Textures(), m_atlas.GetTexturePageSize()));
        // Bark and leaf need 64 x 128 + 96 x 96 = 8192 + 9216 = 17408 texels, more than the 16384
        // of a 128 x 128 page. The frond only adds to that.
        EXPECT_GE(m_atlas.GetTexturePageSize().x * m_atlas.GetTexturePageSize().y, 64.0f * 128.0f + 96.0f * 96.0f);
    }
}

TEST_F(AtlasCompileTest, MaterialsOutOfUseOrOutsideTheAtlasAddNothing)
{
    SMaterialSpec unused = kBark;
    unused.m_bUsed = false;
    SMaterialSpec notAtlas = kFrond;
    notAtlas.m_bAtlas = false;
    // The leaf stands between the two materials left out, which shows that skipping one does not
    // end the gathering.
    AddTree({unused, kLeaf, notAtlas}, false);
    Compile(false);
    ASSERT_EQ(m_atlas.GetTextureMap().size(), 1u);
    EXPECT_EQ(m_atlas.GetTextureMap().begin()->first, KeyOf(kLeaf));
}

// The key read from the file and the material's key differ in their third part. The compile has to
// match them and file the same object under the new key; a fresh texture would lose the scale from
// the settings file.
TEST_F(AtlasCompileTest, AMaterialWithoutSpecularOrTransmissionTakesOverATextureReadWithoutItsThirdLayer)
{
    // A settings file's texture of the leaf without a third layer file.
    ZelMasterXMLInterface xml;
    // The paths carry a leading star here, while the key expected below holds them without it.
    ASSERT_TRUE(LoadXmlText(xml, R"(<Atlas Name="Grove"><Atlas_Textures><Atlas_Texture>
        <Property Name="Size:Scale:X" Value="0.5" />
        <Property Name="Texture Maps:Diffuse" Value="*/atlas-compile/leaf.png" />
        <Property Name="Texture Maps:Normal" Value="*/atlas-compile/leaf_n.png" />
        </Atlas_Texture></Atlas_Textures></Atlas>)"));
    m_atlas.ReadXml(xml);
    ASSERT_EQ(m_atlas.GetTextureMap().size(), 1u);
    CSettingsAtlasTexture* pRead = m_atlas.GetTextureMap().begin()->second;

    // The leaf material names a specular file its lighting does not use.
    SMaterialSpec leaf = kLeaf;
    leaf.m_pSpecular = "/atlas-compile/bark_s.png";
    leaf.m_bSpecularOrTransmission = false;
    AddTree({leaf}, false);
    Compile(false);

    ASSERT_EQ(m_atlas.GetTextureMap().size(), 1u);
    // Written out instead of taken from KeyOf, so the text of the disabled layer name is checked
    // as well.
    const AtlasTextureKey expected{{"/atlas-compile/leaf.png", "/atlas-compile/leaf_n.png", "<DISABLED>"}};
    EXPECT_EQ(m_atlas.GetTextureMap().begin()->first, expected);
    EXPECT_EQ(m_atlas.GetTextureMap().begin()->second, pRead) << "the read texture and its settings live on";
    EXPECT_DOUBLE_EQ(pRead->GetPropertyByNumber(CSettingsAtlasTexture::SCALE_X)->GetFloat(), 0.5);
}

TEST_F(AtlasCompileTest, ATextureNoTreeUsesIsDeletedAtTheNextCompileOfADirtyAtlas)
{
    CSettingsTree* pTree = AddTree({kBark, kLeaf}, false);
    Compile(false);
    ASSERT_EQ(m_atlas.GetTextureMap().size(), 2u);
    CSettingsAtlasTexture* pBark = m_atlas.GetTextureMap().at(KeyOf(kBark));
    CSettingsAtlasTexture* pLeaf = m_atlas.GetTextureMap().at(KeyOf(kLeaf));
    DeletionWitness witness;
    witness.Hold(pLeaf);
    witness.Hold(pBark);

    // Index 1 is the leaf, as the record keeps the order of the specs. Editing the record directly
    // sets no dirty flag, so the next compile still finds both textures.
    pTree->GetRecord().m_vMaterials[1].SetFlag(SCompilerMaterial::kFlagAtlas, false);
    Compile(false);
    EXPECT_EQ(m_atlas.GetTextureMap().size(), 2u) << "nothing dirty, nothing gathered";

    m_atlas.SetTexturesDirty(true);
    Compile(false);
    ASSERT_EQ(m_atlas.GetTextureMap().size(), 1u);
    EXPECT_EQ(m_atlas.GetTextureMap().at(KeyOf(kBark)), pBark) << "reused by key";
    // An exact set: the test also fails if the bark was deleted and made anew.
    EXPECT_EQ(witness.m_told, (std::set<ZelBase*>{pLeaf}));
    // And it is no longer written.
    const std::string strWritten = [this] {
        ZelMasterXMLInterface xml;
        xml.New("Atlases");
        m_atlas.WriteXml(xml);
        return XmlText(xml);
    }();
    EXPECT_EQ(strWritten.find("leaf.png"), std::string::npos);
    // Shows that the textures were written at all, so the missing leaf above is not just empty
    // output.
    EXPECT_NE(strWritten.find("bark.png"), std::string::npos);
    // Only the bark is let go, since the leaf no longer exists.
    witness.Release(pBark);
}

TEST_F(AtlasCompileTest, ASecondCompileWithNothingDirtyPacksAndRendersNothing)
{
    AddTree({kBark, kLeaf}, true);
    AddTree({kFrond}, true);
    Compile(false);
    ASSERT_EQ(m_context.m_vRenders.size(), 2u) << "new billboard images are rendered";
    EXPECT_FALSE(m_context.m_vRenders[0].m_bFinal);
    const std::vector<CSettingsAtlasTexture*> images = BillboardImages();
    // Two trees with the same LOD shape and billboard settings, so eight images each, a horizontal
    // one included if the tree has it.
    ASSERT_EQ(images.size(), 16u);
    EXPECT_TRUE(PlacedWithoutOverlap(images, m_atlas.GetBillboardPageSize()));
    EXPECT_TRUE(PlacedWithoutOverlap(Textures(), m_atlas.GetTexturePageSize()));

    // Positions no pack would write show whether anything was packed.
    for (CSettingsAtlasTexture* pItem : Textures())
        pItem->SetPosition(ZelVector2(-5.0f, -5.0f));
    for (CSettingsAtlasTexture* pItem : images)
        pItem->SetPosition(ZelVector2(-5.0f, -5.0f));
    const int nMadeCurrent = m_context.m_nMakeCurrent;
    Compile(false);
    EXPECT_EQ(m_context.m_vRenders.size(), 2u);
    EXPECT_EQ(m_context.m_nMakeCurrent, nMadeCurrent);
    // The one update is that of the first compile.
    EXPECT_EQ(m_compilerHost.m_nZoomTextUpdates, 1);
    for (CSettingsAtlasTexture* pItem : Textures())
        EXPECT_EQ(pItem->GetPosition().x, -5.0f);

    // A dirty billboard page alone leaves the textures where they are.
    m_atlas.SetBillboardsDirty(true);
    Compile(false);
    for (CSettingsAtlasTexture* pItem : Textures())
        EXPECT_EQ(pItem->GetPosition().x, -5.0f);
    // The images were put at -5, which is off the page, so this passes only if a pack has written
    // new positions.
    EXPECT_TRUE(PlacedWithoutOverlap(images, m_atlas.GetBillboardPageSize()));
    EXPECT_EQ(m_context.m_vRenders.size(), 2u) << "repacking alone renders nothing";
}

// The view lays its atlas out before each drawing: a cutout type or count
// edited since then is fitted over the last silhouette, nothing rendered.
TEST_F(AtlasCompileTest, AChangedCutoutIsFittedOverTheLastSilhouetteWithoutRendering)
{
    CSettingsTree* pTree = AddTree({kBark}, true);
    Compile(false);
    const size_t nRenders = m_context.m_vRenders.size();
    SBillboardCutout& cutout = pTree->GetCutout();
    cutout.ResetMask(16, 16);
    // Marks a band over the full height, columns 4 to 11 of 16. Cells are stored row by row: x =
    // 4, y = 1 is cell 4 + 16 = 20.
    for (int y = 0; y < 16; ++y)
        for (int x = 4; x < 12; ++x)
            cutout.m_vMask[static_cast<size_t>(x + 16 * y)] = true;
    // No polygon exists yet, so the vertices found after the next compile come from that compile.
    ASSERT_TRUE(cutout.m_vVertices.empty());

    pTree->GetPropertyByNumber(CSettingsTree::CUTOUT_SLICE_COUNT)->SetInt(2);
    Compile(false);
    EXPECT_EQ(cutout.m_vVertices.size(), 4u) << "two slices";
    EXPECT_FALSE(pTree->IsCutoutOutOfDate());
    EXPECT_EQ(m_context.m_vRenders.size(), nRenders);

    // Fitted once: a hand-made polygon stays until the next edit.
    cutout.m_vVertices.clear();
    // An empty polygon would be filled again if the compile fitted without an edit.
    Compile(false);
    EXPECT_TRUE(cutout.m_vVertices.empty());
}

TEST_F(AtlasCompileTest, BillboardsAreNormalisedToTheLargestImageAndScaledToFillTheirPage)
{
    CSettingsTree* pSmall = AddTree({}, true);
    CSettingsTree* pLarge = AddTree({}, true);
    pSmall->GetRecord().m_vLods[0].m_fRadius = 1.0f;
    pLarge->GetPropertyByNumber(CSettingsTree::BILLBOARD_SIZE_SCALAR)->SetFloat(2.0);
    Property(Atlas::BILLBOARD_ATLAS_SIZE)->SetInt(10); // 128 x 128
    Compile(false);

    // The tallest base side is the height, 10 / 100: it measures 4 pixels
    // times its tree's scalar at scale 1.
    for (CSettingsAtlasTexture* pImage : pLarge->GetBillboardImages())
    {
        EXPECT_FLOAT_EQ(pImage->GetScaledSize().y, 8.0f);
        // The width keeps its ratio to the height: a radius of 2 is 4 across against a height of
        // 10, so 8 x 0.4 = 3.2. The small tree with radius 1 gets 4 x 0.2 = 0.8.
        EXPECT_FLOAT_EQ(pImage->GetScaledSize().x, 3.2f);
    }
    for (CSettingsAtlasTexture* pImage : pSmall->GetBillboardImages())
    {
        EXPECT_FLOAT_EQ(pImage->GetScaledSize().y, 4.0f);
        EXPECT_FLOAT_EQ(pImage->GetScaledSize().x, 0.8f);
    }
    EXPECT_EQ(m_atlas.GetBillboardPageSize().x, 128.0f);
    const std::vector<CSettingsAtlasTexture*> images = BillboardImages();
    EXPECT_TRUE(PlacedWithoutOverlap(images, m_atlas.GetBillboardPageSize()));
    // Scaled up well beyond scale 1, the large tree's images twice the height.
    const ZelVector2 large = pLarge->GetBillboardImages()[0]->GetPlacedSize();
    const ZelVector2 small = pSmall->GetBillboardImages()[0]->GetPlacedSize();
    // The image is 8 pixels high at scale 1, so more than 20 means a scale above 2.5.
    EXPECT_GT(large.y, 20.0f);
    // Sizes are rounded to whole pixels, hence the tolerance of one. At scale 5.9 the heights are
    // 47.2 and 23.6, rounded to 47 and 24, and twice 24 is 48.
    EXPECT_NEAR(large.y, 2.0f * small.y, 1.0f);
}

TEST_F(AtlasCompileTest, AMergedAtlasPacksEverythingOnOnePageWithTheTextureSeedAndAlgorithm)
{
    AddTree({kBark, kLeaf}, true);
    AddTree({kFrond}, true);
    Property(Atlas::MERGE_ATLASES)->SetBool(true);
    Property(Atlas::TEXTURE_ATLAS_SIZE)->SetInt(8); // 256 x 256
    Property(Atlas::SEED_TEXTURE)->SetInt(5);
    Property(Atlas::ALGORITHM)->SetInt(1);
    // Not the size a compile would choose here, so finding it unchanged afterwards shows that no
    // separate billboard page was laid out.
    m_atlas.SetBillboardPageSize(ZelVector2(32.0f, 32.0f));

    auto layout = [this] {
        std::vector<std::vector<float>> rects;
        for (CSettingsAtlasTexture* pItem : Textures())
            rects.push_back(OccupiedRect(*pItem));
        for (CSettingsAtlasTexture* pItem : BillboardImages())
            rects.push_back(OccupiedRect(*pItem));
        return rects;
    };
    Compile(false);
    std::vector<CSettingsAtlasTexture*> all = Textures();
    const std::vector<CSettingsAtlasTexture*> images = BillboardImages();
    // Textures and billboards go into one list, so an overlap between the two kinds is caught too.
    all.insert(all.end(), images.begin(), images.end());
    EXPECT_EQ(m_atlas.GetTexturePageSize().x, 256.0f);
    EXPECT_EQ(m_atlas.GetTexturePageSize().y, 256.0f);
    EXPECT_TRUE(PlacedWithoutOverlap(all, m_atlas.GetTexturePageSize()));
    EXPECT_EQ(m_atlas.GetBillboardPageSize().x, 32.0f) << "no billboard page";
    EXPECT_GT(images[0]->GetPlacedSize().y, 20.0f) << "the billboards grew into the page";
    const std::vector<std::vector<float>> merged = layout();

    // The billboard page's seed, size and algorithm play no part.
    Property(Atlas::SEED_BILLBOARD)->SetInt(77);
    Property(Atlas::BILLBOARD_ALGORITHM)->SetInt(0);
    Property(Atlas::BILLBOARD_ATLAS_SIZE)->SetInt(12);
    // Makes the second compile pack again; comparing a layout that was merely left alone would
    // prove nothing.
    m_atlas.MarkForRepacking();
    Compile(false);
    EXPECT_EQ(layout(), merged);
}

TEST_F(AtlasCompileTest, ControlKeyAndSkipImageCreationTurnRenderingOffOutsideBatchMode)
{
    // Whether final images are rendered; with the switch off, up-to-date
    // billboards are not rendered at all.
    const struct
    {
        bool m_bBatch, m_bControl, m_bSkip, m_bRendered;
    } kCases[] = {
        {false, false, false, true},
        {false, true, false, false},
        {false, false, true, false},
        {true, true, true, true},
    };
    AddTree({}, true);
    // Renders the new images as previews, so the cases below start with billboards that are up to
    // date.
    Compile(false);
    for (const auto& c : kCases)
    {
        m_host.App().m_bBatchMode = c.m_bBatch;
        m_host.App().m_bControlDown = c.m_bControl;
        m_compilerHost.m_bSkipImages = c.m_bSkip;
        m_context.m_vRenders.clear();
        Compile(true);
        ASSERT_EQ(m_context.m_vRenders.size(), c.m_bRendered ? 1u : 0u) << c.m_bBatch << c.m_bControl << c.m_bSkip;
        if (c.m_bRendered)
        {
            EXPECT_TRUE(m_context.m_vRenders[0].m_bFinal);
        }
    }
    // Images out of date are rendered, as previews, even with the switch off.
    m_host.App().m_bBatchMode = false;
    // The skip switch is also still on from the last case, so both ways of turning final images
    // off apply here.
    m_host.App().m_bControlDown = true;
    m_atlas.SetBillboardsNeedRender(true);
    m_context.m_vRenders.clear();
    Compile(true);
    ASSERT_EQ(m_context.m_vRenders.size(), 1u);
    EXPECT_FALSE(m_context.m_vRenders[0].m_bFinal);
    EXPECT_FALSE(m_atlas.DoBillboardsNeedRender());
}

TEST_F(AtlasCompileTest, BillboardsThatDoNotFitAtScaleOneAreWarnedAboutAndKeepTheirPlaces)
{
    m_atlas.SetName("Grove");
    CSettingsTree* pTree = AddTree({}, true);
    // A margin of 40 on both sides takes 80 pixels, more than the page's 64, so no scale can make
    // an image fit.
    pTree->GetPropertyByNumber(CSettingsTree::BILLBOARD_OUTER_MARGIN)->SetInt(40);
    Property(Atlas::BILLBOARD_ATLAS_SIZE)->SetInt(12); // 64 x 64
    // Drops earlier messages, so the count below covers this compile alone.
    m_host.App().ClearRecords();
    Compile(false);
    EXPECT_EQ(m_host.App().CountConsole("<warning>The billboards of the atlas [Grove] do not fit"), 1u)
        << m_host.App().ConsoleText();
    for (CSettingsAtlasTexture* pImage : BillboardImages())
        EXPECT_EQ(pImage->GetPosition().x, 0.0f);
}
