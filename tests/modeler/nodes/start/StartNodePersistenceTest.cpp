/*
 * Checks the XML block of the root node in both directions. Writing puts out the node flags, the
 * radius and a set of property values, while reading takes back just the flags and the radius. A
 * second test feeds in radius texts by hand and counts the console warnings they cause.
 */
#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"
#include "ZelPropertyType.h"
#include "node/NodePropertyRecord.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
TEST(StartNodePersistence, WritesTheNodeBlockThenRadiusAndCompilerValues)
{
    RecordingSysApp app;
    CStartNode node;
    node.m_fRadius = 12.5f;
    node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    node.SetRecordValue(CStartNode::kLodEnabled, ZelVariant::FromBool(true), nullptr);
    const float afDistances[] = {120.0f, 350.5f, 410.0f, 520.25f};
    // Relies on the four distance indices being consecutive: near, far, billboard start and
    // billboard end.
    for (int i = 0; i < 4; ++i)
        node.SetRecordFloat(CStartNode::kLodNear + i, afDistances[i], nullptr);
    // The third user text, written as UserData3. Its angle brackets and ampersand must survive the
    // XML escaping.
    node.SetRecordValue(CStartNode::kUserData1 + 2, ZelVariant::FromText(ZEL_TYPE_STRING, "oak <3> & co"), nullptr);
    node.SetRecordValue(CStartNode::kEmbedGeometry, ZelVariant::FromBool(false), nullptr);

    ZelMasterXMLInterface xml;
    xml.New("Extra");
    node.WriteXml(xml);
    // Compared as a list, so the order of the elements is fixed as well as their names.
    const std::vector<std::string> expected = {
        "m_bHasSkin",    "m_bValidPosition", "m_bDeleted",  "m_bEdited",   "m_bCulled",   "m_fRadius",
        "LOD_enabled",   "LOD_near",         "LOD_far",     "LOD_BB_start", "LOD_BB_end", "UserData1",
        "UserData2",     "UserData3",        "UserData4",   "UserData5",   "GeometryEmbedded"};
    EXPECT_EQ(ChildNames(xml), expected);
    // The numbers are exact in binary, so no tolerance is needed. Each fallback differs from the
    // expected value, so a missing element fails the check instead of passing unnoticed.
    EXPECT_EQ(xml.ReadFloat("m_fRadius", 0.0f), 12.5f);
    EXPECT_TRUE(xml.ReadBool("LOD_enabled", false));
    EXPECT_EQ(xml.ReadFloat("LOD_near", 0.0f), 120.0f);
    EXPECT_EQ(xml.ReadFloat("LOD_far", 0.0f), 350.5f);
    EXPECT_EQ(xml.ReadFloat("LOD_BB_start", 0.0f), 410.0f);
    EXPECT_EQ(xml.ReadFloat("LOD_BB_end", 0.0f), 520.25f);
    EXPECT_EQ(xml.ReadString("UserData3", "?"), "oak <3> & co");
    EXPECT_EQ(xml.ReadString("UserData1", "?"), "");
    EXPECT_FALSE(xml.ReadBool("GeometryEmbedded", true));

    // The node base's block and the radius come back; nothing else is read.
    CStartNode read;
    read.ReadXml(xml);
    EXPECT_EQ(read.m_fRadius, 12.5f);
    EXPECT_TRUE(read.Flags().IsNodeDeleted());
    // Written as true above, so false shows that reading left the record at its default.
    EXPECT_FALSE(read.Records().GetPropertyRecord(CStartNode::kLodEnabled)->GetBool());
    EXPECT_EQ(read.Records().GetPropertyRecord(CStartNode::kUserData1 + 2)->GetText(),
              CStartNode().Records().GetPropertyRecord(CStartNode::kUserData1 + 2)->GetText());
    EXPECT_EQ(app.CountConsole("<warning>"), 0u);
}

TEST(StartNodePersistence, AMissingOrUnusableRadiusReadsAsZero)
{
    struct Case
    {
        const char* pName;
        const char* pText; // null: no element
        float fRadius;
        bool bWarned;
    };
    const Case cases[] = {
        {"missing", nullptr, 0.0f, false},
        {"plain", "3.25", 3.25f, false},
        {"negative", "-2", 0.0f, true},
        {"not a number", "nan", 0.0f, true},
        {"infinite", "inf", 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A new recorder for each case, so one case's warning is not counted in the next.
        RecordingSysApp app;
        ZelMasterXMLInterface xml;
        xml.New("Extra");
        if (c.pText != nullptr)
            xml.WriteString("m_fRadius", c.pText);
        CStartNode node;
        // Reading must replace this 9 in every case, even when the element is missing: a radius
        // never survives from before.
        node.m_fRadius = 9.0f;
        node.ReadXml(xml);
        // This also catches a nan that slips through, since nan compares unequal to everything.
        EXPECT_EQ(node.m_fRadius, c.fRadius);
        EXPECT_EQ(app.CountConsole("ground radius"), c.bWarned ? 1u : 0u);
    }
}
} // namespace
