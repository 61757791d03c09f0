/*
 * Checks how a document reads and writes the separate blocks of a model file: dialog settings,
 * draw state, unwrap settings, collision objects and statistics. The tests put XML text or a new
 * root into an XML interface, call one Serialize or Write method of the document, and then look at
 * the model or at the resulting text. The flag of the Serialize methods picks the direction, true
 * to write and false to read. Those methods look for their block below the cursor, so the cursor
 * has to be on the root before a call and back on it afterwards. The Compare overloads list the
 * fields of each record by element name, and the round trip helper uses those lists both for the
 * expected file order and for the values.
 */
#include "ModelFileFixture.h"

#include "../node/NodeDrawDoubles.h"

#include "forces/CCollisionObject.h"
#include "node/NodeSkin.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

// A model file root holding the given blocks.
std::string RootWith(const std::string& strBlocks)
{
    // The text goes in as it is, without escaping, so it must already be well-formed XML. An empty
    // string gives a root without blocks, which stands for a file that lacks them.
    return "<Verdaxion Version=\"7\">" + strBlocks + "</Verdaxion>";
}

using ModelFileBlocks = ModelFileTest;

// Per field, by its element name: whether two records agree on it. Each
// record's fields are listed here on their own, in the written order, apart
// from the document's tables.
using FieldMatches = std::vector<std::pair<std::string, bool>>;

// Reals are compared with ==, so a round trip passes only with values that survive their decimal
// text exactly, such as 0.375. The pairs must stay in file order because the names are later
// compared with the block's children as a sequence.
FieldMatches Compare(const AmbientOcclusionSettings& a, const AmbientOcclusionSettings& b)
{
    return {{"Samples", a.m_nSamples == b.m_nSamples},
            {"BlurPercentage", a.m_fBlur == b.m_fBlur},
            {"GlobalOffset", a.m_fGlobalOffset == b.m_fGlobalOffset},
            {"SkyInfluence", a.m_fSkyInfluence == b.m_fSkyInfluence},
            {"GroundEffect", a.m_fGroundEffect == b.m_fGroundEffect},
            {"GroundHeight", a.m_fGroundHeight == b.m_fGroundHeight}};
}

// The two leaf sphere values come straight after Spheres here, as in the file, although the record
// holds them last. Sorting this list by the record would make the name check fail.
FieldMatches Compare(const SCollisionGenerationParams& a, const SCollisionGenerationParams& b)
{
    return {{"ClearExisting", a.m_bClearExisting == b.m_bClearExisting},
            {"Capsules", a.m_bCapsules == b.m_bCapsules},
            {"BranchCapsules", a.m_nBranchCapsules == b.m_nBranchCapsules},
            {"EncompassPercentage", a.m_fEncompassPercentage == b.m_fEncompassPercentage},
            {"Spheres", a.m_bSpheres == b.m_bSpheres},
            {"LeafSpheres", a.m_nLeafSpheres == b.m_nLeafSpheres},
            {"LeafEncompassPercentage", a.m_fLeafEncompassPercentage == b.m_fLeafEncompassPercentage},
            {"SphereLeaves", a.m_bSphereLeaves == b.m_bSphereLeaves},
            {"SphereForces", a.m_bSphereForces == b.m_bSphereForces},
            {"SphereZones", a.m_bSphereZones == b.m_bSphereZones}};
}

// Several element names differ from their fields: "Branches" holds m_nBranchMode, for example, and
// "Favor" m_fFavor. The strings have to match the file, not the members.
FieldMatches Compare(const UnwrapSettings& a, const UnwrapSettings& b)
{
    return {{"Suffix", a.m_strSuffix == b.m_strSuffix},
            {"TextureSize", a.m_nTextureSize == b.m_nTextureSize},
            {"Favor", a.m_fFavor == b.m_fFavor},
            {"Margin", a.m_fMargin == b.m_fMargin},
            {"UseDetail", a.m_bUseDetail == b.m_bUseDetail},
            {"UseBranchBlending", a.m_bUseBranchBlending == b.m_bUseBranchBlending},
            {"UseAO", a.m_bUseAO == b.m_bUseAO},
            {"Branches", a.m_nBranchMode == b.m_nBranchMode},
            {"Fronds", a.m_nFrondMode == b.m_nFrondMode},
            {"Caps", a.m_nCapMode == b.m_nCapMode},
            {"FacingLeaves", a.m_nFacingLeafMode == b.m_nFacingLeafMode},
            {"NonFacingLeaves", a.m_nNonFacingLeafMode == b.m_nNonFacingLeafMode},
            {"Meshes", a.m_nMeshMode == b.m_nMeshMode},
            {"Algorithm", a.m_nAlgorithm == b.m_nAlgorithm}};
}

// The model's draw state; initially that of a new model.
struct DrawState
{
    // These initial values are what DrawState() yields when the round trip helper asks for a fresh
    // record, so a tested state must differ from all three.
    uint32_t uiFlags = TreeDrawState::kDefaultDrawFlags;
    int nRenderMode = TreeDrawState::kDefaultRenderMode;
    bool bNodeEditing = false;
};

// Takes a copy, so later changes to the model do not show in it. The flags and mode come from the
// draw state object but node editing from the model itself; the braces follow the member order of
// DrawState.
DrawState DrawStateOf(const CTreeModel& model)
{
    return {model.GetDrawState().GetDrawFlags(), model.GetDrawState().GetRenderMode(), model.IsNodeEditingMode()};
}

// An overload for a further record has to stand above the template below. For a type from outside
// this unnamed namespace, the template finds only the overloads declared before it.
FieldMatches Compare(const DrawState& a, const DrawState& b)
{
    return {{"DrawFlags", a.uiFlags == b.uiFlags},
            {"RenderMode", a.nRenderMode == b.nRenderMode},
            {"NodeEditing", a.bNodeEditing == b.bNodeEditing}};
}

// The block holds one element per field, in order, and every field of the
// read record matches the written one. The written record must differ from
// a fresh one in every field, so a field that one direction skips shows.
template <class Record>
void ExpectEveryFieldRoundTrips(ZelMasterXMLInterface& written, const char* pBlock, const Record& original,
                                const Record& read)
{
    // Puts the block's name into each failure message, since one test calls this helper for
    // several blocks.
    SCOPED_TRACE(pBlock);
    std::vector<std::string> names;
    // Comparing with a default record catches weak test data: a field left at its initial value
    // would look correct after the read even if it was neither written nor read. The same pass
    // collects the element names in order.
    for (const auto& field : Compare(original, Record()))
    {
        EXPECT_FALSE(field.second) << field.first << " is written with its initial value";
        names.push_back(field.first);
    }
    // A missing block ends this helper only; the calling test goes on with its next block.
    ASSERT_TRUE(written.ToChild(pBlock));
    // The lists are compared as sequences, so a missing, additional or swapped element fails. The
    // step back to the parent then leaves the cursor ready for the next block's lookup.
    EXPECT_EQ(names, ChildNames(written));
    written.ToParent();
    for (const auto& field : Compare(read, original))
        EXPECT_TRUE(field.second) << field.first << " did not survive the round trip";
}

// The older Blur element holds a percentage, so 5 is divided by 100 to give 0.05. BlurPercentage,
// despite its name, holds the fraction and is taken unchanged: 0.2 stays 0.2, even with a Blur of
// 5 beside it.
TEST_F(ModelFileBlocks, BlurIsReadAsAPercentageOrAFraction)
{
    struct Case
    {
        const char* pName;
        const char* pBlock;
        float fBlur;
    };
    // The last two rows both expect the initial 0.01: a block with neither element leaves the blur
    // as untouched as no block at all.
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
        // A new document for each case keeps a blur read earlier from passing for the initial
        // value in the rows that set none.
        CTreeDocument document;
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, RootWith(c.pBlock)));
        document.SerializeAmbientOcclusionDialog(xml, false);
        EXPECT_EQ(c.fBlur, document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings().m_fBlur);
        EXPECT_EQ("Verdaxion", xml.GetCurrentName()) << "the cursor stays on the root";
    }
}

TEST_F(ModelFileBlocks, DialogSettingsTravelWithTheModel)
{
    AmbientOcclusionSettings& ao = m_document.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings();
    ao = {4, 0.5f, 0.25f, 0.75f, 1.5f, 0.375f};
    SCollisionGenerationParams& collision = m_document.GetTreeModel().GetCollisionGenerationParams();
    // Here the values follow the record: the closing 9 and 0.125 are the leaf sphere count and
    // leaf percentage, and the single true is SphereForces. In the text below, 9 and 0.125 move up
    // to follow Spheres.
    collision = {false, false, 7, 0.25f, false, false, true, false, 9, 0.125f};

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.SerializeAmbientOcclusionDialog(xml, true);
    m_document.SerializeCollisionDialog(xml, true);
    // Had either call left the cursor inside its block, whatever is written next would be nested
    // there instead of becoming a child of the root.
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

    // Reads from the same interface that was just written, without going through text. This works
    // because both writes left the cursor on the root.
    CTreeDocument other;
    other.SerializeAmbientOcclusionDialog(xml, false);
    other.SerializeCollisionDialog(xml, false);
    // This and the collision record below are references into the other document, so the checks
    // after the partial reads see the updated values without fetching them again.
    const AmbientOcclusionSettings& aoRead = other.GetTreeModel().GetBakeTools().GetAmbientOcclusionSettings();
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
    // Only LeafSpheres is present, so it changes from 9 to 2 while BranchCapsules stays 7. The
    // text has no ambient occlusion block either, so the sample count stays 4.
    ASSERT_TRUE(LoadXmlText(partial, RootWith("<GenerateCollisionDialog><LeafSpheres>2</LeafSpheres>"
                                              "</GenerateCollisionDialog>")));
    other.SerializeCollisionDialog(partial, false);
    other.SerializeAmbientOcclusionDialog(partial, false);
    EXPECT_EQ(2, read.m_nLeafSpheres);
    EXPECT_EQ(7, read.m_nBranchCapsules);
    EXPECT_EQ(4, aoRead.m_nSamples);
}

// A missing element is treated differently by field once the block exists: flags and render mode
// go back to their initial values, while node editing keeps what the model had. Without the block
// all three are kept.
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
        // The starting flags, mode and editing state all differ from the initial ones, otherwise a
        // kept value could not be told from one that was reset.
        model.GetDrawState().SetDrawFlags(0x12u);
        model.GetDrawState().SetRenderMode(3);
        model.GetEditTools().SetNodeEditing(true);
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, RootWith(c.pBlock)));
        document.SerializeDrawState(xml, false);
        EXPECT_EQ(c.uiFlags, model.GetDrawState().GetDrawFlags());
        EXPECT_EQ(c.nMode, model.GetDrawState().GetRenderMode());
        EXPECT_EQ(c.bNodeEditing, model.IsNodeEditingMode());
        EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    }
}

TEST_F(ModelFileBlocks, UnwrapSettingsAreSharedByEveryDocument)
{
    ZelMasterXMLInterface xml;
    // TextureSize stands before Suffix here, unlike in the written order, so the read must find
    // elements by name and not by position.
    ASSERT_TRUE(LoadXmlText(xml, RootWith("<UnwrapDialog><TextureSize>1024</TextureSize><Suffix>_lm</Suffix>"
                                          "<Margin>0.125</Margin><UseAO>false</UseAO><Fronds>2</Fronds>"
                                          "<Algorithm>3</Algorithm></UnwrapDialog>")));
    CTreeDocument first;
    first.SerializeUnwrapDialog(xml, false);
    // A reference to the one shared record, so it also shows what the second document reads
    // further down.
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
    // Elements that the first text did not mention, such as Favor with 0.6 and Branches with 2,
    // appear with their initial values, which the fixture restores before each test. The closing
    // tag in the search text means that nothing may follow Algorithm.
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
    // Caps goes from 2 to 0 because the block says so, and Algorithm from 3 to 0 because the block
    // leaves it out. TextureSize is left out too but stays 1024.
    ASSERT_TRUE(LoadXmlText(noAlgorithm, RootWith("<UnwrapDialog><Caps>0</Caps></UnwrapDialog>")));
    second.SerializeUnwrapDialog(noAlgorithm, false);
    EXPECT_EQ(0, settings.m_nAlgorithm);
    EXPECT_EQ(0, settings.m_nCapMode);
    EXPECT_EQ(1024, settings.m_nTextureSize);
}

TEST_F(ModelFileBlocks, EveryFieldOfTheReadBlocksRoundTrips)
{
    CTreeModel& model = m_document.GetTreeModel();
    AmbientOcclusionSettings& ao = model.GetBakeTools().GetAmbientOcclusionSettings();
    // Each value set from here on has to differ from the initial one, or the helper reports it.
    // The reals are short binary fractions such as 0.625, which come back from their decimal text
    // unchanged and so pass the exact comparison.
    ao.m_nSamples = 3;
    ao.m_fBlur = 0.5f;
    ao.m_fGlobalOffset = 0.75f;
    ao.m_fSkyInfluence = 0.625f;
    ao.m_fGroundEffect = 2.5f;
    ao.m_fGroundHeight = 0.375f;
    SCollisionGenerationParams& collision = model.GetCollisionGenerationParams();
    collision.m_bClearExisting = false;
    collision.m_bCapsules = false;
    collision.m_nBranchCapsules = 8;
    collision.m_fEncompassPercentage = 0.25f;
    collision.m_bSpheres = false;
    collision.m_bSphereLeaves = false;
    collision.m_bSphereForces = false;
    collision.m_bSphereZones = false;
    collision.m_nLeafSpheres = 6;
    collision.m_fLeafEncompassPercentage = 0.125f;
    model.GetDrawState().SetDrawFlags(0x1234u);
    model.GetDrawState().SetRenderMode(4);
    model.GetEditTools().SetNodeEditing(true);
    UnwrapSettings& unwrap = GetUnwrapSettings();
    unwrap.m_strSuffix = "_lm";
    unwrap.m_nTextureSize = 512;
    unwrap.m_fFavor = 0.25f;
    unwrap.m_fMargin = 0.125f;
    unwrap.m_bUseDetail = false;
    unwrap.m_bUseBranchBlending = false;
    unwrap.m_bUseAO = false;
    unwrap.m_nBranchMode = 0;
    unwrap.m_nFrondMode = 2;
    unwrap.m_nCapMode = 1;
    unwrap.m_nFacingLeafMode = 0;
    unwrap.m_nNonFacingLeafMode = 2;
    unwrap.m_nMeshMode = 0;
    unwrap.m_nAlgorithm = 5;
    // A copy is needed because the shared record is reset before the read; a reference would then
    // show the values read back and compare them with themselves.
    const UnwrapSettings unwrapWritten = unwrap;

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.SerializeAmbientOcclusionDialog(xml, true);
    m_document.SerializeCollisionDialog(xml, true);
    m_document.SerializeDrawState(xml, true);
    m_document.SerializeUnwrapDialog(xml, true);
    // The written XML is turned into text and parsed again, so the values pass through their text
    // form as they would in a file.
    ZelMasterXMLInterface file;
    ASSERT_TRUE(LoadXmlText(file, XmlText(xml)));

    // A fresh document reads it; the unwrap settings start over as well.
    GetUnwrapSettings() = UnwrapSettings();
    CTreeDocument other;
    other.SerializeAmbientOcclusionDialog(file, false);
    other.SerializeCollisionDialog(file, false);
    other.SerializeDrawState(file, false);
    other.SerializeUnwrapDialog(file, false);
    CTreeModel& read = other.GetTreeModel();

    // The first document's records can still serve as the originals, since the read filled only
    // the other document. The parsed text is passed along for the check of element names.
    ExpectEveryFieldRoundTrips(file, "AmbientOcclusionDialog", ao, read.GetBakeTools().GetAmbientOcclusionSettings());
    ExpectEveryFieldRoundTrips(file, "GenerateCollisionDialog", collision, read.GetCollisionGenerationParams());
    ExpectEveryFieldRoundTrips(file, "DrawFlags", DrawStateOf(model), DrawStateOf(read));
    ExpectEveryFieldRoundTrips(file, "UnwrapDialog", unwrapWritten, GetUnwrapSettings());
}

TEST_F(ModelFileBlocks, CoreCollisionObjectsInPlainGeometricForm)
{
    ZelMasterXMLInterface empty;
    empty.New("Verdaxion");
    // The container element is written even when the model has no collision objects.
    m_document.WriteCoreCollisionObjects(empty);
    EXPECT_NE(std::string::npos, XmlText(empty).find("<CoreCollisionObjects />")) << XmlText(empty);

    CTreeModel& model = m_document.GetTreeModel();
    CCollisionObject* pCapsule = CreateCollisionObject(&model);
    CCollisionObject* pSphere = CreateCollisionObject(&model);
    ASSERT_NE(nullptr, pCapsule);
    ASSERT_NE(nullptr, pSphere);
    // The arguments are the first position, the radius, whether the shape is a capsule, and the
    // second position, as the text expected below shows. The sphere also gets a second position,
    // (9, 9, 9), to show that it is left out of the file.
    pCapsule->SetShape(ZelVector3(1.5f, 2, 3), 0.25f, true, ZelVector3(4, 5, -6.5f));
    pCapsule->SetUserData("trunk");
    pSphere->SetShape(ZelVector3(0, 0.5f, 0), 2, false, ZelVector3(9, 9, 9));

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.WriteCoreCollisionObjects(xml);
    EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    const std::string strText = XmlText(xml);
    // Objects appear in the order of their creation. The sphere has neither Position2 nor
    // UserData, as it is no capsule and was given no user data.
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
    // The fallback of -1 tells a missing element from a total that was really written as 0.
    EXPECT_EQ(0, xml.ReadInt("TotalTriangles", -1));
}

TEST_F(ModelFileBlocks, StatisticsCountTheBranchAndLeafTrianglesOfTheLastGathering)
{
    CTreeModel& model = m_document.GetTreeModel();
    NodeSkin branch, leaves, zone;
    node_draw_test::MakeSkin(branch, 2, false);
    node_draw_test::MakeSkin(leaves, 3, false);
    node_draw_test::MakeSkin(zone, 5, false);
    model.GetBatches().RebuildDrawBatches();
    model.GetBatches().RebuildRenderBatches(0, false); // the columns of the first level
    // The first argument selects the kind of geometry: 0 for branches, 5 for leaves, 13 for zones.
    // The last two are the triangle count and three times that count.
    model.AddToRenderBatch(0, 0, 0, 0, &branch, 2, 6);
    model.AddToRenderBatch(5, 0, 0, 0, &leaves, 3, 9);
    model.AddToRenderBatch(13, 0, 0, 0, &zone, 5, 15);
    // The total comes from this gathering, so it has to run after the batches are filled and
    // before the statistics are written.
    model.GetSceneDrawing().GatherDrawStatistics();

    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.WriteStatistics(xml);
    ASSERT_TRUE(xml.ToChild("Statistics"));
    // 2 branch triangles and 3 leaf triangles make 5; with the 5 of the zone the total would be
    // 10.
    EXPECT_EQ(5, xml.ReadInt("TotalTriangles", -1)) << "branches and leaves, not zones";
}

} // namespace
