/*
 * Checks how a node's saved state travels through WriteXml and ReadXml. Each test builds nodes
 * from one fixture, writes or hand-builds an "Extra" element, reads it into a node and compares
 * the fields, with console warnings and recorded control point removals as side evidence. A
 * procedural node saves just its flags and an edits marker, while a hand-drawn one adds a
 * "HandDrawn" child holding counts, base64 blocks and placement. The XML object keeps a current
 * element, so a test that steps into "HandDrawn" must step back out before handing the object to
 * ReadXml.
 */
#include "DecimalCommaLocale.h"
#include "EditTestNode.h"
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "XmlTestHelpers.h"
#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{
// Compares with exact equality, because the arrays are stored as raw bytes and must come back bit
// for bit. The size check comes first so the loop cannot index past the shorter vector. A failed
// ASSERT leaves this helper only, and the calling test carries on.
void ExpectSame(const std::vector<ZelVector3>& a, const std::vector<ZelVector3>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
}

class NodePersistence : public ::testing::Test
{
protected:
    void SetUp() override { m_pGenerator = m_model.AddGenerator("Branches", 1); }

    // Hands the new node to the model and keeps a plain pointer, so tests never delete it. The
    // cast back is valid because the object was created as an EditTestNode on the same line. The
    // generator is set before the node is returned, so writer and reader nodes start alike.
    EditTestNode* NewNode()
    {
        auto* pNode = static_cast<EditTestNode*>(m_model.Adopt(std::make_unique<EditTestNode>()));
        pNode->m_pGenerator = m_pGenerator;
        return pNode;
    }

    RecordingSysApp m_app;
    EditTestTreeModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
};

TEST_F(NodePersistence, ProceduralNodeSavesOnlyItsFlags)
{
    // uiState and uiNode hold the bits to turn on, and bEdits says whether the node gets edit
    // properties. The three rows between them set every saved flag at least once and leave it
    // clear at least once.
    struct Case
    {
        bool bEdits;
        uint8_t uiState;
        uint8_t uiNode;
    } cases[] = {
        {false, 0, 0},
        {false, NodeFlags::kStateHasSkin | NodeFlags::kStateCulled, NodeFlags::kNodeDeleted},
        {true, NodeFlags::kStateValidPosition, NodeFlags::kNodeEdited},
    };
    for (const Case& c : cases)
    {
        EditTestNode* pNode = NewNode();
        if (c.bEdits)
            pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
        // Clears the three saved state bits first, so whatever the constructor set cannot leak
        // into the case and the row alone decides them.
        pNode->Flags().SetStateFlag(NodeFlags::kStateHasSkin | NodeFlags::kStateValidPosition | NodeFlags::kStateCulled,
                                    false);
        pNode->Flags().SetStateFlag(c.uiState, true);
        pNode->Flags().SetNodeFlag(c.uiNode, true);
        pNode->m_fRelativeStartPercent = 0.5f; // placement is not saved for procedural nodes

        ZelMasterXMLInterface xml;
        xml.New("Extra");
        pNode->WriteXml(xml);
        std::vector<std::string> expected = {"m_bHasSkin", "m_bValidPosition", "m_bDeleted", "m_bEdited",
                                             "m_bCulled"};
        // The marker is expected in front of the flags, since the reader has to create the edits
        // before it reaches the properties that fill them. ChildNames is compared as an ordered
        // list, so a moved or additional element fails too.
        if (c.bEdits)
            expected.insert(expected.begin(), "HasProperties");
        EXPECT_EQ(ChildNames(xml), expected);

        EditTestNode* pRead = NewNode();
        // The reader starts with the same bits cleared, so a bit that matches afterwards was
        // really set from the XML.
        pRead->Flags().SetStateFlag(NodeFlags::kStateHasSkin | NodeFlags::kStateValidPosition | NodeFlags::kStateCulled,
                                    false);
        pRead->ReadXml(xml);
        // The mask limits the comparison to the state bits that are saved; other bits in the byte
        // may differ between the two nodes.
        const uint8_t uiSaved = NodeFlags::kStateHasSkin | NodeFlags::kStateValidPosition | NodeFlags::kStateCulled;
        EXPECT_EQ(pRead->Flags().GetStateFlags() & uiSaved, pNode->Flags().GetStateFlags() & uiSaved);
        EXPECT_EQ(pRead->Flags().IsNodeDeleted(), pNode->Flags().IsNodeDeleted());
        EXPECT_EQ(pRead->Flags().IsEdited(), pNode->Flags().IsEdited());
        // The writer held 0.5, so finding the constructor's -1 shows that the placement was
        // neither written nor replaced by a read default.
        EXPECT_EQ(pRead->m_fRelativeStartPercent, -1.0f);
        EXPECT_EQ(pRead->m_pHandDrawn, nullptr);
        // The marker makes the edits before the property block is read.
        EXPECT_EQ(pRead->Records().GetPropertyRecord(0)->GetEditProperty() != nullptr, c.bEdits);
        EXPECT_EQ(pRead->Edits().GetNodeEdits() != nullptr, c.bEdits);
    }
}

// Just one flag is present in the element. Skin and edited were switched on beforehand, so a
// reader that treated an absent flag as false would clear them and fail here.
TEST_F(NodePersistence, MissingFlagsKeepTheirValues)
{
    EditTestNode* pNode = NewNode();
    pNode->Flags().SetStateFlag(NodeFlags::kStateHasSkin, true);
    pNode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    xml.WriteBool("m_bDeleted", true);
    pNode->ReadXml(xml);
    EXPECT_TRUE(pNode->Flags().HasSkin());
    EXPECT_TRUE(pNode->Flags().IsEdited());
    EXPECT_TRUE(pNode->Flags().IsNodeDeleted());
}

TEST_F(NodePersistence, HandDrawnNodeRoundTrips)
{
    EditTestNode* pNode = NewNode();
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    HandDrawnRecord& record = *pNode->m_pHandDrawn;
    // Multiples of 0.1 and 1e-7 have no exact short decimal form, so a detour through rounded text
    // would show up in the exact comparison.
    for (int i = 0; i < 5; ++i)
        record.m_vPathPoints.emplace_back(0.1f * i, -3.3f * i, 1e-7f * i);
    record.m_vControlPoints = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    record.m_vTransformedControlPoints = {{-1, 0.5f, 2}, {3, 4, 5}, {6, 7, 8.25f}, {9, 10, 11}};
    record.m_vControlPointOffsets = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 0.5f}};
    record.m_vControlPointStyles = {1, -2, 3, 0};
    record.m_vecStartPos = ZelVector3(0.75f, -2.5f, 100.0f);
    for (int i = 0; i < 9; ++i)
    {
        record.m_matStart.m_af[i] = 0.1f * static_cast<float>(i) + 0.3f;
        record.m_matStartInverse.m_af[i] = -0.7f * static_cast<float>(i);
    }
    record.m_fStartSizeScalar = 1.5f;
    record.m_fControlPointScalar = 0.625f;
    // Every scalar gets its own value, each an exact binary fraction or a small integer. Two
    // swapped fields would therefore be noticed, and EXPECT_EQ needs no tolerance.
    pNode->m_fAbsoluteStartPercent = 0.25f;
    pNode->m_fRelativeStartPercent = 0.375f;
    pNode->m_fAngleStartPercent = 0.125f;
    pNode->m_uiSeedId = 17;
    pNode->m_fLocalSizeScalar = 0.5f;
    pNode->m_fSink = 0.0625f;
    pNode->m_fInheritedSizeScalar = 2.5f;

    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pNode->WriteXml(xml);
    // WriteXml has to leave the current element where it found it, and the same is checked after
    // ReadXml below. Otherwise whatever a caller writes next would land inside "HandDrawn".
    EXPECT_EQ(xml.GetCurrentName(), "Extra");
    ASSERT_TRUE(xml.ToChild("HandDrawn"));
    EXPECT_EQ(ChildNames(xml),
              (std::vector<std::string>{"NumHandDrawnPoints", "HandDrawnPoints", "NumControlPoints", "ControlPoints",
                                        "NumTransformedControlPoints", "TransformedControlPoints",
                                        "NumControlPointOffsets", "ControlPointOffsets", "NumControlPointStyles",
                                        "ControlPointStyles", "m_vecStartPos", "m_matStart", "m_matStartInverse",
                                        "m_fStartSizeScalar", "m_fControlPointScalar", "m_fAbsoluteStartPercent",
                                        "m_fRelativeStartPercent", "m_fAngleStartPercent", "m_uiSeedId",
                                        "m_fLocalSizeScalar", "m_fSink", "m_fInheritedSizeScalar"}));
    xml.ToParent();

    // Through the saved text, as a model file would carry it.
    int nBytes = 0;
    // The buffer belongs to the caller and is released with delete[] once it has been parsed.
    unsigned char* pBuffer = xml.SaveToBuffer(nBytes);
    ASSERT_NE(pBuffer, nullptr);
    ZelMasterXMLInterface loaded;
    ASSERT_TRUE(loaded.LoadFromBuffer(pBuffer, nBytes));
    delete[] pBuffer;

    EditTestNode* pRead = NewNode();
    // Forgets removals recorded so far, so that the single entry expected below can only come from
    // this read.
    m_model.m_vControlPointRemovals.clear();
    pRead->ReadXml(loaded);
    EXPECT_EQ(loaded.GetCurrentName(), "Extra");
    ASSERT_NE(pRead->m_pHandDrawn, nullptr);
    const HandDrawnRecord& read = *pRead->m_pHandDrawn;
    ExpectSame(read.m_vPathPoints, record.m_vPathPoints);
    ExpectSame(read.m_vControlPoints, record.m_vControlPoints);
    ExpectSame(read.m_vTransformedControlPoints, record.m_vTransformedControlPoints);
    ExpectSame(read.m_vControlPointOffsets, record.m_vControlPointOffsets);
    EXPECT_EQ(read.m_vControlPointStyles, record.m_vControlPointStyles);
    // The braces wrap each start position in a one-element vector so the same helper can compare
    // it.
    ExpectSame({read.m_vecStartPos}, {record.m_vecStartPos});
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(read.m_matStart.m_af[i], record.m_matStart.m_af[i]);
        EXPECT_EQ(read.m_matStartInverse.m_af[i], record.m_matStartInverse.m_af[i]);
    }
    EXPECT_EQ(read.m_fStartSizeScalar, 1.5f);
    EXPECT_EQ(read.m_fControlPointScalar, 0.625f);
    EXPECT_EQ(pRead->m_fAbsoluteStartPercent, 0.25f);
    EXPECT_EQ(pRead->m_fRelativeStartPercent, 0.375f);
    EXPECT_EQ(pRead->m_fAngleStartPercent, 0.125f);
    EXPECT_EQ(pRead->m_uiSeedId, 17u);
    EXPECT_EQ(pRead->m_fLocalSizeScalar, 0.5f);
    EXPECT_EQ(pRead->m_fSink, 0.0625f);
    EXPECT_EQ(pRead->m_fInheritedSizeScalar, 2.5f);
    // A read notifies the model exactly once, with the node being read and true as the second
    // value.
    ASSERT_EQ(m_model.m_vControlPointRemovals.size(), 1u);
    EXPECT_EQ(m_model.m_vControlPointRemovals[0], std::make_pair(static_cast<CNode*>(pRead), true));
    EXPECT_EQ(m_app.CountConsole("<warning>"), 0u);
}

// The blocks are the raw little-endian values in base64.
TEST_F(NodePersistence, BinaryBlocksAreFrozen)
{
    // A round trip would still pass if writer and reader changed their layout together; fixed text
    // catches that, and with it any change that would make saved models unreadable. Two points are
    // 24 bytes and give 32 characters, three styles are 12 bytes and give 16.
    EditTestNode* pNode = NewNode();
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    pNode->m_pHandDrawn->m_vPathPoints = {{1, 2, 3}, {-0.5f, 0.25f, 8}};
    pNode->m_pHandDrawn->m_vControlPointStyles = {1, -2, 3};
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pNode->WriteXml(xml);
    ASSERT_TRUE(xml.ToChild("HandDrawn"));
    EXPECT_EQ(xml.ReadString("HandDrawnPoints", ""), "AACAPwAAAEAAAEBAAAAAvwAAgD4AAABB");
    EXPECT_EQ(xml.ReadString("ControlPointStyles", ""), "AQAAAP7///8DAAAA");
    // The start position and matrix are not assigned in this test, so these strings also pin the
    // values a new HandDrawnRecord starts with.
    EXPECT_EQ(xml.ReadString("m_vecStartPos", ""), "AAAAAAAAAAAAAAAA");
    EXPECT_EQ(xml.ReadString("m_matStart", ""), "AACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/");
    EXPECT_EQ(xml.ReadInt("NumHandDrawnPoints", -1), 2);
    EXPECT_EQ(xml.ReadInt("NumControlPointStyles", -1), 3);
}

// For empty arrays the count is still written as 0 but the block element is left out. That lets
// the reader tell an empty array from a damaged one and stay quiet.
TEST_F(NodePersistence, EmptyHandDrawnNodeWritesCountsOnly)
{
    EditTestNode* pNode = NewNode();
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pNode->WriteXml(xml);
    ASSERT_TRUE(xml.ToChild("HandDrawn"));
    const std::vector<std::string> names = ChildNames(xml);
    for (const char* pBlock :
         {"HandDrawnPoints", "ControlPoints", "TransformedControlPoints", "ControlPointOffsets", "ControlPointStyles"})
        EXPECT_EQ(std::count(names.begin(), names.end(), pBlock), 0) << pBlock;
    for (const char* pCount : {"NumHandDrawnPoints", "NumControlPoints", "NumTransformedControlPoints",
                               "NumControlPointOffsets", "NumControlPointStyles"})
        EXPECT_EQ(xml.ReadInt(pCount, -1), 0) << pCount;
    xml.ToParent();

    EditTestNode* pRead = NewNode();
    pRead->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    // Four control points are put in beforehand, so the read must actively empty the array rather
    // than skip it because its block is absent.
    pRead->m_pHandDrawn->m_vControlPoints.resize(4);
    pRead->ReadXml(xml);
    ASSERT_NE(pRead->m_pHandDrawn, nullptr);
    EXPECT_TRUE(pRead->m_pHandDrawn->m_vPathPoints.empty());
    EXPECT_TRUE(pRead->m_pHandDrawn->m_vControlPoints.empty());
    EXPECT_TRUE(pRead->m_pHandDrawn->m_vControlPointStyles.empty());
}

// Once a "HandDrawn" element exists, absent placement values are reset to fixed read defaults,
// unlike the flags, which keep what they had. The non-default numbers set first make that reset
// visible. The start size scalar is the exception: it stays at 4.
TEST_F(NodePersistence, MissingPlacementTakesReadDefaults)
{
    EditTestNode* pNode = NewNode();
    pNode->m_fLocalSizeScalar = 3.0f;
    pNode->m_fSink = 2.0f;
    pNode->m_uiSeedId = 5;
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    pNode->m_pHandDrawn->m_fStartSizeScalar = 4.0f;
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    xml.AddChild("HandDrawn");
    xml.WriteInt("NumHandDrawnPoints", 0);
    xml.ToParent();
    pNode->ReadXml(xml);
    EXPECT_EQ(pNode->m_fRelativeStartPercent, 0.0f); // not the constructor's -1
    EXPECT_EQ(pNode->m_fAbsoluteStartPercent, 0.0f);
    EXPECT_EQ(pNode->m_fLocalSizeScalar, 1.0f);
    EXPECT_EQ(pNode->m_fInheritedSizeScalar, 1.0f);
    EXPECT_EQ(pNode->m_fSink, 0.0f);
    EXPECT_EQ(pNode->m_uiSeedId, 0u);
    EXPECT_EQ(pNode->m_pHandDrawn->m_fStartSizeScalar, 4.0f); // defaults to the current value
}

// Reading an element without "HandDrawn" over a hand-drawn node turns it back into a procedural
// one: the record is dropped, forces are allowed again and the model is told about the control
// points. The edit properties themselves survive the read, as the check on m_pAllowForces relies
// on them.
TEST_F(NodePersistence, NodeWithoutHandDrawnElementLeavesHandDrawing)
{
    EditTestNode* pNode = NewNode();
    pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
    pNode->Edits().ResetEditProperties(pNode->GetPropertyTemplate());
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    pNode->Edits().DisallowForces();
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    xml.WriteBool("m_bEdited", false);
    pNode->ReadXml(xml);
    EXPECT_EQ(pNode->m_pHandDrawn, nullptr);
    EXPECT_TRUE(pNode->Edits().GetNodeEdits()->m_pAllowForces->GetBool());
    ASSERT_FALSE(m_model.m_vControlPointRemovals.empty());
    EXPECT_TRUE(m_model.m_vControlPointRemovals.back().second);
}

// Counts come from the file: an array is never sized beyond what its block
// decodes to, whatever the count says, and a short or broken block keeps
// what it holds.
TEST_F(NodePersistence, CountsAreCheckedAgainstTheirBlocks)
{
    const std::vector<ZelVector3> points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    std::string strFull;
    ASSERT_TRUE(Base64Encode(points.data(), 36, strFull));
    ASSERT_EQ(strFull.size(), 48u);

    struct Case
    {
        const char* pName;
        int nCount;
        std::string strBlock;
        // Whole 12-byte points expected after the read, limited by the count. For a cut block,
        // each full group of four characters gives 3 bytes, and a remainder of 1, 2 or 3
        // characters gives 0, 1 or 2. With 47 characters that is 33 + 2 = 35 bytes, so two points;
        // 16 characters give 12 bytes, so one.
        size_t nExpected;
        bool bWarning;
    };
    std::vector<Case> cases = {
        {"exact", 3, strFull, 3, false},
        {"count below the block", 2, strFull, 2, false},
        {"huge count", 2147483647, strFull, 3, true},
        {"negative count", -4, strFull, 0, true},
        {"missing block", 3, "", 0, true},
        {"not base64", 3, std::string(48, '@'), 0, true},
    };
    // Every truncation of the block.
    for (size_t n = 0; n < strFull.size(); ++n)
        cases.push_back({"truncated", 3, strFull.substr(0, n), (n / 4 * 3 + (n % 4) * 6 / 8) / 12, true});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pName << " " << c.strBlock.size());
        ZelMasterXMLInterface xml;
        xml.New("Extra");
        xml.AddChild("HandDrawn");
        xml.WriteInt("NumHandDrawnPoints", c.nCount);
        // An empty string stands for an absent element, which covers both the "missing block" row
        // and the truncation to zero characters.
        if (!c.strBlock.empty())
            xml.WriteString("HandDrawnPoints", c.strBlock);
        // The same text is also read as 4-byte integers, so one row exercises both element sizes
        // against one count.
        xml.WriteInt("NumControlPointStyles", c.nCount);
        if (!c.strBlock.empty())
            xml.WriteString("ControlPointStyles", c.strBlock);
        xml.ToParent();

        // Drops the console lines of earlier rows, so the warning check below sees this row alone.
        m_app.ClearRecords();
        EditTestNode* pNode = NewNode();
        pNode->ReadXml(xml);
        ASSERT_NE(pNode->m_pHandDrawn, nullptr);
        const HandDrawnRecord& record = *pNode->m_pHandDrawn;
        ASSERT_EQ(record.m_vPathPoints.size(), c.nExpected);
        for (size_t i = 0; i < c.nExpected; ++i)
            EXPECT_EQ(record.m_vPathPoints[i].z, points[i].z);
        // The same block as 4-byte ints holds three times as many entries.
        EXPECT_LE(record.m_vControlPointStyles.size(), static_cast<size_t>(std::max(c.nCount, 0)));
        // Only the presence of a warning is compared, not how many there are. With a count of 3
        // the styles need just 12 bytes, so in longer truncations they are complete and the points
        // block is the one that falls short.
        EXPECT_EQ(m_app.CountConsole("<warning>") > 0, c.bWarning);
    }
}

// Both the write and the read run while the comma locale is active, since either could pick up the
// wrong decimal separator. The machine may lack such a locale, in which case the test is skipped.
TEST_F(NodePersistence, NumbersUseAPointUnderACommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    EditTestNode* pNode = NewNode();
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    pNode->m_fSink = 0.0625f;
    pNode->m_pHandDrawn->m_fControlPointScalar = 1.5f;
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pNode->WriteXml(xml);
    EditTestNode* pRead = NewNode();
    pRead->ReadXml(xml);
    xml.ToChild("HandDrawn");
    // Fetched as text, because reading it as a number could hide a comma that the reader also
    // accepts.
    const std::string strSink = xml.ReadString("m_fSink", "");
    // The locale goes back before the checks, so it does not affect the formatting of failure
    // messages.
    locale.Restore();
    EXPECT_EQ(strSink, "0.0625");
    EXPECT_EQ(pRead->m_fSink, 0.0625f);
    EXPECT_EQ(pRead->m_pHandDrawn->m_fControlPointScalar, 1.5f);
}
} // namespace
