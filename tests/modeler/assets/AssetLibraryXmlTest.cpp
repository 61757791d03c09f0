// The library's "Assets" element: what is written (against a golden file),
// earlier files' forms, skipped elements, the in-place merge of undo, and
// saving with assets copied beside the document.
// Run with VERDAXION_REWRITE_BASELINES=1 to store the golden file anew after
// an intended change.

#include "AssetLibraryTestSupport.h"
#include "BaselineRewrite.h"
#include "MeshTestUtil.h"
#include "TestDataFiles.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using MeshTest::Vertex;

// Resolves stored paths against a document folder, and copies files.
class DocumentFolderApp : public RecordingSysApp
{
public:
    // Both functions capture this and read m_strFolder when called, so a test can change the
    // folder after construction. The object must stay where it is, since a copy's functions would
    // still read the original's folder.
    explicit DocumentFolderApp(std::string strFolder) : m_strFolder(std::move(strFolder))
    {
        m_fnMakeRelativePath = [this](const char* pPath) {
            const std::string strPath(pPath);
            // The slash makes the match end at a folder boundary: "/docs/trees/bark.png" becomes
            // "bark.png", while a path under "/docs/trees2" or "/docs/textures" stays absolute.
            const std::string strPrefix = m_strFolder + "/";
            return strPath.compare(0, strPrefix.size(), strPrefix) == 0 ? strPath.substr(strPrefix.size()) : strPath;
        };
        m_fnMakeAbsolutePath = [this](const char* pPath) {
            const std::string strPath(pPath);
            // An empty path stays empty; otherwise a layer without a file would come back naming
            // the folder itself.
            return strPath.empty() || strPath[0] == '/' ? strPath : m_strFolder + "/" + strPath;
        };
    }
    bool CopyFile(const char* pSource, const char* pDestination) override
    {
        // Recorded before the copy, so that failed attempts are counted too.
        m_vCopies.emplace_back(pSource, pDestination);
        std::error_code error;
        // Without options copy_file does not replace an existing file. Any failure comes back as
        // false rather than as an exception.
        return fs::copy_file(pSource, pDestination, error);
    }

    std::string m_strFolder;
    std::vector<std::pair<std::string, std::string>> m_vCopies;
};

// Fills one level with a flat square in the xy plane, so that an embedded mesh has geometry to
// write without any file on disk. Levels get different sizes to keep them apart.
void FillEmbeddedSquare(SMeshAsset& mesh, int nLevel, float fSize)
{
    SMeshLod& lod = mesh.Lods[nLevel];
    lod.Vertices = {Vertex({0, 0, 0}, {0, 0, 1}, 0, 0), Vertex({fSize, 0, 0}, {0, 0, 1}, 1, 0),
                    Vertex({fSize, fSize, 0}, {0, 0, 1}, 1, 1), Vertex({0, fSize, 0}, {0, 0, 1}, 0, 1)};
    // As a finished level holds them: the unwrap check's copy of the coordinates.
    for (SMeshVertex& vertex : lod.Vertices)
        std::copy(vertex.TexCoords, vertex.TexCoords + 2, vertex.LightmapTexCoords);
    // The two triangles cover the same four corners as the one quad.
    lod.Indices = {0, 1, 2, 0, 2, 3};
    lod.QuadIndices = {0, 1, 2, 3};
    // Lowest corner first, then the highest: size 2 gives 0, 0, 0, 2, 2, 0.
    const float afBox[6] = {0, 0, 0, fSize, fSize, 0};
    std::copy(afBox, afBox + 6, lod.Extents);
    std::copy(afBox, afBox + 6, lod.OrigExtents);
}

class AssetLibraryXmlTest : public ::testing::Test
{
protected:
    // The folder is only text for most tests; nothing is created under it. As a fixture member the
    // host exists before the libraries, which are locals of the tests, and outlives them.
    AssetLibraryXmlTest() : m_app("/docs/trees") {}

    // One record of every kind beside the library's colour sets and mask.
    static void FillLibrary(CAssets& assets)
    {
        // The ids are fixed here and below, so the written text does not depend on what ran
        // earlier in the process.
        SMaterialAsset& material = *assets.GetMaterialAt(assets.AddMaterial("Oak bark", 4));
        // This id does come from the process-wide counter, but it is written as 0, so the text
        // stays stable.
        material.ColorID = assets.GetColorSets().at(1).ID;
        material.UserData = "user";
        // One path inside the document folder and one outside, so that both a relative and an
        // absolute form are written.
        material.LayerFile[0] = "/docs/trees/bark.png";
        material.LayerFile[1] = "/docs/textures/bark_n.png";
        material.LayerEnabled[3] = false;
        material.SubstanceOutput[2] = 3;
        material.ColorAdjustment = 0xff102030u;
        material.ForceAtlas = true;
        material.EmbeddedRoughness.Smooth = 0.5f;
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Leaf card", 7));
        mesh.Embedded = true;
        mesh.Lods[0].FileName = "/docs/trees/card.obj";
        mesh.Lods[1].FileName = "/docs/trees/card_1.obj";
        FillEmbeddedSquare(mesh, 0, 2.0f);
        FillEmbeddedSquare(mesh, 1, 1.0f);
        mesh.WindY = 0.5f;
        mesh.Orient = 2;
        SRoughnessAsset& displacement = *assets.GetDisplacementAt(assets.AddDisplacement("Ridges", 2));
        displacement.FileName = "/docs/trees/ridges.png";
        displacement.Channel = 1;
        displacement.Smooth = 0.25f;
        SApexEmitterAsset& emitter = *assets.GetEmitterAt(assets.AddEmitter("Sparks", 3));
        emitter.FileName = "/docs/trees/sparks.fx";
        emitter.SpawnRate = 2.5f;
        // The default mask's id comes from a process-wide counter; a fixed one keeps the text stable.
        assets.RemoveMask(0);
        SMaskAsset& mask = *assets.GetMaskAt(assets.AddMask("Terrain", 5));
        mask.FileName = "/docs/trees/terrain.png";
        mask.Layer = 2;
        // Comes last, after the mask was exchanged, so that the maps match the finished lists.
        assets.RebuildIdMaps();
    }

    // Returns the element as text. WriteXml must leave the cursor on the element it started from,
    // and the check reports it if not; the bookmark then still brings the cursor back for the
    // text. With bWithAssets set, the call also copies files and changes paths in the library
    // itself.
    static std::string AssetsText(CAssets& assets, bool bWithAssets = false)
    {
        ZelMasterXMLInterface xml;
        xml.New("Assets");
        xml.SetBookmark();
        assets.WriteXml(xml, bWithAssets);
        EXPECT_EQ("Assets", xml.GetCurrentName());
        xml.ReturnToBookmark();
        return XmlText(xml);
    }

    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function,
    // so the calling test runs on with its library unread.
    static void ReadText(CAssets& assets, const std::string& strText)
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, strText));
        xml.SetBookmark();
        assets.ReadXml(xml);
        EXPECT_EQ("Assets", xml.GetCurrentName());
        xml.ReturnToBookmark();
    }

    DocumentFolderApp m_app;
};
} // namespace

TEST_F(AssetLibraryXmlTest, OnlyTheNoneColorSetIsWrittenAndTheElementSurvivesARoundTrip)
{
    CAssets assets(nullptr);
    // Three sets exist in memory, so the single "None" element below is not simply an empty list
    // being written.
    ASSERT_EQ(3u, assets.GetColorSets().size());
    FillLibrary(assets);
    const std::string strFirst = AssetsText(assets);

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strFirst));
    EXPECT_EQ((std::vector<std::string>{"ColorSet", "Material", "Mesh", "Roughness", "ApexEmitter", "Mask"}),
              ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("ColorSet"));
    EXPECT_EQ("None", xml.ReadAttributeString("Name", ""));
    EXPECT_EQ(0, xml.ReadAttributeInt("ID", -1));
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Material"));
    // The record held the id of the second colour set. That set is not in the file, so the
    // reference is written as "None".
    EXPECT_EQ(0, xml.ReadInt("ColorID", -1));

    CAssets fresh(nullptr);
    ReadText(fresh, strFirst);
    // The new library's own three sets are gone after the load, and the "None" element adds no
    // record.
    EXPECT_TRUE(fresh.GetColorSets().empty());
    ASSERT_EQ(1u, fresh.GetMeshes().size());
    // The corners come from the embedded data, as no card_1.obj exists.
    EXPECT_EQ(4u, fresh.GetMeshes()[0].Lods[1].Vertices.size());
    EXPECT_EQ("/docs/textures/bark_n.png", fresh.GetMaterials().at(0).LayerFile[1]);
    EXPECT_EQ(strFirst, AssetsText(fresh)) << "save, load, save";
}

TEST_F(AssetLibraryXmlTest, TheFixtureLibraryMatchesTheGoldenFile)
{
    CAssets assets(nullptr);
    FillLibrary(assets);
    const std::string strText = AssetsText(assets);
    const std::string strPath = TestDataPath("assets/fixture_assets.xml");
    // When rewriting, the new text is stored first and then read back, so the comparison below
    // passes unless the file could not be written faithfully. Binary mode on both sides keeps line
    // ends as they are.
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << strText;
    std::ifstream in(strPath, std::ios::binary);
    ASSERT_TRUE(in) << strPath;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string strStored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strStored, strText);

    // The order of a material's and a mesh's children, spelled out.
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, strText));
    ASSERT_TRUE(xml.ToChild("Material"));
    EXPECT_EQ((std::vector<std::string>{"ColorID", "UserData", "NormalMapScale", "RoughnessSmooth", "ApexEmitterID",
                                        "InvertGreenChannel", "BlendBranchIntersections", "BlendWeight", "UnwrapScale",
                                        "UseColorAdjustment", "ColorAdjustment", "ColorAdjustmentAmount",
                                        "ColorAdjustmentDetail", "ColorAdjustmentAmountDetail", "Textures"}),
              ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("Textures"));
    EXPECT_EQ((std::vector<std::string>{"Diffuse", "Normal", "Specular", "Detail", "DetailNormal"}), ChildNames(xml));
    EXPECT_EQ("bark.png", xml.ReadString("Diffuse", "?"));
    // Colours are written as signed integers: 0xff102030 is -15720400, nine characters with its
    // sign. The tag "<ColorAdjustment>" has 17, so the number starts 17 after the match. The
    // closing bracket in the search text keeps it from matching "<ColorAdjustmentAmount>".
    EXPECT_EQ(std::to_string(static_cast<int>(0xff102030u)), strText.substr(strText.find("<ColorAdjustment>") + 17, 9));
    // Twice: from Textures to Material, then to Assets, where Mesh is a child.
    xml.ToParent();
    xml.ToParent();
    ASSERT_TRUE(xml.ToChild("Mesh"));
    const std::vector<std::string> meshChildren = ChildNames(xml);
    EXPECT_EQ((std::vector<std::string>{"Filename", "FixWinding", "FlipNormals", "Embedded", "CollisionScale", "Weight",
                                        "WindX", "WindY", "WindZ", "Flip", "Orient", "SpineStyle", "PivotStyle",
                                        "RippleDirectionIsNormal", "RippleDirX", "RippleDirY", "RippleDirZ",
                                        "Unitized", "Collection", "EmbeddedData_v7", "Lod_1", "Lod_2"}),
              meshChildren);
}

TEST_F(AssetLibraryXmlTest, EarlierColorSetsAreKeptAndConverted)
{
    // -11250604 is 0xff545454 as a signed integer. Sets A, B and C lack the Transmission_v6.0
    // element and are converted; D has it and is taken as it stands.
    const std::string strSet = "<Transmission>-11250604</Transmission><Contrast>0.4</Contrast>";
    const std::string strText = "<Assets><ColorSet ID=\"1\" Name=\"A\">" + strSet +
                                "</ColorSet><ColorSet ID=\"2\" Name=\"B\">" + strSet +
                                "<SkyInfluence>0.3</SkyInfluence></ColorSet><ColorSet ID=\"3\" Name=\"C\">" + strSet +
                                "<SkyInfluence>0</SkyInfluence><ActualAmbient>0</ActualAmbient>"
                                "<Ambient>-8355712</Ambient></ColorSet>"
                                "<ColorSet ID=\"4\" Name=\"D\"><Transmission_v6.0>true</Transmission_v6.0>"
                                "<Transmission>-11250604</Transmission></ColorSet></Assets>";
    CAssets assets(nullptr);
    ReadText(assets, strText);
    ASSERT_EQ(4u, assets.GetColorSets().size());
    const std::vector<SColorSetAsset>& sets = assets.GetColorSets();
    // Each grey channel rises from 0x54 (84) to 0x78 (120).
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0xff787878u, sets[static_cast<size_t>(i)].Transmission) << i;
    EXPECT_EQ(0xff545454u, sets[3].Transmission) << "present files are not converted";
    EXPECT_FLOAT_EQ(0.4f, sets[0].Contrast);
    // The sky influence is added to the contrast: 0.4 + 0.3. In set C it is 0, so 0.4 remains.
    EXPECT_FLOAT_EQ(0.7f, sets[1].Contrast);
    EXPECT_FLOAT_EQ(0.4f, sets[2].Contrast);
    // The older Ambient value, -8355712 or 0xff808080, wins over the ActualAmbient of 0 beside it.
    EXPECT_EQ(0xff808080u, sets[2].ActualAmbient);
    // Set D has no Contrast element, so this is the value used when it is absent.
    EXPECT_FLOAT_EQ(0.25f, sets[3].Contrast);
}

TEST_F(AssetLibraryXmlTest, ElementsWithoutNameOrWithTooLowAnIdAreSkipped)
{
    struct Case
    {
        const char* pElement;
        size_t nMaterials, nMeshes, nMasks;
    };
    // A missing ID counts as too low. Materials are accepted from 0, but a mask with 0 is skipped.
    // Element names are matched with their case, so "material" is not read.
    const Case cases[] = {
        {"<Material ID=\"-1\" Name=\"M\"/>", 0, 0, 0},
        {"<Material Name=\"M\"/>", 0, 0, 0},
        {"<Material ID=\"0\" Name=\"M\"/>", 1, 0, 0},
        {"<Mesh ID=\"1\"/>", 0, 0, 0},
        {"<Mask ID=\"0\" Name=\"K\"/>", 0, 0, 0},
        {"<Mask ID=\"9\" Name=\"K\"/>", 0, 0, 1},
        {"<material ID=\"1\" Name=\"M\"/>", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // A new library starts with one mask, so a mask count of 0 also shows that a load drops a
        // mask the file does not name.
        CAssets assets(nullptr);
        ReadText(assets, std::string("<Assets>") + c.pElement + "</Assets>");
        EXPECT_EQ(c.nMaterials, assets.GetMaterials().size()) << c.pElement;
        EXPECT_EQ(c.nMeshes, assets.GetMeshes().size()) << c.pElement;
        EXPECT_EQ(c.nMasks, assets.GetMasks().size()) << c.pElement;
    }
}

TEST_F(AssetLibraryXmlTest, UndoUpdatesRecordsInPlaceAndReloadsOnlyWhatChanged)
{
    CAssets assets(nullptr);
    FillLibrary(assets);
    const std::string strSnapshot = AssetsText(assets);
    const int nTerrain = assets.GetMasks().at(0).ID;

    // State after the snapshot: loaded pixels, a marked LOD 0, an extra material.
    assets.GetDisplacementAt(0)->Pixels = {1.0f};
    // The snapshot has 0 here, so 42 survives only if level 0 is not read again.
    assets.GetMeshAt(0)->Lods[0].Vertices[0].Position.x = 42.0f;
    assets.GetMeshAt(0)->Lods[1].Vertices.clear();
    // Added after the snapshot was taken, so undo has to remove it.
    assets.AddMaterial("Later", -1);
    assets.RebuildIdMaps();

    // Stays set for both reads below. They are to update the records with matching ids instead of
    // replacing them.
    m_app.m_bApplyingUndo = true;
    ReadText(assets, strSnapshot);
    EXPECT_EQ(std::vector<float>{1.0f}, assets.GetDisplacements().at(0).Pixels) << "unchanged: not reloaded";
    EXPECT_EQ(42.0f, assets.GetMeshes().at(0).Lods[0].Vertices[0].Position.x) << "unchanged: LOD 0 untouched";
    EXPECT_EQ(4u, assets.GetMeshes().at(0).Lods[1].Vertices.size()) << "level 1 read again";
    ASSERT_EQ(1u, assets.GetMaterials().size()) << "an id missing from the snapshot goes";
    EXPECT_EQ(4, assets.GetMaterials()[0].ID);
    EXPECT_EQ(nTerrain, assets.GetMasks().at(0).ID);

    // Only Smooth changes: the map is reloaded.
    std::string strSmooth = strSnapshot;
    // The opening bracket keeps the search from matching the material's "<RoughnessSmooth>".
    const std::string strFrom = "<Smooth>0.25</Smooth>";
    // replace throws when given npos as its position, so the text must be known to be there.
    ASSERT_NE(std::string::npos, strSmooth.find(strFrom));
    strSmooth.replace(strSmooth.find(strFrom), strFrom.size(), "<Smooth>0.75</Smooth>");
    ReadText(assets, strSmooth);
    // The grid was dropped for the reload, and no ridges.png exists to fill it again.
    EXPECT_TRUE(assets.GetDisplacements().at(0).Pixels.empty());
    EXPECT_FLOAT_EQ(0.75f, assets.GetDisplacements().at(0).Smooth);
}

TEST_F(AssetLibraryXmlTest, AMaskSurvivesALoadOnlyWhenTheFileHasItsId)
{
    CAssets assets(nullptr);
    const int nTerrain = assets.GetMasks().at(0).ID;
    const std::string strWith =
        "<Assets><Mask ID=\"" + std::to_string(nTerrain) + "\" Name=\"Ground\"><Layer>3</Layer></Mask></Assets>";
    // The id matches the default mask, so the one mask left carries the file's layer.
    ReadText(assets, strWith);
    ASSERT_EQ(1u, assets.GetMasks().size());
    EXPECT_EQ(3, assets.GetMasks()[0].Layer);
    // No record has this id, so the old mask goes and a new one takes its place; the count alone
    // would not show that.
    ReadText(assets, "<Assets><Mask ID=\"" + std::to_string(nTerrain + 1000) + "\" Name=\"Other\"/></Assets>");
    ASSERT_EQ(1u, assets.GetMasks().size());
    EXPECT_EQ(nTerrain + 1000, assets.GetMasks()[0].ID);
}

TEST_F(AssetLibraryXmlTest, SavingWithAssetsCopiesFilesBesideTheDocument)
{
    const fs::path root = fs::temp_directory_path() / ("assets_xml_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "trees");
    fs::create_directories(root / "textures");
    // The host reads its folder at each call, so this takes effect although the host was built
    // with another one.
    m_app.m_strFolder = (root / "trees").string();
    const std::string strSource = (root / "textures" / "bark.png").string();
    // Four situations: bark.png exists only outside the document folder, taken.png in both places
    // with different content, here.png is already in place, and missing.png exists nowhere.
    std::ofstream(strSource) << "bark";
    std::ofstream(root / "textures" / "taken.png") << "new";
    std::ofstream(root / "trees" / "taken.png") << "old";
    std::ofstream(root / "trees" / "here.png") << "here";

    CAssets assets(nullptr);
    SMaterialAsset& material = *assets.GetMaterialAt(assets.AddMaterial("Bark", 1));
    material.LayerFile[0] = strSource;
    material.LayerFile[1] = (root / "textures" / "taken.png").string();
    material.LayerFile[2] = (root / "trees" / "here.png").string();
    material.LayerFile[3] = (root / "textures" / "missing.png").string();
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Card", 1));
    mesh.Embedded = true;
    // Never created: for an embedded mesh no copy is even tried.
    mesh.Lods[0].FileName = (root / "textures" / "card.obj").string();
    assets.RebuildIdMaps();

    ZelMasterXMLInterface xml;
    // Writing with assets copies the files and moves the record's paths to the copies, so both the
    // text and the library are checked below.
    ASSERT_TRUE(LoadXmlText(xml, AssetsText(assets, true)));
    ASSERT_TRUE(xml.ToChild("Material") && xml.ToChild("Textures"));
    const SMaterialAsset& saved = assets.GetMaterials()[0];
    EXPECT_EQ("bark.png", xml.ReadString("Diffuse", ""));
    EXPECT_EQ((root / "trees" / "bark.png").string(), saved.LayerFile[0]);
    EXPECT_TRUE(fs::exists(root / "trees" / "bark.png"));
    // Another file of the name is not overwritten; the record keeps its file.
    EXPECT_EQ((root / "textures" / "taken.png").string(), saved.LayerFile[1]);
    // The record still points outside the document folder, so its path is written in full.
    EXPECT_EQ((root / "textures" / "taken.png").string(), xml.ReadString("Normal", ""));
    std::ifstream taken(root / "trees" / "taken.png");
    EXPECT_EQ("old", std::string((std::istreambuf_iterator<char>(taken)), std::istreambuf_iterator<char>()));
    // A file in place is stored by name without a copy.
    EXPECT_EQ("here.png", xml.ReadString("Specular", ""));
    EXPECT_EQ((root / "trees" / "here.png").string(), saved.LayerFile[2]);
    // A failed copy is reported and keeps the record's path.
    EXPECT_EQ((root / "textures" / "missing.png").string(), saved.LayerFile[3]);
    // The errors are for taken.png and missing.png. The first is reported without calling
    // CopyFile, because its destination exists, which is why two errors go with two attempts
    // although bark.png succeeded.
    EXPECT_EQ(2u, m_app.CountConsole("<error>Could not copy ["));
    EXPECT_EQ(2u, m_app.m_vCopies.size()) << "only bark.png and missing.png were attempted";
    xml.ToParent();
    xml.ToParent();
    // An embedded mesh keeps a relative path and its file stays where it is.
    ASSERT_TRUE(xml.ToChild("Mesh"));
    // The file lies outside the document folder, so the text here is the full path.
    EXPECT_EQ((root / "textures" / "card.obj").string(), xml.ReadString("Filename", ""));
    EXPECT_EQ((root / "textures" / "card.obj").string(), assets.GetMeshes()[0].Lods[0].FileName);
    fs::remove_all(root);
}

TEST_F(AssetLibraryXmlTest, BackslashesReadAsSlashes)
{
    CAssets assets(nullptr);
    // The C++ escape yields one backslash in the XML. Once it is a slash, the relative path is
    // completed with the document folder.
    ReadText(assets, "<Assets><Roughness ID=\"1\" Name=\"R\"><Filename>maps\\ridges.png</Filename></Roughness></Assets>");
    ASSERT_EQ(1u, assets.GetDisplacements().size());
    EXPECT_EQ("/docs/trees/maps/ridges.png", assets.GetDisplacements()[0].FileName);
}

TEST_F(AssetLibraryXmlTest, ReadingLoadsTheGridsOfMapsAndMasks)
{
    // A 2 x 2 grey Targa file of level 102 (0.4).
    const fs::path folder = fs::temp_directory_path() / ("verdaxion_xml_grids_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string strFile = (folder / "grey.tga").string();
    {
        const unsigned char file[18 + 4] = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 8, 0, 102, 102, 102, 102};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(strFile, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof(file));
    }
    CAssets assets(nullptr);
    // The path is absolute, so the host returns it unchanged for both records.
    ReadText(assets, "<Assets><Roughness ID=\"1\" Name=\"R\"><Filename>" + strFile +
                         "</Filename></Roughness><Mask ID=\"9\" Name=\"K\"><Filename>" + strFile +
                         "</Filename></Mask></Assets>");
    // The files are gone before anything is sampled, so the values below must come from grids held
    // in memory since the load.
    fs::remove_all(folder);
    ASSERT_EQ(1u, assets.GetDisplacements().size());
    ASSERT_EQ(1u, assets.GetMasks().size());
    EXPECT_EQ(2, assets.GetDisplacements()[0].Width);
    // 102 / 255 is 0.4. All four pixels are equal, so the result does not depend on how neighbours
    // are blended. The map is named by its id, the mask by its record.
    EXPECT_FLOAT_EQ(0.4f, assets.SampleDisplacement(1, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(0.4f, assets.SampleMask(assets.GetMasks()[0], 0.5f, 0.5f));
}
