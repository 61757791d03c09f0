#include "ModelFileFixture.h"

#include "forces/CCollisionObject.h"

#include <string>
#include <vector>

namespace
{

// A model file root holding the given blocks.
std::string RootWith(const std::string& strBlocks)
{
    return "<Verdaxion Version=\"7\">" + strBlocks + "</Verdaxion>";
}

using ModelFileBlocks = ModelFileTest;

TEST_F(ModelFileBlocks, BlurIsReadAsAPercentageOrAFraction)
{
    struct Case
    {
        const char* pName;
        const char* pBlock;
        float fBlur;
    };
    const Case cases[] = {
        {"old percentage", "<AmbientOcclusionDialog><Blur>5</Blur></AmbientOcclusionDialog>", 0.05f},
        {"fraction wins",
         "<AmbientOcclusionDialog><BlurPercentage>0.2</BlurPercentage><Blur>5</Blur></AmbientOcclusionDialog>", 0.2f},
        {"fraction only", "<AmbientOcclusionDialog><BlurPercentage>0.3</BlurPercentage></AmbientOcclusionDialog>",
         0.3f},
        {"neither", "<AmbientOcclusionDialog><Samples>4</Samples></AmbientOcclusionDialog>", 0.01f},
        {"no block", "", 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CTreeDocument document;
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, RootWith(c.pBlock)));
        document.SerializeAmbientOcclusionDialog(xml, false);
        EXPECT_EQ(c.fBlur, document.GetTreeModel().GetAmbientOcclusionSettings().m_fBlur);
        EXPECT_EQ("Verdaxion", xml.GetCurrentName()) << "the cursor stays on the root";
    }
}

TEST_F(ModelFileBlocks, DialogSettingsTravelWithTheModel)
{
    AmbientOcclusionSettings& ao = m_document.GetTreeModel().GetAmbientOcclusionSettings();
    ao = {4, 0.5f, 0.25f, 0.75f, 1.5f, 0.375f};
    SCollisionGenerationParams& collision = m_document.GetTreeModel().GetCollisionGenerationParams();
    collision = {false, false, 7, 0.25f, false, false, true, false, 9, 0.125f};

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.SerializeAmbientOcclusionDialog(xml, true);
    m_document.SerializeCollisionDialog(xml, true);
    EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    const std::string strText = XmlText(xml);
    // The collision block keeps the dialog's order, not the record's.
    EXPECT_NE(
        std::string::npos,
        strText.find("<GenerateCollisionDialog>\n\t\t<ClearExisting>false</ClearExisting>\n\t\t<Capsules>false"
                     "</Capsules>\n\t\t<BranchCapsules>7</BranchCapsules>\n\t\t<EncompassPercentage>0.25"
                     "</EncompassPercentage>\n\t\t<Spheres>false</Spheres>\n\t\t<LeafSpheres>9</LeafSpheres>\n\t\t"
                     "<LeafEncompassPercentage>0.125</LeafEncompassPercentage>\n\t\t<SphereLeaves>false"
                     "</SphereLeaves>\n\t\t<SphereForces>true</SphereForces>\n\t\t<SphereZones>false</SphereZones>"))
        << strText;
    EXPECT_NE(
        std::string::npos,
        strText.find("<AmbientOcclusionDialog>\n\t\t<Samples>4</Samples>\n\t\t<BlurPercentage>0.5</BlurPercentage>"
                     "\n\t\t<GlobalOffset>0.25</GlobalOffset>\n\t\t<SkyInfluence>0.75</SkyInfluence>\n\t\t"
                     "<GroundEffect>1.5</GroundEffect>\n\t\t<GroundHeight>0.375</GroundHeight>"))
        << strText;

    CTreeDocument other;
    other.SerializeAmbientOcclusionDialog(xml, false);
    other.SerializeCollisionDialog(xml, false);
    const AmbientOcclusionSettings& aoRead = other.GetTreeModel().GetAmbientOcclusionSettings();
    EXPECT_EQ(4, aoRead.m_nSamples);
    EXPECT_EQ(0.5f, aoRead.m_fBlur);
    EXPECT_EQ(0.375f, aoRead.m_fGroundHeight);
    const SCollisionGenerationParams& read = other.GetTreeModel().GetCollisionGenerationParams();
    EXPECT_FALSE(read.m_bClearExisting);
    EXPECT_EQ(7, read.m_nBranchCapsules);
    EXPECT_EQ(0.125f, read.m_fLeafEncompassPercentage);
    EXPECT_TRUE(read.m_bSphereForces);
    EXPECT_FALSE(read.m_bSphereZones);

    // Missing elements keep their values; a missing block keeps them all.
    ZelMasterXMLInterface partial;
    ASSERT_TRUE(LoadXmlText(partial, RootWith("<GenerateCollisionDialog><LeafSpheres>2</LeafSpheres>"
                                              "</GenerateCollisionDialog>")));
    other.SerializeCollisionDialog(partial, false);
    other.SerializeAmbientOcclusionDialog(partial, false);
    EXPECT_EQ(2, read.m_nLeafSpheres);
    EXPECT_EQ(7, read.m_nBranchCapsules);
    EXPECT_EQ(4, aoRead.m_nSamples);
}

TEST_F(ModelFileBlocks, DrawStateFallsBackToTheInitialFlagsAndMode)
{
    struct Case
    {
        const char* pName;
        const char* pBlock;
        uint32_t uiFlags;
        int nMode;
        bool bNodeEditing;
    };
    // The model starts each case with flags 0x12, mode 3 and node editing on.
    const Case cases[] = {
        {"no block keeps the current state", "", 0x12u, 3, true},
        {"empty block takes the initial flags and mode", "<DrawFlags/>", 0xFFFFFE1Fu, 11, true},
        {"no render mode", "<DrawFlags><DrawFlags>5</DrawFlags></DrawFlags>", 5u, 11, true},
        {"all three",
         "<DrawFlags><DrawFlags>-1</DrawFlags><RenderMode>6</RenderMode><NodeEditing>false</NodeEditing>"
         "</DrawFlags>",
         0xFFFFFFFFu, 6, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CTreeDocument document;
        CTreeModel& model = document.GetTreeModel();
        model.SetDrawFlags(0x12u);
        model.SetRenderMode(3);
        model.SetNodeEditing(true);
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, RootWith(c.pBlock)));
        document.SerializeDrawState(xml, false);
        EXPECT_EQ(c.uiFlags, model.GetDrawFlags());
        EXPECT_EQ(c.nMode, model.GetRenderMode());
        EXPECT_EQ(c.bNodeEditing, model.IsNodeEditingMode());
        EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    }
}

TEST_F(ModelFileBlocks, UnwrapSettingsAreSharedByEveryDocument)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, RootWith("<UnwrapDialog><TextureSize>1024</TextureSize><Suffix>_lm</Suffix>"
                                          "<Margin>0.125</Margin><UseAO>false</UseAO><Fronds>2</Fronds>"
                                          "<Algorithm>3</Algorithm></UnwrapDialog>")));
    CTreeDocument first;
    first.SerializeUnwrapDialog(xml, false);
    UnwrapSettings& settings = GetUnwrapSettings();
    EXPECT_EQ(1024, settings.m_nTextureSize);
    EXPECT_EQ("_lm", settings.m_strSuffix);
    EXPECT_EQ(0.125f, settings.m_fMargin);
    EXPECT_FALSE(settings.m_bUseAO);
    EXPECT_EQ(2, settings.m_nFrondMode);
    EXPECT_EQ(3, settings.m_nAlgorithm);

    // Another document writes what the first one read.
    CTreeDocument second;
    ZelMasterXMLInterface written;
    written.New("Verdaxion");
    second.SerializeUnwrapDialog(written, true);
    const std::string strText = XmlText(written);
    EXPECT_NE(std::string::npos,
              strText.find("<UnwrapDialog>\n\t\t<Suffix>_lm</Suffix>\n\t\t<TextureSize>1024</TextureSize>\n\t\t<Favor>"
                           "0.6</Favor>\n\t\t<Margin>0.125</Margin>\n\t\t<UseDetail>true</UseDetail>\n\t\t"
                           "<UseBranchBlending>true</UseBranchBlending>\n\t\t<UseAO>false</UseAO>\n\t\t<Branches>2"
                           "</Branches>\n\t\t<Fronds>2</Fronds>\n\t\t<Caps>2</Caps>\n\t\t<FacingLeaves>1</FacingLeaves>"
                           "\n\t\t<NonFacingLeaves>1</NonFacingLeaves>\n\t\t<Meshes>1</Meshes>\n\t\t<Algorithm>3"
                           "</Algorithm>\n\t</UnwrapDialog>"))
        << strText;

    // A file without the block keeps everything; a block without
    // "Algorithm" resets only that.
    ZelMasterXMLInterface without;
    ASSERT_TRUE(LoadXmlText(without, RootWith("")));
    second.SerializeUnwrapDialog(without, false);
    EXPECT_EQ(1024, settings.m_nTextureSize);
    EXPECT_EQ(3, settings.m_nAlgorithm);
    ZelMasterXMLInterface noAlgorithm;
    ASSERT_TRUE(LoadXmlText(noAlgorithm, RootWith("<UnwrapDialog><Caps>0</Caps></UnwrapDialog>")));
    second.SerializeUnwrapDialog(noAlgorithm, false);
    EXPECT_EQ(0, settings.m_nAlgorithm);
    EXPECT_EQ(0, settings.m_nCapMode);
    EXPECT_EQ(1024, settings.m_nTextureSize);
}

TEST_F(ModelFileBlocks, CoreCollisionObjectsInPlainGeometricForm)
{
    ZelMasterXMLInterface empty;
    empty.New("Verdaxion");
    m_document.WriteCoreCollisionObjects(empty);
    EXPECT_NE(std::string::npos, XmlText(empty).find("<CoreCollisionObjects />")) << XmlText(empty);

    CTreeModel& model = m_document.GetTreeModel();
    CCollisionObject* pCapsule = CreateCollisionObject(&model);
    CCollisionObject* pSphere = CreateCollisionObject(&model);
    ASSERT_NE(nullptr, pCapsule);
    ASSERT_NE(nullptr, pSphere);
    pCapsule->SetShape(ZelVector3(1.5f, 2, 3), 0.25f, true, ZelVector3(4, 5, -6.5f));
    pCapsule->SetUserData("trunk");
    pSphere->SetShape(ZelVector3(0, 0.5f, 0), 2, false, ZelVector3(9, 9, 9));

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.WriteCoreCollisionObjects(xml);
    EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    const std::string strText = XmlText(xml);
    EXPECT_NE(
        std::string::npos,
        strText.find("<CoreCollisionObjects>\n\t\t<Capsule>\n\t\t\t<Position X=\"1.5\" Y=\"2\" Z=\"3\" />\n\t\t\t"
                     "<Position2 X=\"4\" Y=\"5\" Z=\"-6.5\" />\n\t\t\t<Radius>0.25</Radius>\n\t\t\t<UserData>trunk"
                     "</UserData>\n\t\t</Capsule>\n\t\t<Sphere>\n\t\t\t<Position X=\"0\" Y=\"0.5\" Z=\"0\" />\n\t\t\t"
                     "<Radius>2</Radius>\n\t\t</Sphere>\n\t</CoreCollisionObjects>"))
        << strText;
}

TEST_F(ModelFileBlocks, StatisticsHoldTheTriangleTotal)
{
    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.WriteStatistics(xml);
    EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    ASSERT_TRUE(xml.ToChild("Statistics"));
    EXPECT_EQ(0, xml.ReadInt("TotalTriangles", -1));
}

} // namespace
