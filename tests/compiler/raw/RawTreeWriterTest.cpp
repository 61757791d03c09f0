/*
 * Fills a compiled tree record, writes it with WriteRawTree and checks the resulting XML, either
 * byte for byte or by moving a cursor through the loaded document. Most tests change the record
 * through Record() and Map(), call Write(), and then query the result. The query helpers share one
 * cursor in m_xml and start again from the root, so they can be called in any order, but a
 * position reached by hand is lost once one of them runs. Two tests need the text itself, for
 * comparison with a stored file and for writing in parallel under a comma locale, so they read the
 * file directly.
 */
#include "RawTreeWriteFixture.h"
#include "RawTreeXmlHelpers.h"

#include "DecimalCommaLocale.h"
#include "TestDataFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike. Callers that compare two results must first check that one of them is not empty.
std::string ReadText(const std::string& strPath)
{
    QFile file(QString::fromStdString(strPath));
    // Without the Text flag Qt leaves line endings as they are, which the byte-for-byte
    // comparisons need.
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

// GoogleTest builds a new object of this class for each test, so the record, the settings and
// m_xml start fresh every time.
class RawTreeWriterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test tries to write into a
    // folder that does not exist.
    void SetUp() override { ASSERT_TRUE(m_fixture.m_folder.isValid()); }

    SCompilerTreeRecord& Record() { return m_fixture.m_tree.GetRecord(); }

    // A record of one LOD with the bounds of the fixture and one material
    // with its own colour set.
    void OneLodTree()
    {
        SCompilerTreeRecord& record = Record();
        // Drops whatever an earlier pass put into the record, so a loop can call this again.
        // Settings held outside the record, such as the size scalars, keep their values.
        record = SCompilerTreeRecord();
        record.m_vLods.push_back(MakeRawFixtureLod(0.0f, 2.0f, 1.0f));
        record.m_vColorSets.push_back(SCompilerColorSet());
        SCompilerMaterial material;
        material.m_strName = "Plain";
        material.m_vEffectLods.assign(1, SEffectLod());
        record.m_vMaterials.push_back(material);
    }

    // Copies the first material, so the list must not be empty. The reference points into the
    // list: finish with it before adding another material.
    SCompilerMaterial& AddMaterial(const std::string& strName)
    {
        SCompilerMaterial material = Record().m_vMaterials.front();
        material.m_strName = strName;
        Record().m_vMaterials.push_back(material);
        return Record().m_vMaterials.back();
    }

    // The map is keyed by the material's index in m_vMaterials. The LOD must already exist, as
    // nLod is not checked.
    CompilerGeometryMap& Map(int nMap, size_t nLod = 0) { return Record().m_vLods[nLod].m_amapGeometry[nMap]; }

    bool Write()
    {
        // A new interface for each write, so a second Write() in a test cannot answer from the
        // document loaded before.
        m_xml = std::make_unique<ZelMasterXMLInterface>();
        return m_fixture.WriteAndLoad(*m_xml);
    }

    // Valid only after Write(), since m_xml is null until then.
    ZelMasterXMLInterface& Xml() { return *m_xml; }

    // The attribute of the n-th child of the name under the path from the root.
    std::string Attribute(const std::vector<const char*>& path, const char* pAttribute)
    {
        Xml().ToTop();
        if (!ToPath(Xml(), path))
            return "<missing>";
        return Xml().ReadAttributeString(pAttribute, "<none>");
    }

    std::string Text(const std::vector<const char*>& path)
    {
        Xml().ToTop();
        // Leaves the cursor on the element found. Number lists come back whole, with a space after
        // each value, including the last.
        return ToPath(Xml(), path) ? Xml().GetCurrentText() : "<missing>";
    }

    // An attribute of every Material.
    std::vector<std::string> MaterialAttributes(const char* pAttribute)
    {
        Xml().ToTop();
        if (!ToPath(Xml(), {"Materials"}))
            return {};
        return ChildAttributes(Xml(), "Material", pAttribute);
    }

    // An attribute of every Geometry of the LOD.
    std::vector<std::string> GeometryAttributes(int nLod, const char* pAttribute)
    {
        Xml().ToTop();
        // Both LOD and geometry positions count from 0, unlike the material IDs in the file, which
        // start at 1.
        if (!ToPath(Xml(), {"Lods"}) || !ToNthChild(Xml(), "Lod", nLod) || !ToPath(Xml(), {"Geometries"}))
            return {};
        return ChildAttributes(Xml(), "Geometry", pAttribute);
    }

    // The cursor on the n-th Geometry of the LOD.
    bool ToGeometry(int nLod, int nGeometry)
    {
        Xml().ToTop();
        // When a later step fails, the cursor stays where the earlier steps took it, so use the
        // position only after a true result.
        return ToPath(Xml(), {"Lods"}) && ToNthChild(Xml(), "Lod", nLod) && ToPath(Xml(), {"Geometries"}) &&
               ToNthChild(Xml(), "Geometry", nGeometry);
    }

    CRawTreeWriteFixture m_fixture;
    std::unique_ptr<ZelMasterXMLInterface> m_xml;
};

TEST_F(RawTreeWriterTest, ATreeWithoutLodsWritesAndPrintsNothing)
{
    // Clears the console records first, so the count below covers the write alone.
    m_fixture.m_host.App().ClearRecords();
    WriteRawTree(m_fixture.m_tree, m_fixture.AtlasFolder(), m_fixture.m_document);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_fixture.FilePath())));
    EXPECT_EQ(m_fixture.m_host.App().ConsoleCallCount(), 0u);
}

TEST_F(RawTreeWriterTest, TheFixtureTreeWritesTheStoredFile)
{
    m_fixture.BuildFixtureTree();
    WriteRawTree(m_fixture.m_tree, m_fixture.AtlasFolder(), m_fixture.m_document);
    const std::string strWritten = ReadText(m_fixture.FilePath());
    std::string strError;
    const std::vector<uint8_t> vStored = ReadTestDataFile("compiler/raw_tree_oak.xml", strError);
    // ReadText and the stored file could both be empty, and the comparison would then pass without
    // testing anything. The message names the new file next to the read error.
    ASSERT_FALSE(vStored.empty()) << strError << "; the file written is " << m_fixture.FilePath();
    EXPECT_EQ(strWritten, std::string(vStored.begin(), vStored.end()));

    // A second write of the same loaded tree writes the same file.
    WriteRawTree(m_fixture.m_tree, m_fixture.AtlasFolder(), m_fixture.m_document);
    // This fails if writing changes the tree, for example by scaling lengths in place or by adding
    // the billboard material to the record.
    EXPECT_EQ(ReadText(m_fixture.FilePath()), strWritten);
}

TEST_F(RawTreeWriterTest, EveryElementIsThereEvenWhenEmpty)
{
    OneLodTree();
    // An inverted box is no box: no Bounds.
    Record().m_vLods[0].m_vBoundsMin = ZelVector3(1.0f, 0.0f, 0.0f);
    // Only x is inverted (1 > 0), while y and z are in order: one bad axis is enough to drop the
    // element.
    Record().m_vLods[0].m_vBoundsMax = ZelVector3(0.0f, 1.0f, 1.0f);
    SCompilerCollisionObject sphere;
    sphere.m_fRadius = 1.0f;
    Record().m_vCollisionObjects.push_back(sphere);
    // Only level 1 is filled. Level 0 keeps its zeros, so the checks below would notice swapped
    // levels.
    for (float& fSample : Record().m_sWind.m_asBranchLevels[1].m_afWhip)
        fSample = 1.0f;
    Record().m_vColorSets[0].m_fShininess = 13.6f;
    Map(SCompilerLod::BRANCH)[0] = MakeRawFixtureGeometry(3);
    // The last argument selects a horizontal billboard: with true only Horizontal is expected
    // below, while a later test passes false and expects one Vertical entry.
    m_fixture.AddBillboard(ZelVector2(), ZelVector2(16.0f, 16.0f), false, true);
    ASSERT_TRUE(Write());

    EXPECT_EQ(Xml().GetCurrentName(), "VerdaxionRaw");
    EXPECT_EQ(Attribute({}, "Exporter"), "Compiler");
    EXPECT_EQ(Attribute({}, "VersionMajor"), "6");
    EXPECT_EQ(Attribute({}, "VersionMinor"), "0");
    EXPECT_EQ(Attribute({}, "UsedAsGrass"), "false");
    Xml().ToTop();
    EXPECT_EQ(ChildNames(Xml()), (std::vector<std::string>{"UserData", "CollisionObjects", "Wind", "Materials",
                                                           "Lods", "Billboards"}));
    EXPECT_EQ(Attribute({"CollisionObjects"}, "Count"), "1");
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"CollisionObjects", "CollisionObject"}));
    EXPECT_EQ(Xml().ReadAttributeString("Type", ""), "Sphere");
    EXPECT_EQ(ChildNames(Xml()), std::vector<std::string>{"Position"}) << "a sphere has no Position2";

    // Ten values, each followed by a space. Whole numbers in these lists keep their point ("1."),
    // whereas attributes are written without it ("0").
    EXPECT_EQ(Text({"Wind", "Branch", "Level1", "Whip"}), "1. 1. 1. 1. 1. 1. 1. 1. 1. 1. ");
    EXPECT_EQ(Attribute({"Wind", "Branch", "Level1", "Whip"}, "Count"), "10");
    EXPECT_EQ(Text({"Wind", "Branch", "Level0", "Whip"}), "0. 0. 0. 0. 0. 0. 0. 0. 0. 0. ");
    EXPECT_EQ(Attribute({"Wind", "Branch", "Level0", "Whip"}, "Count"), "10");

    // The record holds 13.6, so the shininess is converted on the way out and not copied.
    EXPECT_EQ(Attribute({"Materials", "Material"}, "Shininess"), "0.1");
    EXPECT_EQ(Attribute({"Materials"}, "Count"), "2") << "the billboard material counts";
    EXPECT_EQ(MaterialAttributes("Name"), (std::vector<std::string>{"Plain", "Billboards"}));
    // A list without entries keeps its element, with a Count of 0 and no children.
    EXPECT_EQ(Attribute({"Lods", "Lod", "Bones"}, "Count"), "0");
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Lods", "Lod", "Bones"}));
    EXPECT_TRUE(ChildNames(Xml()).empty());
    // IDs start at 1 and follow first use: the branch geometry gives "Plain" ID 1, and the
    // billboard material comes after it as 2.
    EXPECT_EQ(Attribute({"Billboards"}, "MaterialID"), "2");
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Billboards"}));
    EXPECT_EQ(ChildNames(Xml()), std::vector<std::string>{"Horizontal"});
}

TEST_F(RawTreeWriterTest, LengthsTakeTheSizeScaleAndDistancesTheDistanceScale)
{
    // One pair of size scalars with the text expected for it. S is the product of the two. The
    // strings also fix the number format, which differs between attributes, wind lists and vertex
    // lists.
    struct Case
    {
        double m_dTreeSize;
        double m_dGeneralSize;
        const char* m_pRadius;      // collision radius 0.5 x S
        const char* m_pAnchor;      // first anchor x 1/8 x S
        const char* m_pRipple;      // RollingRipple 0.3 / S
        const char* m_pSeparation;  // RollSeparation 0.6 / S
        const char* m_pThrow;       // TwitchThrow 0.5 x S
    };
    // First row: S = 2.0 x 1.5 = 3, so the radius is 0.5 x 3 = 1.5 and the ripple 0.3 / 3 = 0.1.
    // Last row: S = 0 makes the lengths 0, but the values divided by S are written unscaled (0.3
    // and 0.6) instead of being divided by zero.
    const Case aCases[] = {
        {2.0, 1.5, "1.5", "0.375000 ", "0.1", "0.2", "1.5 "},
        {1.0, 1.0, "0.5", "0.125000 ", "0.3", "0.6", "0.5 "},
        {0.0, 1.0, "0", "0.000000 ", "0.3", "0.6", "0. "},
    };
    for (const Case& c : aCases)
    {
        // Starts each pass with a new record, otherwise the capsules of earlier passes would pile
        // up.
        OneLodTree();
        SCompilerCollisionObject capsule;
        capsule.m_bCapsule = true;
        capsule.m_fRadius = 0.5f;
        Record().m_vCollisionObjects.push_back(capsule);
        Record().m_sWind.m_fBranchRollingRipple = 0.3f;
        Record().m_sWind.m_asLeafGroups[0].m_fRollSeparation = 0.6f;
        Record().m_sWind.m_asLeafGroups[0].m_afTwitchThrow[0] = 0.5f;
        // Distances do not follow S: 5 x 2 = 10 and 40 x 2 = 80 are expected in all three cases,
        // even where S is 0.
        Record().m_fLodNear = 5.0f;
        Record().m_fBillboardEnd = 40.0f;
        Map(SCompilerLod::MESH)[0] = MakeRawFixtureGeometry(3, 1.0f);
        m_fixture.m_tree.Property(CSettingsTree::SIZE_SCALAR)->SetFloat(c.m_dTreeSize);
        m_fixture.General(CSettingsGeneral::SIZE_SCALAR)->SetFloat(c.m_dGeneralSize);
        (void)m_fixture.General(CSettingsGeneral::SIZE_SCALAR)->GetFloat();
        ASSERT_TRUE(Write());

        EXPECT_EQ(Attribute({"CollisionObjects", "CollisionObject"}, "Radius"), c.m_pRadius) << c.m_dTreeSize;
        Xml().ToTop();
        ASSERT_TRUE(ToPath(Xml(), {"CollisionObjects", "CollisionObject"}));
        // A capsule has two ends, so it gets the Position2 that a sphere goes without.
        EXPECT_EQ(ChildNames(Xml()), (std::vector<std::string>{"Position", "Position2"}));
        // Nine characters are one value with six decimals and its space, so only the first vertex
        // is compared.
        EXPECT_EQ(Text({"Lods", "Lod", "Geometries", "Geometry", "Vertices", "AnchorX"}).substr(0, 9), c.m_pAnchor);
        EXPECT_EQ(Attribute({"Wind", "Branch"}, "RollingRipple"), c.m_pRipple) << c.m_dTreeSize;
        EXPECT_EQ(Attribute({"Wind", "Leaf", "Group0"}, "RollSeparation"), c.m_pSeparation) << c.m_dTreeSize;
        // Compares only the first throw, cut to the length of the expected text. The space at its
        // end makes sure that the number stops there.
        EXPECT_EQ(Text({"Wind", "Leaf", "Group0", "TwitchThrow"}).substr(0, std::string(c.m_pThrow).size()),
                  c.m_pThrow);
        // D = 1 x 2 throughout.
        EXPECT_EQ(Attribute({"Lods"}, "Near"), "10");
        EXPECT_EQ(Attribute({"Billboards"}, "Far"), "80");
    }
}

TEST_F(RawTreeWriterTest, MaterialsSplitIntoVariantsAndShareEqualOnes)
{
    OneLodTree();
    Record().m_vLods.push_back(MakeRawFixtureLod(0.0f, 1.0f, 1.0f));
    SCompilerMaterial& seam = AddMaterial("Seam");
    seam.SetFlag(SCompilerMaterial::kFlagBlendBranchIntersections, true);
    // Set before the next AddMaterial call, which can invalidate the reference.
    seam.m_strUserData = "seam";
    // Copied from material 0 and not from "Seam", so it differs from "Plain" by name alone and has
    // to share its ID.
    AddMaterial("PlainTwin");
    // Material 0 in leaf and leafGroup2; in branch and branchBlended without
    // the seam flag; material 1 in both branch maps with it; material 2 equal
    // to 0 but for its name.
    Map(SCompilerLod::BRANCH)[0] = MakeRawFixtureGeometry(4);
    Map(SCompilerLod::BRANCH_BLENDED)[0] = MakeRawFixtureGeometry(3, 1.0f);
    Map(SCompilerLod::BRANCH)[1] = MakeRawFixtureGeometry(3, 2.0f);
    Map(SCompilerLod::BRANCH_BLENDED)[1] = MakeRawFixtureGeometry(3, 3.0f);
    Map(SCompilerLod::LEAF)[0] = MakeRawFixtureGeometry(3, 4.0f);
    Map(SCompilerLod::LEAF_GROUP2)[0] = MakeRawFixtureGeometry(3, 5.0f);
    Map(SCompilerLod::MESH)[2] = MakeRawFixtureGeometry(3, 6.0f);
    Map(SCompilerLod::CAP)[2].m_vVertices = MakeRawFixtureVertices(3); // no indices: not written
    Map(SCompilerLod::FROND, 1)[2] = MakeRawFixtureGeometry(3, 7.0f);
    ASSERT_TRUE(Write());

    // First use: 0 branch, 1 branch (UseBranchSeamBlending, not the seam
    // variant), 1 seam variant, 0 group 2; material 2 and the later LOD
    // reuse ID 1 and its name.
    EXPECT_EQ(MaterialAttributes("ID"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(MaterialAttributes("Name"), (std::vector<std::string>{"Plain", "Seam", "Seam", "Plain"}));
    EXPECT_EQ(MaterialAttributes("WindLeafGroup2"), (std::vector<std::string>{"false", "false", "false", "true"}));
    // Both variants of "Seam" carry this attribute. What sets them apart is BranchSeamBlending in
    // RenderState, read in the loop below.
    EXPECT_EQ(MaterialAttributes("UseBranchSeamBlending"),
              (std::vector<std::string>{"false", "true", "true", "false"}));
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Materials"}));
    std::vector<std::string> vSeam;
    for (int nMaterial = 0; nMaterial < 4; ++nMaterial)
    {
        ASSERT_TRUE(ToNthChild(Xml(), "Material", nMaterial));
        ASSERT_TRUE(Xml().ToChild("RenderState"));
        vSeam.push_back(Xml().ReadAttributeString("BranchSeamBlending", ""));
        // Two steps up, from RenderState to Material and from there to Materials, because
        // ToNthChild searches the children of the current element.
        Xml().ToParent();
        Xml().ToParent();
    }
    // Only ID 3, made for the blended branch geometry of "Seam", turns the blending on.
    EXPECT_EQ(vSeam, (std::vector<std::string>{"0", "0", "1", "0"}));

    // Branch, Cap (none), Leaf, Mesh; then ID order within a kind.
    EXPECT_EQ(GeometryAttributes(0, "Type"),
              (std::vector<std::string>{"Branch", "Branch", "Branch", "Leaf", "Leaf", "Mesh"}));
    // Geometry from LEAF_GROUP2 is also of type "Leaf" and is told apart by its material, 4
    // instead of 1. The final 1 is the mesh of "PlainTwin", written with the ID of "Plain".
    EXPECT_EQ(GeometryAttributes(0, "MaterialID"), (std::vector<std::string>{"1", "2", "3", "1", "4", "1"}));
    EXPECT_EQ(GeometryAttributes(1, "Type"), std::vector<std::string>{"Frond"});
    EXPECT_EQ(GeometryAttributes(1, "MaterialID"), std::vector<std::string>{"1"});
    EXPECT_EQ(Attribute({"Lods", "Lod", "Geometries"}, "Count"), "6");

    // One "Branch" geometry holds both maps of material 0, the blended
    // indices after the branch vertices.
    ASSERT_TRUE(ToGeometry(0, 0));
    EXPECT_EQ(Xml().ReadAttributeString("MaterialID", ""), "1");
    ASSERT_TRUE(Xml().ToChild("Vertices"));
    // 4 branch vertices and 3 blended ones make 7. The blended indices 0 1 2 move up by 4 to 4 5
    // 6, so the highest index is 6.
    EXPECT_EQ(Xml().ReadAttributeString("Count", ""), "7");
    EXPECT_EQ(ChildNames(Xml()).size(), 38u);
    Xml().ToParent();
    ASSERT_TRUE(Xml().ToChild("Indices"));
    EXPECT_EQ(Xml().GetCurrentText(), "0 1 2 0 2 3 4 5 6 ");
    EXPECT_EQ(Xml().ReadAttributeString("Count", ""), "9");
    EXPECT_EQ(Xml().ReadAttributeString("Max", ""), "6");
    // Position 3 is the first "Leaf" geometry, after the three of type "Branch".
    ASSERT_TRUE(ToGeometry(0, 3));
    ASSERT_TRUE(Xml().ToChild("Vertices"));
    const std::vector<std::string> vLeafComponents = ChildNames(Xml());
    // The set of vertex components depends on the geometry type: 33 here against 38 for a branch.
    // The check is fatal because back() needs a list that is not empty.
    ASSERT_EQ(vLeafComponents.size(), 33u);
    EXPECT_EQ(vLeafComponents.back(), "BoneID");
}

TEST_F(RawTreeWriterTest, AtlasMaterialsNameThePagesAndMapTheirCoordinatesIntoTheirRectangle)
{
    m_fixture.BuildFixtureTree();
    ASSERT_TRUE(Write());
    // The twin differs from the leaf only by its name: its first variant is
    // the group-2 one, and the leaf's mesh reuses ID 2.
    EXPECT_EQ(MaterialAttributes("Name"), (std::vector<std::string>{"Atlas", "Leaf", "LeafTwin", "Billboards"}));
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Materials", "Material", "Textures"}));
    EXPECT_EQ(Xml().ReadAttributeString("Diffuse", ""), "Forest_d.tga");
    EXPECT_EQ(Xml().ReadAttributeString("Normal", ""), "Forest_n.tga");
    EXPECT_EQ(Xml().ReadAttributeString("Specular", "<none>"), "<none>");
    EXPECT_EQ(Xml().ReadAttributeString("Detail", ""), "moss.detail.tga");
    Xml().ToTop();
    // Position 1 is "Leaf", which names its own image files and not an atlas page.
    ASSERT_TRUE(ToPath(Xml(), {"Materials"}) && ToNthChild(Xml(), "Material", 1) && Xml().ToChild("Textures"));
    EXPECT_EQ(Xml().ReadAttributeString("Diffuse", ""), "leaf.tga");
    EXPECT_EQ(Xml().ReadAttributeString("Specular", ""), "leaf_s.tga");
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Materials"}) && ToNthChild(Xml(), "Material", 3) && Xml().ToChild("Textures"));
    EXPECT_EQ(Xml().ReadAttributeString("Diffuse", ""), "Forest_Billboards_d.tga");
    EXPECT_EQ(Xml().ReadAttributeString("Normal", ""), "Forest_Billboards_n.tga");
    Xml().ToParent();
    ASSERT_TRUE(Xml().ToChild("RenderState"));
    EXPECT_EQ(Xml().ReadAttributeString("WindEffect", ""), "1") << "the first material's last LOD";

    // The rotated placement: (u, v) = (0, 1) -> (0, 0) -> (x, y); (1, 0) ->
    // (1, 1) -> (x + w, y + h). The copied leaf keeps its coordinates.
    const SAtlasRect rect = m_fixture.m_atlas.GetTextureMap().begin()->second->GetImageRect();
    // The corner values expected below hold only for a rotated placement.
    ASSERT_TRUE(rect.rotated);
    ASSERT_TRUE(ToGeometry(0, 0));
    const std::string strU = Text({"Lods", "Lod", "Geometries", "Geometry", "Vertices", "TexcoordU"});
    const std::string strV = Text({"Lods", "Lod", "Geometries", "Geometry", "Vertices", "TexcoordV"});
    // stof stops at the first space, so this reads the first vertex from the whole list.
    EXPECT_NEAR(std::stof(strU), rect.x, 1e-6);
    EXPECT_NEAR(std::stof(strV), rect.y, 1e-6);
    // Searching from size - 2 skips the space at the end and finds the one before the last number.
    // In "0.1 0.9 " (8 characters) the search starts at 6 and stops at 3, and stof then reads 0.9.
    EXPECT_NEAR(std::stof(strU.substr(strU.rfind(' ', strU.size() - 2))), rect.x + rect.width, 1e-6);
    EXPECT_NEAR(std::stof(strV.substr(strV.rfind(' ', strV.size() - 2))), rect.y + rect.height, 1e-6);

    // Merged: the billboards are on the atlas page itself.
    m_fixture.m_atlas.GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->SetBool(true);
    (void)m_fixture.m_atlas.GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->GetBool();
    ASSERT_TRUE(Write());
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Materials"}) && ToNthChild(Xml(), "Material", 3) && Xml().ToChild("Textures"));
    EXPECT_EQ(Xml().ReadAttributeString("Diffuse", ""), "Forest_d.tga");
}

// Together with the corners in the test before, this fits (u, v) -> (x + (1 - v) * w, y + u * h)
// for a rotated image. The origin (0, 0) therefore lands on (x + w, y), and on (x, y) without
// rotation.
TEST_F(RawTreeWriterTest, ARotatedPlacementPutsTheOriginAtTheRightEdge)
{
    OneLodTree();
    SCompilerMaterial& material = Record().m_vMaterials[0];
    // These paths must match the ones given to Place below, which link the material to its place
    // in the atlas.
    material.m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = "/maps/a.png";
    material.m_astrLayerFiles[SCompilerMaterial::LAYER_SPECULAR] = "/maps/a_s.png";
    SCompilerGeometry& geometry = Map(SCompilerLod::LEAF)[0];
    geometry = MakeRawFixtureGeometry(3);
    // Only the first vertex is set, as stof reads only the first number of each list.
    geometry.m_vVertices[0].m_vTexCoord = ZelVector2(0.0f, 0.0f);
    for (bool bRotated : {false, true})
    {
        CSettingsAtlasTexture* pPlaced = m_fixture.Place("/maps/a.png", "", "/maps/a_s.png", ZelVector2(8.0f, 4.0f),
                                                         bRotated);
        ASSERT_NE(pPlaced, nullptr);
        const SAtlasRect rect = pPlaced->GetImageRect();
        ASSERT_TRUE(Write());
        ASSERT_TRUE(ToGeometry(0, 0));
        EXPECT_NEAR(std::stof(Text({"Lods", "Lod", "Geometries", "Geometry", "Vertices", "TexcoordU"})),
                    bRotated ? rect.x + rect.width : rect.x, 1e-6);
        // The same y is expected in both passes: without rotation it comes from v = 0, with
        // rotation from u = 0.
        EXPECT_NEAR(std::stof(Text({"Lods", "Lod", "Geometries", "Geometry", "Vertices", "TexcoordV"})), rect.y,
                    1e-6);
        EXPECT_EQ(Attribute({"Materials", "Material", "Textures"}, "Specular"), "Forest_s.tga");
    }
}

TEST_F(RawTreeWriterTest, BillboardsWithoutModelMaterialsHaveNoRenderState)
{
    OneLodTree();
    // The billboard material takes its render state from the first model material. With none to
    // take it from, only Textures is written.
    Record().m_vMaterials.clear();
    m_fixture.AddBillboard(ZelVector2(), ZelVector2(16.0f, 16.0f), false, false);
    ASSERT_TRUE(Write());
    // With no model material before it, the billboard material gets the first ID.
    EXPECT_EQ(MaterialAttributes("ID"), std::vector<std::string>{"1"});
    Xml().ToTop();
    ASSERT_TRUE(ToPath(Xml(), {"Materials", "Material"}));
    EXPECT_EQ(ChildNames(Xml()), std::vector<std::string>{"Textures"});
    EXPECT_EQ(Attribute({"Lods", "Lod", "Geometries"}, "Count"), "0");
    EXPECT_EQ(Attribute({"Billboards", "Vertical"}, "Count"), "1");
}

TEST_F(RawTreeWriterTest, EightTreesWrittenAtOnceUnderACommaLocaleUseDecimalPoints)
{
    m_fixture.BuildFixtureTree();
    std::vector<std::unique_ptr<CRawFixtureTree>> vTrees;
    for (int i = 0; i < 8; ++i)
    {
        vTrees.push_back(std::make_unique<CRawFixtureTree>());
        // The name decides the file name, so no two threads write to the same file. The contents
        // must not depend on it, since all eight files are compared with the first.
        vTrees.back()->SetName(("Tree " + std::to_string(i)).c_str());
        vTrees.back()->SetOwningAtlas(&m_fixture.m_atlas);
        (void)vTrees.back()->Property(CSettingsTree::SIZE_SCALAR)->GetFloat();
        // Each tree gets its own copy of the record, while the atlas and the document are shared
        // by all eight writes.
        vTrees.back()->GetRecord() = Record();
    }
    // Written alone first: the others must match it.
    WriteRawTree(*vTrees[0], m_fixture.AtlasFolder(), m_fixture.m_document);
    const std::string strSingle = ReadText(m_fixture.AtlasFolder() + "Tree 0.xml");
    // ReadText gives an empty string on failure, so without this check eight failed writes would
    // compare as equal.
    ASSERT_FALSE(strSingle.empty());

    DecimalCommaLocale locale(LC_ALL);
    // The locale may not be installed on the machine. The test is then skipped, because it could
    // prove nothing about decimal commas.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
#pragma omp parallel for schedule(static, 1) num_threads(8)
    for (int i = 0; i < 8; ++i)
        WriteRawTree(*vTrees[static_cast<size_t>(i)], m_fixture.AtlasFolder(), m_fixture.m_document);
    locale.Restore();

    for (int i = 0; i < 8; ++i)
    {
        const std::string strText = ReadText(m_fixture.AtlasFolder() + "Tree " + std::to_string(i) + ".xml");
        // The file has no commas at all, so any comma found here points to a number formatted with
        // the locale.
        EXPECT_EQ(strText.find(','), std::string::npos) << i;
        EXPECT_EQ(strText, strSingle) << i;
    }
}

TEST_F(RawTreeWriterTest, AFailedSaveIsReportedAndLeavesNoFile)
{
    OneLodTree();
    Map(SCompilerLod::BRANCH)[0] = MakeRawFixtureGeometry(3);
    // The subfolder is never created, so opening the file fails with ENOENT.
    const std::string strFolder = m_fixture.AtlasFolder() + "missing/";
    m_fixture.m_host.App().ClearRecords();
    WriteRawTree(m_fixture.m_tree, strFolder, m_fixture.m_document);
    // Compares the whole list, so exactly one line may be printed. The reason comes from strerror
    // because its wording differs between platforms.
    EXPECT_EQ(m_fixture.m_host.App().ConsoleLines(),
              std::vector<std::string>{"<error>Could not save tree [" + strFolder + "Oak.xml]: " +
                                       std::strerror(ENOENT) + "\n"});
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(strFolder + "Oak.xml")));
}
} // namespace
