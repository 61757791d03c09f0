// The library's texture decisions without GL (a recording backend): the
// fallbacks and the lightmap grid, the dependent-layer reset of a layer load,
// reload matching, which layers a filtering pass loads, the anisotropy rule
// and the per-frame connection of the tree model.

#include "AssetLibraryTestSupport.h"
#include "FakeAssetTextureBackend.h"

#include "model/TreeModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Layers run 0 Diffuse, 1 Normal, 2 Specular, 3 Detail, 4 DetailNormal. The bare layer numbers in
// the tests below follow this order.
const int kLayers = SMaterialAsset::NUM_TEXTURE_LAYERS;
// Appended to the application directory, so "/opt/app/bin" leads to an app_data folder next to
// bin.
const char* const kGridSuffix = "/../app_data/lightmap_grid.tga";

// Adds a recording backend to the library fixture. Tests list in m_setFiles the files that can be
// loaded and read back from m_vLoads which files were requested, in order.
class AssetTextures : public AssetLibraryTest
{
protected:
    // A material whose layers name "<prefix>0.tga" .. "<prefix>4.tga", every
    // output bound (5) and marked unbound, no layer waiting for a reload.
    SMaterialAsset& SettledMaterial(const std::string& strPrefix)
    {
        // Each test uses the returned reference only until it adds another material, and fetches a
        // new one for every case of a loop.
        SMaterialAsset& material = *m_assets.GetMaterialAt(m_assets.AddMaterial(strPrefix, -1));
        for (int i = 0; i < kLayers; ++i)
        {
            material.LayerFile[i] = strPrefix + std::to_string(i) + ".tga";
            // The 5 and the true differ from the -1 and false that a reset writes, so a reset
            // layer can be told from an untouched one.
            material.SubstanceOutput[i] = 5;
            material.SubstanceOutputUnbound[i] = true;
            // With every mark cleared, each test sets by hand the marks it wants, and any other
            // mark found later was set by the library.
            material.LayerReload[i] = false;
        }
        return material;
    }

    FakeAssetTextureBackend m_backend;
};

// The result is 2 to the power of the level, held between 1 and the maximum: level 3 gives 8,
// level 4 under a maximum of 8 gives 8, and level 2 under 2.5 gives 2.5 instead of 4. The INT_MIN
// and INT_MAX rows require that extreme levels do not overflow.
TEST(AssetAnisotropy, TwoToTheLevelClampedToTheMaximum)
{
    struct Case
    {
        int nLevel;
        float fMaximum;
        float fExpected;
    };
    const Case cases[] = {
        {-3, 16.0f, 1.0f}, {0, 16.0f, 1.0f},   {1, 16.0f, 2.0f},        {3, 16.0f, 8.0f},
        {4, 8.0f, 8.0f},   {4, 16.0f, 16.0f},  {5, 16.0f, 16.0f},       {2, 2.5f, 2.5f},
        {INT_MIN, 16.0f, 1.0f}, {INT_MAX, 16.0f, 16.0f},
        // A driver reporting no usable maximum still gets a valid anisotropy.
        {4, 0.0f, 1.0f},   {4, NAN, 16.0f},
    };
    for (const Case& c : cases)
    {
        const float fResult = CAssets::ComputeAnisotropy(c.nLevel, c.fMaximum);
        // For a NaN maximum only a finite result is required; the expected value in that row is
        // not compared.
        if (std::isnan(c.fMaximum))
            EXPECT_TRUE(std::isfinite(fResult)) << c.nLevel;
        else
            EXPECT_EQ(fResult, c.fExpected) << c.nLevel << " max " << c.fMaximum;
    }
}

TEST_F(AssetTextures, FilteringSetsTheClampedAnisotropyOnEveryLoadedLayer)
{
    struct Case
    {
        int nLevel;
        float fMaximum;
        float fExpected;
    };
    // Level 4 asks for 16 and is cut to 8, level 2 gives 4, and level 0 gives 1.
    const Case cases[] = {{4, 8.0f, 8.0f}, {2, 8.0f, 4.0f}, {0, 8.0f, 1.0f}};
    SMaterialAsset& material = SettledMaterial("bark");
    m_backend.m_setFiles = {"bark0.tga", "bark3.tga"};
    // Loading 0 and 3 marks the layers that follow them, 1, 2 and 4. Their files are not in the
    // set, so those loads fail and they must get no anisotropy.
    material.LayerReload[0] = material.LayerReload[3] = true;
    for (const Case& c : cases)
    {
        // The textures stay loaded from the first case on, so later cases show that the pass sets
        // the anisotropy again without a new load.
        m_backend.m_vAnisotropy.clear();
        m_backend.m_fMaxAnisotropy = c.fMaximum;
        m_assets.SetAnisotropyLevel(c.nLevel);
        m_assets.ReloadTexture("none"); // sets the textures-changed flag
        m_assets.ApplyTextureFiltering();
        // An ASSERT, because the lines below index both entries.
        ASSERT_EQ(m_backend.m_vAnisotropy.size(), 2u) << "the two loaded layers, not the failed ones";
        EXPECT_EQ(m_backend.m_vAnisotropy[0].first, material.LayerTexture[0].GetName());
        EXPECT_EQ(m_backend.m_vAnisotropy[1].first, material.LayerTexture[3].GetName());
        for (const auto& entry : m_backend.m_vAnisotropy)
            EXPECT_EQ(entry.second, c.fExpected) << "level " << c.nLevel;
    }
}

// Setting a level only stores it and raises the textures-changed flag; ApplyTextureFiltering does
// the work later. An equal level must not raise the flag, or each repeated call would cost a full
// pass.
TEST_F(AssetTextures, ANewAnisotropyLevelWaitsForTheNextFilteringPass)
{
    ASSERT_FALSE(m_assets.HaveTexturesChanged());
    EXPECT_EQ(m_assets.GetAnisotropyLevel(), 0);
    m_assets.SetAnisotropyLevel(0);
    EXPECT_FALSE(m_assets.HaveTexturesChanged()) << "the same level changes nothing";
    m_assets.SetAnisotropyLevel(3);
    EXPECT_EQ(m_assets.GetAnisotropyLevel(), 3);
    EXPECT_TRUE(m_assets.HaveTexturesChanged());
}

TEST_F(AssetTextures, LoadingABaseLayerResetsTheLayersThatFollowIt)
{
    struct Case
    {
        int nLayer;
        std::vector<int> reset;
    };
    // Diffuse (0) resets Normal and Specular, Detail (3) resets DetailNormal, and the other layers
    // reset nothing.
    const Case cases[] = {{0, {1, 2}}, {1, {}}, {2, {}}, {3, {4}}, {4, {}}};
    for (const Case& c : cases)
    {
        SMaterialAsset& material = SettledMaterial("layer" + std::to_string(c.nLayer) + "_");
        material.LayerReload[c.nLayer] = true;
        // No file has been put into m_setFiles, so the load itself finds nothing; the following
        // layers are reset all the same, and the loaded layer still loses its own mark.
        m_assets.LoadTextureLayer(material, c.nLayer);
        for (int i = 0; i < kLayers; ++i)
        {
            const bool bReset = std::find(c.reset.begin(), c.reset.end(), i) != c.reset.end();
            EXPECT_EQ(material.LayerReload[i], bReset) << "load " << c.nLayer << ", layer " << i;
            // A reset layer goes to output -1 with the unbound mark cleared and waits for loading;
            // every other layer keeps its 5 and its mark.
            EXPECT_EQ(material.SubstanceOutput[i], bReset ? -1 : 5) << "load " << c.nLayer << ", layer " << i;
            EXPECT_EQ(material.SubstanceOutputUnbound[i], !bReset) << "load " << c.nLayer << ", layer " << i;
        }
    }
}

TEST_F(AssetTextures, ALoadedLayerShowsItsTextureAndAFailedOneItsFallback)
{
    m_assets.LoadDisplayResources();
    m_backend.m_vLoads.clear(); // the lightmap grid
    // Read after the display resources are loaded, since the fallback textures are made there and
    // a fallback name of 0 would prove little.
    const uint32_t uiNormalFallback =
        m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackNormal);
    SMaterialAsset& material = SettledMaterial("bark");
    m_backend.m_setFiles = {"bark1.tga"};
    m_backend.m_bAlpha = true;
    material.LayerReload[1] = material.LayerReload[4] = true;

    m_assets.LoadTextureLayer(material, 1);
    ASSERT_TRUE(material.LayerTexture[1].IsLoaded());
    // LayerPlaceholder holds the name of whatever the layer shows: its own texture after a
    // successful load, otherwise a fallback.
    EXPECT_EQ(material.LayerPlaceholder[1], material.LayerTexture[1].GetName());
    EXPECT_NE(material.LayerPlaceholder[1], uiNormalFallback);
    EXPECT_TRUE(material.LayerHasAlpha[1]);
    EXPECT_FALSE(material.LayerReload[1]);

    m_assets.LoadTextureLayer(material, 4);
    EXPECT_FALSE(material.LayerTexture[4].IsLoaded());
    // Layer 4 is a normal layer, so it falls back to the normal texture and not to the plain
    // colour.
    EXPECT_EQ(material.LayerPlaceholder[4], uiNormalFallback);
    EXPECT_FALSE(material.LayerReload[4]) << "a failed layer waits for its file to change";
    EXPECT_EQ(m_backend.m_vLoads, (std::vector<std::string>{"bark1.tga", "bark4.tga"}));
}

TEST_F(AssetTextures, ReloadMatchesFileNamesByteForByte)
{
    struct Case
    {
        const char* pName;
        bool bMatches;
    };
    const Case cases[] = {
        {"/tex/Bark.png", true}, {"/tex/bark.png", false}, {"/TEX/BARK.PNG", false},
        {"/tex/Bark.png ", false}, {"/tex/Bark", false}, {"", false},
    };
    m_backend.m_setFiles = {"/tex/Bark.png"};
    for (const Case& c : cases)
    {
        SMaterialAsset& material = SettledMaterial("m");
        // Two layers name the same file, so a match has to reach both and not stop at the first.
        material.LayerFile[0] = material.LayerFile[3] = "/tex/Bark.png";
        material.LayerFile[1].clear(); // an empty file is never a match
        m_assets.LoadTextureLayer(material, 0);
        m_assets.LoadTextureLayer(material, 3);
        // Loading layers 0 and 3 marked 1, 2 and 4. Clearing those marks leaves ReloadTexture as
        // the only source of the marks checked below.
        for (int i = 0; i < kLayers; ++i)
            material.LayerReload[i] = false;
        // An arbitrary value on the layer without a file: were the empty name to match it, as the
        // last case tries, 77 would turn to 0.
        material.LayerPlaceholder[1] = 77;
        const uint32_t uiLoaded = material.LayerPlaceholder[0];
        ASSERT_TRUE(material.LayerTexture[0].IsLoaded());

        m_assets.ReloadTexture(c.pName);
        EXPECT_TRUE(m_assets.HaveTexturesChanged()) << c.pName << ": set whether or not anything matched";
        for (int i : {0, 3})
        {
            EXPECT_EQ(material.LayerTexture[i].IsLoaded(), !c.bMatches) << c.pName << ", layer " << i;
            // A match drops the texture, sets the shown name to 0 and marks the layer. Nothing is
            // loaded yet; that is left to the next filtering pass.
            EXPECT_EQ(material.LayerPlaceholder[i], c.bMatches ? 0u : uiLoaded) << c.pName << ", layer " << i;
            EXPECT_EQ(material.LayerReload[i], c.bMatches) << c.pName << ", layer " << i;
        }
        EXPECT_EQ(material.LayerPlaceholder[1], 77u) << c.pName;
        EXPECT_FALSE(material.LayerReload[1]) << c.pName;
        // Removes this case's material, so the next one is again at index 0 and no older record
        // names the same file.
        m_assets.RemoveMaterial(0);
    }
}

TEST_F(AssetTextures, FilteringLoadsOnlyUnloadedMarkedLayersThatNameAFile)
{
    SMaterialAsset& material = SettledMaterial("bark");
    m_backend.m_setFiles = {"bark0.tga", "bark1.tga", "bark2.tga", "bark3.tga", "bark4.tga"};
    m_assets.LoadTextureLayer(material, 2); // loaded before: not loaded again
    material.LayerReload[2] = true;
    material.LayerReload[3] = true;
    material.LayerFile[3].clear(); // marked but names no file
    material.LayerReload[4] = true;
    m_backend.m_vLoads.clear();

    m_assets.ApplyTextureFiltering();
    EXPECT_TRUE(m_backend.m_vLoads.empty()) << "nothing without the textures-changed flag";

    // Marks layer 0, which has no mark of its own so far, and raises the flag that the pass waits
    // for.
    m_assets.ReloadTexture("bark0.tga");
    m_assets.ApplyTextureFiltering();
    // Layer 0 marks layer 1 for loading, which the same pass then loads.
    EXPECT_EQ(m_backend.m_vLoads, (std::vector<std::string>{"bark0.tga", "bark1.tga", "bark4.tga"}));
    EXPECT_FALSE(m_assets.HaveTexturesChanged());
    EXPECT_TRUE(material.LayerReload[2]) << "a loaded layer keeps its mark";
    EXPECT_TRUE(material.LayerReload[3]);
}

TEST_F(AssetTextures, WithoutTheGlSideTheMarksWaitForIt)
{
    SMaterialAsset& material = SettledMaterial("bark");
    material.LayerReload[0] = true;
    // Takes the backend away from the library, while m_backend still exists to show that nothing
    // reached it.
    m_backend.Install(nullptr);
    m_assets.ReloadTexture("bark0.tga");
    m_assets.ApplyTextureFiltering();
    m_assets.LoadDisplayResources();
    // The filtering pass must not lower the flag when it cannot load, or the marked layers would
    // be forgotten once a backend is there.
    EXPECT_TRUE(m_assets.HaveTexturesChanged());
    EXPECT_TRUE(material.LayerReload[0]);
    EXPECT_EQ(m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackColor), 0u);
    EXPECT_EQ(AssetFallbackTextures::CreateSolidTexture(0xFFFFFFFFu), 0u);
    EXPECT_TRUE(m_backend.m_vLoads.empty());
    EXPECT_TRUE(m_backend.m_vSolidColors.empty());
}

TEST_F(AssetTextures, DisplayResourcesMakeTheFallbacksOnceAndFillLayersWithoutAName)
{
    // Added before the fallbacks exist, so its layers still show 0 and are the ones
    // LoadDisplayResources has to fill.
    SMaterialAsset& before = *m_assets.GetMaterialAt(m_assets.AddMaterial("Before", -1));
    before.LayerPlaceholder[3] = 99; // a layer that already shows something
    m_assets.LoadDisplayResources();

    EXPECT_EQ(m_backend.m_vSolidColors, (std::vector<uint32_t>{0xFFFFFFFFu, 0x8080FFFFu, 0xFFFFFF00u, 0x00000000u}));
    const uint32_t uiColor = m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackColor);
    const uint32_t uiNormal = m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackNormal);
    const uint32_t uiDetail = m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackDetail);
    EXPECT_NE(uiColor, 0u);
    EXPECT_NE(m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackSpecularMask), 0u);
    // Diffuse and Specular get the colour fallback and both normal layers the normal one. Layer 3
    // keeps its 99, where an untouched material gets the detail fallback, as the record added
    // later shows.
    const std::vector<uint32_t> expected = {uiColor, uiNormal, uiColor, 99, uiNormal};
    EXPECT_EQ(std::vector<uint32_t>(before.LayerPlaceholder, before.LayerPlaceholder + kLayers), expected);

    // Records added afterwards start on the fallbacks; a second call makes none.
    const SMaterialAsset& after = *m_assets.GetMaterialAt(m_assets.AddMaterial("After", -1));
    EXPECT_EQ(after.LayerPlaceholder[3], uiDetail);
    m_assets.LoadDisplayResources();
    // Still 4 after two calls: the second found the fallbacks in place, and the colour fallback
    // keeps its name.
    EXPECT_EQ(m_backend.m_vSolidColors.size(), 4u);
    EXPECT_EQ(m_assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackColor), uiColor);
}

TEST_F(AssetTextures, TheLightmapGridLoadsFromBesideTheApplicationFolder)
{
    m_app.m_strAppDirectory = "/opt/app/bin";
    m_assets.LoadDisplayResources();
    EXPECT_EQ(m_assets.GetFallbackTextures().GetLightmapGridTexture(), 0u) << "missing: its name stays 0";
    ASSERT_EQ(m_backend.m_vLoads, (std::vector<std::string>{std::string("/opt/app/bin") + kGridSuffix}));

    // Offers the very path that was just requested, so the next call tries again and succeeds.
    m_backend.m_setFiles = {m_backend.m_vLoads[0]};
    m_assets.LoadDisplayResources();
    EXPECT_NE(m_assets.GetFallbackTextures().GetLightmapGridTexture(), 0u);
    m_assets.LoadDisplayResources();
    // One failed and one successful request make 2; the third call added none.
    EXPECT_EQ(m_backend.m_vLoads.size(), 2u) << "a loaded grid is kept";
}

TEST_F(AssetTextures, FilteringRefreshesTheOwnersMaterialLists)
{
    // Uses the library inside a tree model, because the owner is what has to be told about the
    // change.
    CTreeModel model;
    CAssets& assets = model.GetAssets();
    // Set to clean first, so that the dirty state found below must come from the filtering pass.
    model.GetDrawState().SetAllBatchesDirty(false);
    m_app.ClearRecords();
    // The name matches nothing and no texture changes, yet the raised flag alone must bring one
    // property bar refresh and dirty batches.
    assets.ReloadTexture("nothing.tga");
    assets.ApplyTextureFiltering();
    EXPECT_TRUE(model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(m_app.PropertyBarRefreshes().size(), 1u);
    EXPECT_FALSE(assets.HaveTexturesChanged());
}

TEST_F(AssetTextures, EveryFramePreparationAppliesTheTextures)
{
    CTreeModel model;
    CAssets& assets = model.GetAssets();
    const int nId = assets.AddMaterialFromTexture("/tex/frame.tga", -1, false);
    // The file is offered only after the material was added, so the texture can come only from the
    // later load in UpdateForDraw.
    m_backend.m_setFiles = {"/tex/frame.tga"};
    ASSERT_TRUE(assets.HaveTexturesChanged());
    // The test never calls ApplyTextureFiltering itself; the loaded layer and the lowered flag
    // show that frame preparation ran the pass.
    model.UpdateForDraw(nullptr);
    EXPECT_TRUE(assets.GetMaterial(nId)->LayerTexture[0].IsLoaded());
    EXPECT_FALSE(assets.HaveTexturesChanged());
}
} // namespace
