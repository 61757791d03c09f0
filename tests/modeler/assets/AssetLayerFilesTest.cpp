// Materials filled from the files beside a texture: a material made from a
// diffuse texture and its companions, and layer groups switched to the
// procedural archives beside their images.

#include "AssetLibraryTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace
{
// Gives each test a folder of its own on disk beside the fixture's library. The tests put files
// there, hand the library paths into the folder and check which of the neighbouring files it
// picked up.
class AssetLayerFiles : public AssetLibraryTest
{
protected:
    AssetLayerFiles()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time out of each other's
        // files. The name adds no dot to the path, which the extensionless cases need, because a
        // dot in a folder name would end the stem there.
        m_folder = std::filesystem::temp_directory_path() /
                   ("verdaxion_layerfiles_" + std::string(pInfo->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~AssetLayerFiles() override
    {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the whole test program.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // Empty files of these names in the folder; the path of the first.
    std::string Touch(std::initializer_list<const char*> names) const
    {
        std::string strFirst;
        for (const char* pName : names)
        {
            const std::string strPath = Path(pName);
            // Each file holds the single byte "x", so the tests turn on names and existence rather
            // than image content. The temporary stream closes at the end of the statement, so the
            // file is complete before the next step.
            std::ofstream(strPath, std::ios::binary) << "x";
            if (strFirst.empty())
                strFirst = strPath;
        }
        return strFirst;
    }

    std::string Path(const char* pName) const { return (m_folder / pName).string(); }

    // Used between the cases of a table: a companion or archive left by one case would otherwise
    // be found by the next.
    void EmptyFolder() const
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        std::filesystem::create_directories(m_folder);
    }

    // Looks up by id, not by index, and dereferences without a check, so the id must belong to a
    // material in the library.
    const SMaterialAsset& MaterialOf(int nId) { return *m_assets.GetMaterial(nId); }

    // A material whose Diffuse and Detail layers name these files, with
    // every output bound and no layer waiting for a reload.
    SMaterialAsset& MaterialWithLayers(const std::string& strDiffuse, const std::string& strDetail)
    {
        // AddMaterial returns the index that GetMaterialAt takes, not the id.
        SMaterialAsset& material = *m_assets.GetMaterialAt(m_assets.AddMaterial("Bark", -1));
        material.LayerFile[0] = strDiffuse;
        // This file is never created. It shows later that a conversion leaves the path in layer 1
        // alone.
        material.LayerFile[1] = Path("bark_n.png");
        material.LayerFile[3] = strDetail;
        for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
        {
            // Conversion writes -1 here and sets both flags, so 2 and false are values that show
            // whether a layer was touched.
            material.SubstanceOutput[i] = 2;
            material.SubstanceOutputUnbound[i] = false;
            material.LayerReload[i] = false;
        }
        return material;
    }

    std::filesystem::path m_folder;
};

TEST_F(AssetLayerFiles, ATextureBringsItsCompanionsAndItsName)
{
    const std::string strDiffuse = Touch({"bark.tga", "bark_Normal.tga", "bark_Specular.tga"});
    // Checked before the add, so that the flag seen at the end can only come from the material.
    ASSERT_FALSE(m_assets.HaveTexturesChanged());
    const int nId = m_assets.AddMaterialFromTexture(strDiffuse, -1, true);
    ASSERT_NE(-1, nId);
    const SMaterialAsset& material = MaterialOf(nId);
    EXPECT_EQ("bark", material.Name);
    EXPECT_EQ(0, material.ColorID);
    EXPECT_EQ(strDiffuse, material.LayerFile[0]);
    EXPECT_EQ(Path("bark_Normal.tga"), material.LayerFile[1]);
    EXPECT_EQ(Path("bark_Specular.tga"), material.LayerFile[2]);
    // No detail companions were made, so these two layers stay empty, yet they are enabled like
    // the others.
    EXPECT_EQ("", material.LayerFile[3]);
    EXPECT_EQ("", material.LayerFile[4]);
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
        EXPECT_TRUE(material.LayerEnabled[i]) << i;
    EXPECT_TRUE(m_assets.HaveTexturesChanged());

    // The same file again: a second material under the numbered name.
    const int nSecond = m_assets.AddMaterialFromTexture(strDiffuse, 7, true);
    ASSERT_NE(nId, nSecond);
    EXPECT_EQ("bark 1", MaterialOf(nSecond).Name);
    // The second argument becomes the colour id as given, while the -1 of the first call became 0.
    EXPECT_EQ(7, MaterialOf(nSecond).ColorID);
}

TEST_F(AssetLayerFiles, CompanionNamesFollowTheirOrder)
{
    struct Case
    {
        const char* m_pTexture;
        // The lists stay valid for the whole loop, because brace initialization ties their backing
        // arrays to the life of the local table.
        std::initializer_list<const char*> m_others;
        int m_nLayer;
        const char* m_pExpected; // in the folder; null for an empty layer
    };
    // A companion's name is the stem, the suffix with its dot, then the extension: "bark.tga"
    // gives "bark" + "_Spec." + "tga".
    const Case cases[] = {
        // "_Spec." is tried before "_Specular.".
        {"bark.tga", {"bark_Spec.tga", "bark_Specular.tga"}, 2, "bark_Spec.tga"},
        {"bark.tga", {"bark_Specular.tga"}, 2, "bark_Specular.tga"},
        {"bark.tga", {"bark_Detail.tga", "bark_Detail_Normal.tga"}, 3, "bark_Detail.tga"},
        {"bark.tga", {"bark_Detail.tga", "bark_Detail_Normal.tga"}, 4, "bark_Detail_Normal.tga"},
        // The companion keeps the texture's extension.
        {"bark.tga", {"bark_Normal.png"}, 1, nullptr},
        // Without an extension the suffix's dot stays and nothing follows it.
        {"bark", {"bark_Normal."}, 1, "bark_Normal."},
        {"bark", {"bark_Normal"}, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        // Only the folder is reset; the library keeps the materials of the earlier cases.
        EmptyFolder();
        const std::string strDiffuse = Touch({c.m_pTexture});
        for (const char* pOther : c.m_others)
            Touch({pOther});
        const int nId = m_assets.AddMaterialFromTexture(strDiffuse, -1, true);
        ASSERT_NE(-1, nId);
        EXPECT_EQ(c.m_pExpected ? Path(c.m_pExpected) : std::string(), MaterialOf(nId).LayerFile[c.m_nLayer])
            << c.m_pTexture << " layer " << c.m_nLayer;
        // Later cases get numbered names such as "bark 1", so just the first four characters are
        // compared.
        EXPECT_EQ("bark", MaterialOf(nId).Name.substr(0, 4));
    }
}

TEST_F(AssetLayerFiles, TheLayerSwitchOffDisablesNormalAndSpecularOnly)
{
    const std::string strDiffuse = Touch({"leaf.png", "leaf_Normal.png", "leaf_Spec.png"});
    const SMaterialAsset& material = MaterialOf(m_assets.AddMaterialFromTexture(strDiffuse, -1, false));
    EXPECT_EQ(Path("leaf_Normal.png"), material.LayerFile[1]);
    // Indexed by layer: diffuse, normal, specular, detail, detail normal. The normal layer is off
    // although its file was found and filled in.
    const bool expected[SMaterialAsset::NUM_TEXTURE_LAYERS] = {true, false, false, true, true};
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
        EXPECT_EQ(expected[i], material.LayerEnabled[i]) << i;
}

TEST_F(AssetLayerFiles, ADotInAFolderEndsTheStemOfAnExtensionlessPath)
{
    const std::filesystem::path folder = m_folder / "tex.v2";
    std::filesystem::create_directories(folder);
    const std::string strDiffuse = (folder / "bark").string();
    std::ofstream(strDiffuse) << "x";
    const int nId = m_assets.AddMaterialFromTexture(strDiffuse, -1, true);
    ASSERT_NE(-1, nId);
    // The stem is ".../tex", so the name is "tex".
    EXPECT_EQ("tex", MaterialOf(nId).Name);
    // The shortened stem only names the material; the layer keeps the whole path.
    EXPECT_EQ(strDiffuse, MaterialOf(nId).LayerFile[0]);
}

TEST_F(AssetLayerFiles, BadPathsAddNothing)
{
    EXPECT_EQ(-1, m_assets.AddMaterialFromTexture("", -1, true));
    // An empty path is refused without a message, whereas the bad name below is reported once.
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
    // The byte 0xE4 is outside ASCII and, followed by "r", is not valid UTF-8 either. The escape
    // ends at "r" because that is no hex digit.
    const std::string strBad = Path("b\xe4rk.tga");
    EXPECT_EQ(-1, m_assets.AddMaterialFromTexture(strBad, -1, true));
    EXPECT_EQ(1u, m_app.CountConsole("<error>Filename [" + strBad + "] contains invalid characters\n"));
    EXPECT_TRUE(m_assets.GetMaterials().empty());
    EXPECT_FALSE(m_assets.HaveTexturesChanged());
}

TEST_F(AssetLayerFiles, AnArchiveBesideTheDiffuseImageFeedsTheBaseGroup)
{
    Touch({"bark.png", "bark.sbsar"});
    SMaterialAsset& material = MaterialWithLayers(Path("bark.png"), Path("moss.png"));
    // Null converts every material of the library; a pointer converts that material alone.
    m_assets.ConvertSubstanceMaterials(nullptr);
    EXPECT_EQ(Path("bark.sbsar"), material.LayerFile[0]);
    EXPECT_EQ(Path("bark_n.png"), material.LayerFile[1]);
    // Layers 0 to 2 form the base group. Only layer 0 takes the archive's path, but all three lose
    // their output and are marked for reload, since they now draw on the archive.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(-1, material.SubstanceOutput[i]) << i;
        EXPECT_TRUE(material.SubstanceOutputUnbound[i]) << i;
        EXPECT_TRUE(material.LayerReload[i]) << i;
    }
    // The detail group has no archive beside it.
    EXPECT_EQ(Path("moss.png"), material.LayerFile[3]);
    for (int i = 3; i < 5; ++i)
    {
        EXPECT_EQ(2, material.SubstanceOutput[i]) << i;
        EXPECT_FALSE(material.SubstanceOutputUnbound[i]) << i;
        EXPECT_FALSE(material.LayerReload[i]) << i;
    }
    EXPECT_TRUE(m_assets.HaveTexturesChanged());

    // A second run finds an archive already and changes nothing.
    for (int i = 0; i < 3; ++i)
        material.SubstanceOutput[i] = 4;
    m_assets.ConvertSubstanceMaterials(nullptr);
    EXPECT_EQ(Path("bark.sbsar"), material.LayerFile[0]);
    EXPECT_EQ(4, material.SubstanceOutput[0]);
}

TEST_F(AssetLayerFiles, ArchivesAreFoundByTheExactSiblingPath)
{
    struct Case
    {
        const char* m_pDiffuse; // in the folder, or "" for an empty layer
        std::initializer_list<const char*> m_files;
        const char* m_pAfter; // in the folder, or "" for an empty layer
    };
    const Case cases[] = {
        {"bark", {"bark", "bark.sbsar"}, "bark.sbsar"},
        // An archive by its extension in any case stays.
        {"bark.SBSAR", {"bark.SBSAR", "bark.sbsar"}, "bark.SBSAR"},
        {"bark.png", {"bark.png"}, "bark.png"},
        // An empty layer looks for ".sbsar" beside the working folder.
        {"", {}, ""},
    };
    for (const Case& c : cases)
    {
        EmptyFolder();
        for (const char* pFile : c.m_files)
            Touch({pFile});
        const std::string strDiffuse = c.m_pDiffuse[0] ? Path(c.m_pDiffuse) : std::string();
        // Every case adds one more material and converts only that one, so earlier cases cannot
        // disturb the result.
        SMaterialAsset& material = MaterialWithLayers(strDiffuse, std::string());
        m_assets.ConvertSubstanceMaterials(&material);
        EXPECT_EQ(c.m_pAfter[0] ? Path(c.m_pAfter) : std::string(), material.LayerFile[0]) << c.m_pDiffuse;
        // A changed path means a switch. "bark" becomes "bark.sbsar", so layer 0 is unbound and
        // output 2, the last of the group, is -1; "bark.SBSAR" stays and output 2 keeps its 2.
        const bool bSwitched = std::string(c.m_pAfter) != c.m_pDiffuse;
        EXPECT_EQ(bSwitched, material.SubstanceOutputUnbound[0]) << c.m_pDiffuse;
        EXPECT_EQ(bSwitched ? -1 : 2, material.SubstanceOutput[2]) << c.m_pDiffuse;
    }
}

TEST_F(AssetLayerFiles, TheDetailGroupAndTheChosenMaterialAlone)
{
    Touch({"bark.png", "bark.sbsar", "moss.tga", "moss.sbsar"});
    MaterialWithLayers(Path("bark.png"), Path("moss.tga"));
    MaterialWithLayers(Path("bark.png"), Path("moss.tga"));
    // Both pointers are fetched after the second add, so neither depends on where a record lay
    // before it.
    SMaterialAsset* pFirst = m_assets.GetMaterialAt(0);
    SMaterialAsset* pSecond = m_assets.GetMaterialAt(1);
    m_assets.ConvertSubstanceMaterials(pSecond);
    // The first material has the same archives beside its files and must still keep its images.
    EXPECT_EQ(Path("bark.png"), pFirst->LayerFile[0]);
    EXPECT_EQ(Path("moss.tga"), pFirst->LayerFile[3]);
    EXPECT_EQ(Path("bark.sbsar"), pSecond->LayerFile[0]);
    EXPECT_EQ(Path("moss.sbsar"), pSecond->LayerFile[3]);
    EXPECT_EQ(Path("bark_n.png"), pSecond->LayerFile[1]);
    // Layer 4 never had a file and gets none, though its output is reset with the group's.
    EXPECT_EQ("", pSecond->LayerFile[4]);
    for (int i = 3; i < 5; ++i)
    {
        EXPECT_EQ(-1, pSecond->SubstanceOutput[i]) << i;
        EXPECT_TRUE(pSecond->SubstanceOutputUnbound[i]) << i;
        EXPECT_TRUE(pSecond->LayerReload[i]) << i;
    }
}
} // namespace
