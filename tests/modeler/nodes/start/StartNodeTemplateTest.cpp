/*
 * Pins down the property template of the root node and the node's own basics. The first tests read
 * the shared template and display order and compare paths, positions, flags, types, defaults and
 * option lists with fixed tables. The later ones create nodes and check that they use that shared
 * template, hold one record per entry, keep their identifiers and place children on the disc. The
 * numbers used throughout are template indices, which also select a node's records, so moving an
 * entry shifts both.
 */
#include "RecordingSysApp.h"
#include "ZelPropertyType.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cfloat>
#include <set>
#include <string>
#include <vector>

namespace
{

// Pairs a path with the place where its index stands in the display order, not with the value
// stored at that index. Shape:Radius has index 0 and position 3, so entry 3 of the order must be
// 0.
struct PathAndPosition
{
    const char* m_pPath;
    int m_nDisplayPosition;
};

// Every template index with its path and its place in the display order.
const PathAndPosition kExpectedTemplate[] = {
    {"Shape:Radius", 3}, // 0
    {"Shape:Sink", 4}, // 1
    {"Shape:Roll", 5}, // 2
    {"Level of Detail:Count", 8}, // 3
    {"Level of Detail:Near", 9}, // 4
    {"Level of Detail:Far", 10}, // 5
    {"Level of Detail:Billboard start", 11}, // 6
    {"Level of Detail:Billboard end", 12}, // 7
    {"Level of Detail:Preview style", 7}, // 8
    {"Level of Detail:Transition range", 13}, // 9
    {"Level of Detail:Enabled", 6}, // 10
    {"Leaf Collision:Cull tolerance", 27}, // 11
    {"Leaf Collision:Cull", 29}, // 12
    {"Leaf Collision:Spread out", 25}, // 13
    {"Leaf Collision:Restore culled", 30}, // 14
    {"Leaf Collision:Spread factor", 24}, // 15
    {"Leaf Collision:Automatic", 23}, // 16
    {"Leaf Collision:Restore spread", 26}, // 17
    {"Leaf Collision:Enabled", 21}, // 18
    {"APEX:Enable breaking", 52}, // 19
    {"APEX:Joint break force", 55}, // 20
    {"APEX:Joint break torque", 56}, // 21
    {"APEX:Joint spring force", 57}, // 22
    {"APEX:Joint damping", 58}, // 23
    {"APEX:Branch swing range", 59}, // 24
    {"APEX:Plastic threshold angle", 60}, // 25
    {"APEX:Length moment", 61}, // 26
    {"APEX:Radial moment", 62}, // 27
    {"APEX:Projectiles:Size", 74}, // 28
    {"APEX:Projectiles:Density", 75}, // 29
    {"APEX:Projectiles:Spread", 76}, // 30
    {"APEX:Projectiles:Speed", 77}, // 31
    {"APEX:Projectiles:Variation", 78}, // 32
    {"Degradation:Enabled", 36}, // 33
    {"Degradation:Segments scalar", 41}, // 34
    {"Degradation:Allow welding", 37}, // 35
    {"Degradation:Allow collision", 38}, // 36
    {"Degradation:Draw proxies as spikes", 40}, // 37
    {"Interactive Degradation:Enabled", 43}, // 38
    {"Interactive Degradation:Segments scalar", 49}, // 39
    {"Interactive Degradation:Allow welding", 46}, // 40
    {"Interactive Degradation:Allow skin compute", 45}, // 41
    {"Interactive Degradation:Allow propagation", 44}, // 42
    {"Interactive Degradation:Low detail navigation", 50}, // 43
    {"Interactive Degradation:Allow curve edit compute", 48}, // 44
    {"File:Use compression", 80}, // 45
    {"File:Embed geometry", 81}, // 46
    {"File:Compute AO on load", 82}, // 47
    {"File:Fix leaf winding", 83}, // 48
    {"File:Maximize compatibility", 84}, // 49
    {"Degradation:Frequency scalar", 42}, // 50
    {"Interactive Degradation:Allow force compute", 47}, // 51
    {"APEX:Leaf Particles:Wind asset", 73}, // 52
    {"APEX:Break size scale", 54}, // 53
    {"Custom:User data 1", 85}, // 54
    {"Custom:User data 2", 86}, // 55
    {"Custom:User data 3", 87}, // 56
    {"Custom:User data 4", 88}, // 57
    {"Custom:User data 5", 89}, // 58
    {"APEX:Gravity", 53}, // 59
    {"APEX:Rest State:Action", 68}, // 60
    {"APEX:Rest State:Gravity", 69}, // 61
    {"APEX:Rest State:Max iteration w/o improvement", 70}, // 62
    {"APEX:Rest State:Max iterations until sleep", 71}, // 63
    {"APEX:Solver iterations", 51}, // 64
    {"APEX:Cross scale 1", 63}, // 65
    {"APEX:Cross scale 2", 64}, // 66
    {"APEX:Rest State:Filter scalar", 72}, // 67
    {"APEX:Broken moment multiplier", 65}, // 68
    {"APEX:Distribute mass", 66}, // 69
    {"APEX:Mass scalar", 67}, // 70
    {"Proxy Collision:Automatic", 32}, // 71
    {"Proxy Collision:Cull", 34}, // 72
    {"Proxy Collision:Restore culled", 35}, // 73
    {"Proxy Collision:Scale", 33}, // 74
    {"Generation:Geometry:Branches/Caps", 0}, // 75
    {"Generation:Geometry:Leaves/Fronds/Meshes", 1}, // 76
    {"Generation:Geometry:Subdivision", 2}, // 77
    {"Leaf Collision:Style", 22}, // 78
    {"Degradation:Use lowest LOD mesh", 39}, // 79
    {"Compile:Make billboards", 15}, // 80
    {"Compile:Horizontal billboard", 16}, // 81
    {"Compile:Billboard atlas size", 17}, // 82
    {"Leaf Collision:View based", 31}, // 83
    {"Leaf Collision:Collision test", 28}, // 84
    {"Level of Detail:Screen area scale", 14}, // 85
    {"Lightmap:Target resolution", 18}, // 86
    {"Lightmap:Display multiplier", 19}, // 87
    {"Lightmap:World units scale", 20}, // 88
    {"Global:Randomize with seed", 79}, // 89
};

// Collects the indices of the records that pass the test. The test is a plain function pointer, so
// only lambdas without captures can be passed.
std::set<int> Indices(const std::vector<PropertyTemplateRecord>& templ, bool (*test)(const PropertyTemplateRecord&))
{
    std::set<int> result;
    for (size_t i = 0; i < templ.size(); ++i)
    {
        if (test(templ[i]))
            result.insert(static_cast<int>(i));
    }
    return result;
}

// Both ends are included: Range(0, 11) gives 12 indices. A last index below the first gives an
// empty set.
std::set<int> Range(int nFirst, int nLast)
{
    std::set<int> result;
    for (int i = nFirst; i <= nLast; ++i)
        result.insert(i);
    return result;
}

// Merges the sets; an index found in several of them is kept once.
std::set<int> Union(std::initializer_list<std::set<int>> parts)
{
    std::set<int> result;
    for (const auto& part : parts)
        result.insert(part.begin(), part.end());
    return result;
}

TEST(StartNodeTemplate, PathsAndDisplayOrderMatchTheTable)
{
    const std::vector<PropertyTemplateRecord>& templ = CStartNode::BuildTemplate();
    const std::vector<int32_t>& order = CStartNode::GetDisplayOrder();
    // These sizes are asserted, not just expected, because the loops below index all three tables
    // with the same counter and would run past the end of a shorter one.
    ASSERT_EQ(90u, templ.size());
    ASSERT_EQ(90u, order.size());
    ASSERT_EQ(90u, sizeof(kExpectedTemplate) / sizeof(kExpectedTemplate[0]));

    // Sorted on a copy, as the order itself is shared. If the sorted values are 0 to 89, each
    // index occurs exactly once, so the search below has a single place to find.
    std::vector<int32_t> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 90; ++i)
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]) << "display order is not a permutation of 0..89";

    for (size_t i = 0; i < templ.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kExpectedTemplate[i].m_pPath, templ[i].m_strName);
        const auto it = std::find(order.begin(), order.end(), static_cast<int32_t>(i));
        // The distance from the start of the order is the display position. Index 75 is expected
        // at 0, so it comes first in the display although it is late in the template.
        EXPECT_EQ(kExpectedTemplate[i].m_nDisplayPosition, static_cast<int>(it - order.begin()));
        // None of the entries refers to a seed, and none is a curve.
        EXPECT_EQ(-1, templ[i].m_nSeedIndex);
        EXPECT_FALSE(templ[i].IsCurve());
    }
}

TEST(StartNodeTemplate, ChangeFlagsMarkTheListedProperties)
{
    const std::vector<PropertyTemplateRecord>& templ = CStartNode::BuildTemplate();
    // Basic means not marked as advanced. The expected set has 12 indices from the first range, 9
    // single ones and 10 from the last range, which makes the 31 counted below and leaves 59
    // advanced ones.
    const std::set<int> basic = Indices(templ, [](const PropertyTemplateRecord& r) { return !r.m_bAdvanced; });
    EXPECT_EQ(31u, basic.size());
    EXPECT_EQ(59u, templ.size() - basic.size());
    EXPECT_EQ(Union({Range(0, 11), {15, 18, 33, 38, 43, 49, 50, 71, 74}, Range(80, 89)}), basic);

    // The disc's radius, sink and roll are 0, 1 and 2. Index 60, the rest state action, is the one
    // property that carries all three of the flags checked from here on.
    EXPECT_EQ((std::set<int>{0, 1, 2, 60}),
              Indices(templ, [](const PropertyTemplateRecord& r) { return r.m_bAffectsSkeleton; }));
    EXPECT_EQ((std::set<int>{60}),
              Indices(templ, [](const PropertyTemplateRecord& r) { return r.m_bAffectsGeometry; }));
    EXPECT_EQ((std::set<int>{10, 18, 33, 38, 46, 60, 80, 81, 83}),
              Indices(templ, [](const PropertyTemplateRecord& r) { return r.m_bUpdatesDependents; }));
}

TEST(StartNodeTemplate, TypesDefaultsAndRanges)
{
    // The type of the property and the type of its stored default are kept apart because they can
    // differ: index 89 is an integer property whose default is held as a real.
    struct Case
    {
        int m_nIndex;
        uint32_t m_eType;
        uint32_t m_eDefaultType;
        float m_fDefault; // numeric value of the default
        float m_fMin;
        float m_fMax;
    };
    const Case cases[] = {
        {0, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 10.0f, 0.0f, FLT_MAX},
        {1, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 0.0f, -FLT_MAX, FLT_MAX},
        {3, ZEL_TYPE_INTEGER, ZEL_TYPE_INTEGER, 3.0f, 1.0f, 3.0f},
        {9, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 1.0f, 0.0f, 1.0f},
        {11, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 0.45f, 0.0f, FLT_MAX},
        {35, ZEL_TYPE_BOOLEAN, ZEL_TYPE_BOOLEAN, 1.0f, 0.0f, 1.0f},
        {59, ZEL_TYPE_REAL, ZEL_TYPE_REAL, -32.0f, -FLT_MAX, FLT_MAX},
        {62, ZEL_TYPE_INTEGER, ZEL_TYPE_INTEGER, 50.0f, 0.0f, 100000.0f},
        {85, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 1.0f, 0.0f, 5.0f},
        {88, ZEL_TYPE_REAL, ZEL_TYPE_REAL, 30.48f, 0.0f, FLT_MAX},
        // Held as a Boolean false and a Real 0, both reading as 0.
        {75, ZEL_TYPE_INTEGER, ZEL_TYPE_BOOLEAN, 0.0f, 0.0f, 1.0f},
        {77, ZEL_TYPE_INTEGER, ZEL_TYPE_BOOLEAN, 0.0f, 0.0f, 1.0f},
        {89, ZEL_TYPE_INTEGER, ZEL_TYPE_REAL, 0.0f, 0.0f, 10000000.0f},
    };
    const std::vector<PropertyTemplateRecord>& templ = CStartNode::BuildTemplate();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(templ[static_cast<size_t>(c.m_nIndex)].m_strName);
        const PropertyTemplateRecord& record = templ[static_cast<size_t>(c.m_nIndex)];
        EXPECT_EQ(c.m_eType, record.m_eType);
        EXPECT_EQ(c.m_eDefaultType, record.m_vDefault.GetType());
        // Read as a number whatever the stored type, so a Boolean true at index 35 compares as 1.
        EXPECT_FLOAT_EQ(c.m_fDefault, record.m_vDefault.GetFloat());
        EXPECT_EQ(0.0f, record.m_vVariance.GetFloat());
        // Ranges are compared only for properties without an option list. For indices 75 and 77,
        // which have options, the limits in the table are therefore not checked.
        if (record.m_vOptions.empty())
        {
            EXPECT_EQ(c.m_fMin, record.m_fMin);
            EXPECT_EQ(c.m_fMax, record.m_fMax);
        }
    }
    EXPECT_EQ(ZEL_TYPE_FILENAME, templ[52].m_eType);
    // The five user texts, which start out empty.
    for (int i = 54; i <= 58; ++i)
    {
        EXPECT_EQ(ZEL_TYPE_STRING, templ[static_cast<size_t>(i)].m_eType);
        EXPECT_EQ("", templ[static_cast<size_t>(i)].m_vDefault.GetText());
    }
}

// An option property stores the position of the chosen item in its list, so adding or moving an
// item changes what a default means. Index 82 defaults to 1024x1024, which is item 4 of its list.
TEST(StartNodeTemplate, OptionPropertiesDefaultToTheirNamedItem)
{
    struct Case
    {
        int m_nIndex;
        size_t m_nItems;
        const char* m_pDefaultItem;
    };
    const Case cases[] = {
        {8, 2, "Manual"},
        {16, 5, "Cull then spread"},
        {60, 3, "Filter only"},
        {75, 2, "Triangles"},
        {78, 3, "Best guess"},
        {82, 11, "1024x1024"},
        {84, 2, "Favor speed"},
        {86, 9, "128"},
        {87, 4, "x1 (Same as target)"},
    };
    const std::vector<PropertyTemplateRecord>& templ = CStartNode::BuildTemplate();
    size_t nWithOptions = 0;
    for (const PropertyTemplateRecord& record : templ)
        nWithOptions += record.m_vOptions.empty() ? 0 : 1;
    // Counts the whole template, so a property that gains options must be added here: 9 rows plus
    // 2 make 11.
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]) + 2, nWithOptions); // 76 and 77 as 75

    for (const Case& c : cases)
    {
        const PropertyTemplateRecord& record = templ[static_cast<size_t>(c.m_nIndex)];
        SCOPED_TRACE(record.m_strName);
        EXPECT_EQ(ZEL_TYPE_INTEGER, record.m_eType);
        ASSERT_EQ(c.m_nItems, record.m_vOptions.size());
        // For index 75 the default is held as a Boolean false, which reads as 0 and so picks
        // Triangles.
        const int nDefault = record.m_vDefault.GetInt();
        // Both limits are asserted because the value is used as an index right after.
        ASSERT_GE(nDefault, 0);
        ASSERT_LT(static_cast<size_t>(nDefault), record.m_vOptions.size());
        EXPECT_EQ(c.m_pDefaultItem, record.m_vOptions[static_cast<size_t>(nDefault)]);
    }
}

// Starting from the largest square, the width is halved first and the height follows, so squares
// and upright halves alternate. Six squares from 4096 down to 128 with five halves between them
// give the 11 entries. The order counts, as the property holds a position in this list.
TEST(StartNodeTemplate, BillboardAtlasSizesHalveTheLargerSideWidthFirst)
{
    const std::vector<std::string> expected = {"4096x4096", "2048x4096", "2048x2048", "1024x2048",
                                               "1024x1024", "512x1024",  "512x512",   "256x512",
                                               "256x256",   "128x256",   "128x128"};
    EXPECT_EQ(expected, CStartNode::BuildTemplate()[CStartNode::kBillboardAtlasSize].m_vOptions);
}

// Compares addresses, not contents: a node has to refer to the one shared template and order and
// must not build its own.
TEST(StartNodeTemplate, IsBuiltOnceAndSharedByEveryNode)
{
    const std::vector<PropertyTemplateRecord>* pFirst = &CStartNode::BuildTemplate();
    const std::vector<int32_t>* pOrder = &CStartNode::GetDisplayOrder();
    // Copied before a node exists. The address check alone would not notice a node that changed
    // the shared order in place.
    const std::vector<int32_t> orderCopy = *pOrder;
    CStartNode node;
    node.BuildPropertyTemplate();
    EXPECT_EQ(pFirst, &CStartNode::BuildTemplate());
    EXPECT_EQ(pFirst, &node.GetPropertyTemplate());
    EXPECT_EQ(pOrder, &node.GetPropertyOrder());
    EXPECT_EQ(orderCopy, node.GetPropertyOrder());
    // Still 90, so building the node's template did not append the entries a second time.
    EXPECT_EQ(90u, pFirst->size());
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Physics"}), node.GetSeedNames());
}

TEST(StartNode, HasOneRecordPerTemplateEntryAndOneSeed)
{
    RecordingSysApp app;
    CStartNode node;
    EXPECT_EQ(90u, node.Records().size());
    EXPECT_NE(nullptr, node.GetSeed(0));
    // Seeds outside the range give null at both ends, above and below.
    EXPECT_EQ(nullptr, node.GetSeed(1));
    EXPECT_EQ(nullptr, node.GetSeed(-1));
    EXPECT_STREQ("Tree", node.GetTypeName());
    EXPECT_STREQ("Tree", node.GetKindName());
    // The field starts at 0 although the template's default radius is 10, so a new node has no
    // disc until a radius is put into it.
    EXPECT_EQ(0.0f, node.m_fRadius);

    // The new node is seen through its base type here, so the cast is what proves that the factory
    // made the derived kind, with its full set of records.
    std::unique_ptr<CNode> pCopy(node.CreateInstance());
    ASSERT_NE(nullptr, dynamic_cast<CStartNode*>(pCopy.get()));
    EXPECT_EQ(90u, pCopy->Records().size());
    const auto nodes = node.CreateArray(3);
    ASSERT_EQ(3u, nodes.size());
    for (const auto& pNode : nodes)
        EXPECT_NE(nullptr, dynamic_cast<CStartNode*>(pNode.get()));
}

// The class identifier is compared as four 32-bit words, the kind identifier byte by byte.
TEST(StartNode, IdentifiersKeepTheirByteLayout)
{
    CStartNode node;
    const ZelGuid classId = node.GetClassId();
    EXPECT_EQ((ZelGuid{{0x1D80ED0Cu, 0x48A7BDC0u, 0x6D1D8D82u, 0xB2D625F3u}}), classId);
    // The generator's identifier: fields of 32, 16, 32, 32 and 16 bits laid
    // out byte after byte.
    const unsigned char expected[16] = {0xC2, 0x68, 0x1B, 0xC6, 0x75, 0x97, 0x96, 0x46,
                                        0xB7, 0x3B, 0x20, 0x2A, 0xED, 0x75, 0xAB, 0x80};
    const ZelGuid kindId = node.GetKindId();
    for (int i = 0; i < 16; ++i)
    {
        // The lowest byte of each word comes first: byte 5 is taken from word 1 after a shift by
        // 8. Shifting makes the result independent of the byte order of the machine.
        const uint32_t uiWord = kindId.m_auiData[i / 4];
        EXPECT_EQ(expected[i], static_cast<unsigned char>(uiWord >> (8 * (i % 4)))) << "byte " << i;
    }
}

// The distance from the centre is start times radius, the height is the negated sink, and the
// direction is the angle in full turns plus the roll in half turns. In the first case 0.5 of
// radius 2 is 1, a quarter turn points it along y, and the sink gives z -0.5. The frame's first
// axis is a quarter turn ahead of that direction, here (-1, 0).
TEST(StartNode, PlacesChildrenOnTheGroundDisc)
{
    struct Case
    {
        float m_fRadius, m_fSink, m_fRoll, m_fStart, m_fAngle;
        float m_fX, m_fY, m_fZ;
        float m_fAxisX, m_fAxisY; // the frame's first axis
    };
    // The last row has radius 0, where every place falls on the centre but the frame still turns:
    // 0.3 of a turn is 0.6 pi, plus the quarter turn of the axis. The third row has a negative
    // sink, which lifts the disc to z 1.
    const Case cases[] = {
        {2.0f, 0.5f, 0.0f, 0.5f, 0.25f, 0.0f, 1.0f, -0.5f, -1.0f, 0.0f},
        {2.0f, 0.0f, 0.0f, 1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        // Roll 0.5 turns both the place and the frame by a quarter.
        {4.0f, -1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 2.0f, 1.0f, -1.0f, 0.0f},
        {0.0f, 0.0f, 0.0f, 1.0f, 0.3f, 0.0f, 0.0f, 0.0f, std::cos(3.14159265f * 0.6f + 1.5707963f),
         std::sin(3.14159265f * 0.6f + 1.5707963f)},
    };
    for (const Case& c : cases)
    {
        CStartNode node;
        // The radius goes into the field, since no skeleton is computed here, while sink and roll
        // are read from the records.
        node.m_fRadius = c.m_fRadius;
        node.SetRecordFloat(CStartNode::kShapeSink, c.m_fSink, nullptr);
        node.SetRecordFloat(CStartNode::kShapeRoll, c.m_fRoll, nullptr);
        ZelVector3 position;
        ZelMatrix3 frame;
        ZelMatrix3 startFrame;
        // Starts at -1 so that the 0 expected at the end shows that the call sets it.
        float fBaseDistance = -1.0f;
        ASSERT_TRUE(node.ComputeChildFrame(c.m_fStart, c.m_fAngle, position, frame, startFrame, fBaseDistance, nullptr,
                                           0, nullptr, true));
        EXPECT_NEAR(c.m_fX, position.x, 1e-5f);
        EXPECT_NEAR(c.m_fY, position.y, 1e-5f);
        EXPECT_NEAR(c.m_fZ, position.z, 1e-5f);
        // The first three entries of the matrix are the first axis and the last three the up axis.
        // The frame turns only about the vertical, so the first axis has no z part.
        EXPECT_NEAR(c.m_fAxisX, frame.m_af[0], 1e-5f);
        EXPECT_NEAR(c.m_fAxisY, frame.m_af[1], 1e-5f);
        EXPECT_NEAR(0.0f, frame.m_af[2], 1e-5f);
        EXPECT_NEAR(1.0f, frame.m_af[8], 1e-5f) << "the up axis stays";
        // Compared exactly: on the disc the start frame is the same as the child's frame.
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(frame.m_af[i], startFrame.m_af[i]);
        EXPECT_EQ(0.0f, fBaseDistance);
    }
}

} // namespace
