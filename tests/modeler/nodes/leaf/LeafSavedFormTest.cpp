// The leaf's part of the model file: the collision state every leaf keeps,
// the geometry only an active leaf of a real save stores, and what reading
// takes back. Run with VERDAXION_REWRITE_BASELINES=1 to store the golden
// element anew after an intended change.

#include "LeafGeometryFixture.h"
#include "BaselineRewrite.h"

#include "TestDataFiles.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Leaf = CLeafNode;

// The leaf's own elements in the order they are written. The comparison is order-sensitive, and an
// inactive leaf stops after the first.
const std::vector<std::string> kActiveTail = {"Collision", "AmbientOcclusion", "WindGroup", "Facing", "LODs"};

// Fixture for writing a leaf to XML and reading it back. AddComputedLeaf supplies a leaf with
// skins, Write produces its element with the cursor ready for reading, and the static helpers
// build and inspect small pieces of it.
class LeafSavedForm : public LeafGeometryTest
{
protected:
    void SetUp() override
    {
        LeafGeometryTest::SetUp();
        // A leaf stores its geometry only if its parent has a valid position. Without this flag
        // the tests would see nothing but the collision block.
        m_parent.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    }

    // A computed card leaf with the model's level count.
    CLeafNode* AddComputedLeaf(int nLods)
    {
        SetLods(nLods);
        CLeafNode* pLeaf = AddLeaf();
        // Type 0 makes the leaf a card. It is set before Compute so that the skins are built as
        // cards.
        pLeaf->Records().SetSecondaryValue(Leaf::kLeavesType, ZelVariant::FromInt(0));
        Compute(pLeaf);
        EXPECT_TRUE(pLeaf->Flags().HasStateFlag(NodeFlags::kStateValidPosition));
        return pLeaf;
    }

    // The node's element as the document's object writer hands it over.
    static void Write(CLeafNode& leaf, ZelMasterXMLInterface& xml)
    {
        xml.New("Extra");
        leaf.WriteXml(xml);
        // Callers read children straight after this, so the reload must leave the cursor on
        // "Extra".
        ReloadXml(xml);
    }

    // The element names after those of the node base.
    static std::vector<std::string> LeafChildren(ZelMasterXMLInterface& xml)
    {
        std::vector<std::string> names = ChildNames(xml);
        // If "Collision" is missing, find returns end() and the result is an empty list, so the
        // caller's comparison fails cleanly.
        const auto it = std::find(names.begin(), names.end(), "Collision");
        return std::vector<std::string>(it, names.end());
    }

    // One triangle whose corners run clockwise seen from its normals (+z).
    static std::unique_ptr<NodeSkin> BackwardTriangle()
    {
        auto pSkin = std::make_unique<NodeSkin>();
        EXPECT_TRUE(pSkin->ResizeVertices(3));
        EXPECT_TRUE(pSkin->ResizeIndices(3));
        // The edges from the first corner are (0,1) and (1,0); their cross product has z = 0*0 -
        // 1*1 = -1, against the +z normals. Swapping the last two indices turns it to +1.
        const float afCorners[3][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
        for (uint32_t i = 0; i < 3; ++i)
        {
            NodeSkinVertex& vertex = pSkin->GetVertices()[i];
            vertex.m_afPosition[0] = afCorners[i][0];
            vertex.m_afPosition[1] = afCorners[i][1];
            vertex.m_afPosition[2] = 0.0f;
            vertex.m_afNormal[0] = 0.0f;
            vertex.m_afNormal[1] = 0.0f;
            vertex.m_afNormal[2] = 1.0f;
            pSkin->GetIndices()[i] = i;
        }
        return pSkin;
    }

    static std::vector<uint32_t> Indices(const NodeSkin& skin)
    {
        return std::vector<uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
    }
};

// Covers the full round trip: element order, attribute values, one "LOD" per level and the skins
// read back. Level 1 is emptied on purpose to see how a level without a skin travels.
TEST_F(LeafSavedForm, AnActiveLeafStoresEveryLevelAndReadsThemBackAsRecords)
{
    CLeafNode* pLeaf = AddComputedLeaf(3);
    ASSERT_EQ(3u, pLeaf->m_vecLods.size());
    pLeaf->m_vecLods[1].pSkin.reset();
    pLeaf->SetRecordValue(Leaf::kWindGroup, ZelVariant::FromInt(1), nullptr);
    const uint32_t uiVertices = pLeaf->m_vecLods[0].pSkin->GetVertexCount();
    ASSERT_GT(uiVertices, 0u);

    ZelMasterXMLInterface xml;
    Write(*pLeaf, xml);
    EXPECT_EQ(kActiveTail, LeafChildren(xml));
    // The record holds option 1, whose label in the template is "2", and the file stores that
    // one-based number.
    EXPECT_EQ(2, xml.ReadInt("WindGroup", 0));
    EXPECT_TRUE(xml.ReadBool("Facing", false));
    ASSERT_TRUE(xml.ToChild("AmbientOcclusion"));
    EXPECT_EQ((std::vector<std::string>{"Offset", "Contrast", "Min", "Max"}), ChildNames(xml));
    // The offset and minimum are the template defaults, as the test sets neither.
    EXPECT_FLOAT_EQ(0.5f, xml.ReadFloat("Offset", 0.0f));
    EXPECT_FLOAT_EQ(0.3f, xml.ReadFloat("Min", 0.0f));
    xml.ToParent();

    ASSERT_TRUE(xml.ToChild("LODs"));
    EXPECT_EQ(3, xml.ReadAttributeInt("Count", 0));
    ASSERT_TRUE(xml.ToFirstChild());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ("LOD", xml.GetCurrentName());
        EXPECT_EQ(i, xml.ReadAttributeInt("Level", -1));
        // The empty level holds nothing; the others their skin, plain indices
        // and no detail coordinates.
        EXPECT_EQ(i == 1 ? std::vector<std::string>{} : std::vector<std::string>{"LeafMeshSkin"}, ChildNames(xml));
        if (i != 1 && xml.ToChild("LeafMeshSkin"))
        {
            EXPECT_EQ(static_cast<int>(uiVertices), xml.ReadInt("m_uiNumVertices", 0));
            xml.ToParent();
        }
        // There are only two steps between three elements; a third ToNextSibling would have
        // nowhere to go.
        if (i < 2)
        {
            ASSERT_TRUE(xml.ToNextSibling());
        }
    }
    // ReadXml expects the cursor on the "Extra" element, and the check after it shows that it also
    // leaves it there.
    xml.ToTop();

    CLeafNode* pRead = AddLeaf(2);
    pRead->ReadXml(xml);
    EXPECT_EQ("Extra", xml.GetCurrentName());
    ASSERT_EQ(3u, pRead->m_vecLods.size());
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(pRead->m_vecLods[i].pSkin) << "level " << i;
        // A level element without a skin inside still yields a skin object on reading, but with
        // zero vertices. The round trip therefore turns the null skin of level 1 into an empty
        // one.
        EXPECT_EQ(i == 1 ? 0u : uiVertices, pRead->m_vecLods[i].pSkin->GetVertexCount()) << "level " << i;
    }
    const NodeSkinVertex& written = pLeaf->m_vecLods[2].pSkin->GetVertices()[2];
    const NodeSkinVertex& read = pRead->m_vecLods[2].pSkin->GetVertices()[2];
    // Compared with EXPECT_EQ rather than a tolerance: positions must survive the file bit for bit
    // in value.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(written.m_afPosition[k], read.m_afPosition[k]);
}

TEST_F(LeafSavedForm, TheCollisionOffsetAndCullingComeBackExactly)
{
    CLeafNode* pLeaf = AddComputedLeaf(1);
    pLeaf->m_vecCollisionOffset = ZelVector3(1.5f, -2.0f, 0.0f);

    ZelMasterXMLInterface xml;
    Write(*pLeaf, xml);
    ASSERT_TRUE(xml.ToChild("Collision"));
    // Three floats take 12 bytes, and base64 turns each 3 bytes into 4 characters: 12 / 3 * 4 =
    // 16, with no padding.
    EXPECT_EQ(16u, xml.ReadString("CollisionOffset", "").size());
    EXPECT_EQ("AADAPwAAAMAAAAAA", xml.ReadString("CollisionOffset", "")); // little-endian floats
    // The fallback is true, so a missing element would fail here instead of passing as false.
    EXPECT_FALSE(xml.ReadBool("Culled", true));
    xml.ToTop();

    CLeafNode* pRead = AddLeaf(2);
    pRead->ReadXml(xml);
    EXPECT_EQ(1.5f, pRead->m_vecCollisionOffset.x);
    EXPECT_EQ(-2.0f, pRead->m_vecCollisionOffset.y);
    EXPECT_EQ(0.0f, pRead->m_vecCollisionOffset.z);

    // A missing or short offset keeps the value; the base block's own
    // culled flag wins over the collision block's.
    const char* const kShort = R"(<?xml version="1.0"?>
<Extra>
	<m_bCulled>false</m_bCulled>
	<Collision>
		<CollisionOffset>AADAPw==</CollisionOffset>
		<Culled>true</Culled>
	</Collision>
</Extra>
)";
    ZelMasterXMLInterface shortXml;
    ASSERT_TRUE(LoadXmlText(shortXml, kShort));
    // Read into the same leaf on purpose: -2 can only remain from the first read. The short text
    // holds 8 base64 characters with two of padding, which is 4 bytes or one float, too few for a
    // vector.
    pRead->ReadXml(shortXml);
    EXPECT_EQ(-2.0f, pRead->m_vecCollisionOffset.y);
    EXPECT_FALSE(pRead->Flags().HasStateFlag(NodeFlags::kStateCulled));
    // An offset of the wrong length is skipped without an error message on the console.
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));
}

// Each row breaks one condition for storing geometry, and each alone is enough to reduce the
// leaf's part to the collision block. The culled state is written in all cases, and it is true
// only for the leaf culled itself.
TEST_F(LeafSavedForm, ALeafNotDrawnOrASaveWithoutGeometryWritesOnlyTheCollision)
{
    struct Case
    {
        const char* pName;
        std::function<void(CLeafNode&)> make;
        bool bCulled;
    };
    const std::vector<Case> cases = {
        {"culled", [](CLeafNode& leaf) { leaf.Flags().SetStateFlag(NodeFlags::kStateCulled, true); }, true},
        {"generator hidden", [this](CLeafNode&) { m_pGenerator->ZelNode::SetHidden(true); }, false},
        {"parent without position",
         [this](CLeafNode&) { m_parent.Flags().SetStateFlag(NodeFlags::kStateValidPosition, false); }, false},
        {"auto-save", [this](CLeafNode&) { m_app.m_bAutoSaving = true; }, false},
        {"applying undo", [this](CLeafNode&) { m_app.m_bApplyingUndo = true; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CLeafNode* pLeaf = AddComputedLeaf(2);
        c.make(*pLeaf);
        ZelMasterXMLInterface xml;
        Write(*pLeaf, xml);
        EXPECT_EQ(std::vector<std::string>{"Collision"}, LeafChildren(xml));
        ASSERT_TRUE(xml.ToChild("Collision"));
        // The fallback is the opposite of the expected value, so the check fails if the element is
        // absent.
        EXPECT_EQ(c.bCulled, xml.ReadBool("Culled", !c.bCulled));

        // Undoes the shared state a row may have changed; otherwise the next row would pass
        // because of the previous condition. The culled flag needs no reset, as it sits on a leaf
        // that the next row replaces with a new one.
        m_pGenerator->ZelNode::SetHidden(false);
        m_parent.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_app.m_bAutoSaving = false;
        m_app.m_bApplyingUndo = false;
    }
}

// Saving a mesh leaf turns triangles to agree with their normals, but only in what is written. The
// leaf in memory must keep both its skin object and its index order.
TEST_F(LeafSavedForm, AMeshLeafSavesItsTrianglesWoundToTheirNormalsAndKeepsItsOwn)
{
    struct Case
    {
        int nMesh;
        std::vector<uint32_t> saved;
    };
    // A card is saved as it is; a mesh copy is re-wound.
    const Case cases[] = {{0, {0, 1, 2}}, {4711, {0, 2, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMesh);
        CLeafNode* pLeaf = AddComputedLeaf(1);
        // The type changes after Compute, so the computation still ran as a card and only the save
        // sees the mesh number. The skin is then replaced by the triangle with known indices.
        pLeaf->Records().SetSecondaryValue(Leaf::kLeavesType, ZelVariant::FromInt(c.nMesh));
        pLeaf->m_vecLods[0].pSkin = BackwardTriangle();
        const NodeSkin* pOwn = pLeaf->m_vecLods[0].pSkin.get();

        ZelMasterXMLInterface xml;
        Write(*pLeaf, xml);
        EXPECT_EQ(pOwn, pLeaf->m_vecLods[0].pSkin.get());
        // Guards against re-winding in place, which would flip the drawn triangles as a side
        // effect of saving.
        EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), Indices(*pOwn));

        CLeafNode* pRead = AddLeaf(2);
        pRead->ReadXml(xml);
        ASSERT_EQ(1u, pRead->m_vecLods.size());
        ASSERT_TRUE(pRead->m_vecLods[0].pSkin);
        EXPECT_EQ(c.saved, Indices(*pRead->m_vecLods[0].pSkin));
    }
}

// When two elements name the same level, the later one decides: the skin of 3 vertices is read
// first and the one of 5 replaces its content. The order of the loop below matters for that.
TEST_F(LeafSavedForm, LevelElementsOfOneLevelReadIntoOneSkin)
{
    // Two skins written by hand under "LOD" elements that both name level 0.
    auto pSmall = BackwardTriangle();
    NodeSkin large;
    ASSERT_TRUE(large.ResizeVertices(5));
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    xml.AddChild("LODs");
    xml.WriteAttributeInt("Count", 2);
    for (const NodeSkin* pSkin : {static_cast<const NodeSkin*>(pSmall.get()), static_cast<const NodeSkin*>(&large)})
    {
        xml.AddChild("LOD");
        xml.WriteAttributeInt("Level", 0);
        pSkin->WriteXml(UnownedHostServices(), true, xml, "LeafMesh", 0, false, true, false);
        // Back to "LODs", so that the second "LOD" becomes a sibling and not a child of the first.
        xml.ToParent();
    }
    ReloadXml(xml);

    CLeafNode* pLeaf = AddLeaf();
    pLeaf->ReadXml(xml);
    ASSERT_EQ(2u, pLeaf->m_vecLods.size());
    ASSERT_TRUE(pLeaf->m_vecLods[0].pSkin);
    EXPECT_EQ(5u, pLeaf->m_vecLods[0].pSkin->GetVertexCount());
    // The second record exists because two elements were counted, but no element named level 1, so
    // its skin stays null.
    EXPECT_FALSE(pLeaf->m_vecLods[1].pSkin);
}

// The number of records is the smaller of the count and the "LOD" elements present, and zero for a
// negative count. A count of 1000000000 with one element gives one record and one warning, so a
// damaged file can't force a huge allocation. Levels outside the records are skipped without a
// warning: with count 2, levels 2 and -1 are dropped and level 1 is kept.
TEST_F(LeafSavedForm, TheLevelCountSizesNoMoreRecordsThanTheElementHolds)
{
    struct Case
    {
        const char* pName;
        const char* pLods;
        size_t nRecords;
        std::vector<bool> skins;
        unsigned nWarnings;
    };
    const Case cases[] = {
        {"count as written", R"(<LODs Count="2"><LOD Level="0"/><LOD Level="1"/></LODs>)", 2, {true, true}, 0},
        {"count beyond the elements", R"(<LODs Count="1000000000"><LOD Level="0"/></LODs>)", 1, {true}, 1},
        {"negative count", R"(<LODs Count="-4"><LOD Level="0"/></LODs>)", 0, {}, 0},
        {"level out of range", R"(<LODs Count="2"><LOD Level="2"/><LOD Level="-1"/><LOD Level="1"/></LODs>)", 2,
         {false, true}, 0},
        {"other elements only", R"(<LODs Count="1"><Level Level="0"/></LODs>)", 0, {}, 1},
        {"count zero", R"(<LODs Count="0"><LOD Level="0"/></LODs>)", 0, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CLeafNode* pLeaf = AddLeaf();
        // Starts from three records so that every row, including those expecting none, must
        // replace what the leaf held.
        pLeaf->ResizeLods(3);
        // The application is shared by all rows; clearing its log makes the warning count belong
        // to this row alone.
        m_app.ClearRecords();
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, std::string("<?xml version=\"1.0\"?>\n<Extra>") + c.pLods + "</Extra>\n"));
        pLeaf->ReadXml(xml);
        EXPECT_EQ("Extra", xml.GetCurrentName());
        ASSERT_EQ(c.nRecords, pLeaf->m_vecLods.size());
        for (size_t i = 0; i < c.nRecords; ++i)
            EXPECT_EQ(c.skins[i], pLeaf->m_vecLods[i].pSkin != nullptr) << "level " << i;
        EXPECT_EQ(c.nWarnings, m_app.CountConsole("<warning>"));
    }
}

TEST_F(LeafSavedForm, ACardLeafsElementMatchesTheStoredText)
{
    CLeafNode* pLeaf = AddComputedLeaf(2);
    pLeaf->m_vecCollisionOffset = ZelVector3(0.25f, 0.0f, -1.0f);
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    // Written directly and not through Write, because the text itself is compared and a reload is
    // not needed.
    pLeaf->WriteXml(xml);
    const std::string result = XmlText(xml);
    ASSERT_FALSE(result.empty());

    const std::string strPath = TestDataPath("leaves/card_leaf_extra.xml");
    // In rewrite mode the new text is stored and then read back below, so the comparison passes.
    // The stream is a temporary that closes at the end of its statement, which puts the text on
    // disk before the file is opened again.
    if (RewritesBaselines())
        std::ofstream(strPath, std::ios::binary) << result;
    // Binary mode on both sides keeps line endings untouched, as the comparison is byte by byte.
    std::ifstream in(strPath, std::ios::binary);
    ASSERT_TRUE(in) << strPath;
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, result);
}

} // namespace
