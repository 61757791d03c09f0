/*
 * Pins down the fixed description of a zone node: its property template and display order, its
 * identifiers and kind traits, its icon files, and the process exit when order and template differ
 * in length. The row number is the key that ties the template tests together, since the expected
 * table, the advanced set, the values in the display order and CZoneNode::kMeshes all index the
 * same vector of records. Moving or inserting a record therefore means changing several of these
 * expectations at once. Each test builds the nodes or model it needs, so none relies on another
 * having run.
 */
#include "ZoneTestFixture.h"

#include "PlainHostServices.h"
#include "ZelPropertyType.h"
#include "PlainSysApp.h"
#include "ZelSysApp.h"
#include "node/TemplateFlagBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
TEST(ZoneTemplate, ThirtyOneRecordsInTheirDisplayOrder)
{
    CZoneNode node;
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    const std::vector<int32_t>& order = node.GetPropertyOrder();
    // These two stop the test on a mismatch because the lines below read fixed positions, up to
    // index 30.
    ASSERT_EQ(31u, templ.size());
    ASSERT_EQ(31u, order.size());
    // The order holds template indices: 10, 19, 7 and 8 are Placement's Distance, Radius, Max
    // distance and Min distance in the table of the next test.
    EXPECT_EQ((std::vector<int32_t>{10, 19, 7, 8}), std::vector<int32_t>(order.begin(), order.begin() + 4));
    EXPECT_EQ((std::vector<int32_t>{18, 30}), std::vector<int32_t>(order.end() - 2, order.end()));
    // Sorting a copy shows that the order is a permutation of 0 to 30. If 7 stood in it twice and
    // 8 were absent, sorted[8] would be 7 and the loop would fail there.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 31; ++i)
        EXPECT_EQ(i, sorted[static_cast<size_t>(i)]);
    // The position of a name is its seed index, so the last valid index is 2.
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"}),
              node.GetSeedNames());

    // Taken before the second build, so that storage replaced by that build would show as a
    // different address.
    const PropertyTemplateRecord* pFirst = templ.data();
    node.BuildPropertyTemplate();
    EXPECT_EQ(pFirst, node.GetPropertyTemplate().data()) << "a second build adds nothing";
    EXPECT_EQ(31u, node.Records().size());
}

// Rows are filled by position, so a field added or moved here must be matched in each row of the
// table.
struct ExpectedRow
{
    const char* pName;
    uint32_t eType;
    // Kept apart from eType because the two can differ: Surface Adhesion is a real property whose
    // default is an integer.
    uint32_t eDefaultKind;
    float fDefault;
    float fVariance; // 0 also for rows without one (the Integer 0)
    float fMin;
    float fMax;
    // -1 for rows tied to no seed.
    int nSeed;
    uint32_t uiFlags;
    int nProfilePreset;
};

TEST(ZoneTemplate, EveryRowCarriesItsColumns)
{
    const uint32_t kB = ZEL_TYPE_BOOLEAN;
    const uint32_t kI = ZEL_TYPE_INTEGER;
    const uint32_t kR = ZEL_TYPE_REAL;
    // As a limit this leaves a side open: -M to M admits every finite float.
    const float M = FLT_MAX;
    const int P = CZoneNode::kSeedPlacement;
    // The table uses only these two seeds and -1; even Meshes:Level of detail draws on the skin
    // seed, not on the third one.
    const int S = CZoneNode::kSeedSkin;
    // Listed by template index, not in display order: Meshes:Size is row 0, although the display
    // starts with row 10.
    const ExpectedRow rows[] = {
        {"Meshes:Size", kR, kR, 1, 0, 0, M, S, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Meshes:Use actual size", kB, kB, 1, 0, 0, M, S, FlagBytes(0xF0, 0x80, 0, 0x01), 3},
        {"Placement:Orientation:Alignment", kR, kR, 0, 0, 0, 1, S, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Placement:Orientation:Hang", kR, kR, 0, 0, 0, 1, S, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Placement:Orientation:Up rotation", kR, kR, -0.5f, 0, -M, M, S, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Placement:Orientation:Out rotation", kR, kR, 0, 0, -M, M, S, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Placement:Orientation:Right rotation", kR, kR, 0, 0, -M, M, S, FlagBytes(0xF2, 0, 0, 0x01), 3},
        {"Placement:Max distance", kR, kR, 0, 0, -M, M, P, FlagBytes(0xF3, 0, 0x04, 0x01), 9},
        {"Placement:Min distance", kR, kR, 0, 0, -M, M, P, FlagBytes(0xF3, 0, 0x04, 0x11), 1},
        {"Placement:Exponent", kR, kR, 1, 0, -M, M, P, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Placement:Distance", kR, kR, 0.5f, 0.5f, 0, 1, P, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Placement:Angle", kR, kR, 0, 0, -M, M, P, FlagBytes(0xF2, 0, 0, 0x11), 3},
        {"Meshes:Enable", kB, kB, 0, 0, 0, M, S, FlagBytes(0xF0, 0x80, 0x01, 0x01), 3},
        {"Meshes:Include in model", kB, kB, 0, 0, 0, M, S, FlagBytes(0x70, 0x80, 0, 0x01), 3},
        {"Meshes:Meshes", kI, kI, 0, 0, 0, 1, P, FlagBytes(0xA0, 0x07, 0, 0x01), 3},
        {"Ambient Occlusion:Offset", kR, kR, 0.5f, 0, -M, M, -1, FlagBytes(0x30, 0, 0x08, 0x11), 3},
        {"Ambient Occlusion:Contrast", kR, kR, 1, 0, 0, M, -1, FlagBytes(0x30, 0, 0x08, 0x11), 3},
        {"Ambient Occlusion:Min", kR, kR, 0.3f, 0, 0, 1, -1, FlagBytes(0x30, 0, 0x08, 0x11), 3},
        {"Ambient Occlusion:Max", kR, kR, 1, 0, 0, 1, -1, FlagBytes(0x30, 0, 0x08, 0x11), 3},
        {"Placement:Radius", kR, kR, 1, 0, 0, M, P, FlagBytes(0xF2, 0, 0x04, 0x01), 3},
        {"Meshes:Growth:Influence of forces", kR, kR, 0.5f, 0, 0, 1, -1, FlagBytes(0xF2, 0, 0, 0x11), 5},
        {"Meshes:Growth:Iteration scale", kR, kR, 1, 0, 0, M, -1, FlagBytes(0xF2, 0, 0, 0x11), 5},
        {"Meshes:Growth:Adapt to masks", kB, kB, 0, 0, 0, 1, -1, FlagBytes(0xE0, 0x80, 0, 0x01), 3},
        {"Meshes:Growth:Surface Adhesion", kR, kI, 0, 0, 0, 1, -1, FlagBytes(0xE0, 0, 0, 0x01), 3},
        {"Meshes:Growth:Constant sink", kR, kR, 0, 0, 0, M, -1, FlagBytes(0xE0, 0, 0, 0x11), 3},
        {"Meshes:Growth:Slope based sink", kR, kR, 0, 0, 0, M, -1, FlagBytes(0xE0, 0, 0, 0x11), 3},
        {"Meshes:Level of detail", kR, kR, 1, 0, 0, M, S, FlagBytes(0x89, 0, 0, 0x11), 4},
        {"Meshes:Apply wind", kB, kB, 0, 0, 0, M, S, FlagBytes(0xF0, 0x80, 0, 0x11), 3},
        {"Meshes:Growth:Area influence", kB, kB, 0, 0, 0, 1, -1, FlagBytes(0xE0, 0, 0, 0x01), 3},
        {"Meshes:Place at origin", kB, kB, 0, 0, 0, M, S, FlagBytes(0xF0, 0x80, 0, 0x01), 3},
        {"Lightmap:Scale", kR, kR, 1, 0, 0, M, S, FlagBytes(0xF2, 0, 0, 0x01), 3},
    };
    const std::vector<PropertyTemplateRecord>& templ = CZoneNode().GetPropertyTemplate();
    // Keeps rows[i] in range in the loop below.
    ASSERT_EQ(std::size(rows), templ.size());
    for (size_t i = 0; i < templ.size(); ++i)
    {
        const ExpectedRow& row = rows[i];
        const PropertyTemplateRecord& record = templ[i];
        SCOPED_TRACE(row.pName);
        EXPECT_EQ(row.pName, record.m_strName);
        EXPECT_EQ(row.eType, record.m_eType);
        EXPECT_EQ(row.eDefaultKind, record.m_vDefault.GetType());
        // Defaults of each kind are read as floats, so a boolean true, as in Meshes:Use actual
        // size, compares equal to 1. The comparison is exact, without a tolerance.
        EXPECT_EQ(row.fDefault, record.m_vDefault.GetFloat());
        EXPECT_EQ(row.fVariance, record.m_vVariance.GetFloat());
        EXPECT_EQ(row.fMin, record.m_fMin);
        EXPECT_EQ(row.fMax, record.m_fMax);
        EXPECT_EQ(row.nSeed, record.m_nSeedIndex);
        EXPECT_EQ(row.uiFlags, GetFlagBytes(record));
        EXPECT_EQ(row.nProfilePreset, record.m_nProfileCurvePreset);
    }
    // Byte 3 bit 4 marks exactly the advanced rows.
    const std::set<size_t> advanced = {2, 3, 8, 9, 10, 11, 15, 16, 17, 18, 20, 21, 24, 25, 26, 27};
    // Checks the member by itself, beside the packed value compared above. Row 2 has 0x11 as its
    // last flag byte, with bit 4 set; row 0 has 0x01, without it.
    for (size_t i = 0; i < templ.size(); ++i)
        EXPECT_EQ(advanced.count(i) != 0, templ[i].m_bAdvanced) << i;
    EXPECT_TRUE(templ[CZoneNode::kMeshes].m_bMaterialGroup);
    EXPECT_TRUE(templ[CZoneNode::kMeshes].m_bGeometryColumn);
}

TEST(ZoneNodeIdentity, KindAndClassIdentifiers)
{
    CZoneNode node;
    EXPECT_STREQ("Zone", node.GetTypeName());
    EXPECT_STREQ("Zone", node.GetKindName());
    const ZelGuid classId{{0x0DB7EBC2u, 0x4A0F321Fu, 0xD4B1F79Bu, 0x6FD1C197u}};
    EXPECT_TRUE(classId == node.GetClassId());
    // The kind identifier's bytes E7 2F 61 03 31 AE AA 43 B8 87 56 36 B7 17 EB C3.
    const ZelGuid kindId = node.GetKindId();
    const uint8_t expected[16] = {0xE7, 0x2F, 0x61, 0x03, 0x31, 0xAE, 0xAA, 0x43,
                                  0xB8, 0x87, 0x56, 0x36, 0xB7, 0x17, 0xEB, 0xC3};
    // Takes the bytes out of the 32-bit words lowest first, by shifting, so the result does not
    // depend on the byte order of the machine. For i = 5 it reads word 1 shifted right by 8, which
    // must give 0xAE.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], static_cast<uint8_t>(kindId.m_auiData[i / 4] >> (8 * (i % 4)))) << i;
    EXPECT_TRUE(node.GetKindTraits().m_bZone);
    EXPECT_TRUE(node.GetKindTraits().m_bCanInheritMaterial);
    EXPECT_TRUE(node.GetKindTraits().m_bCanParentGenerators);
    EXPECT_EQ(CZoneNode::kMeshes, node.GetKindTraits().m_nMeshEditPropertyIndex);
    // Index 2 is the last of the three seeds; an index past the end or below zero must answer
    // null.
    EXPECT_NE(nullptr, node.GetSeed(2));
    EXPECT_EQ(nullptr, node.GetSeed(3));
    EXPECT_EQ(nullptr, node.GetSeed(-1));
}

TEST(ZoneNodeIdentity, TheGeneratorIconShowsWhetherMeshesAreOn)
{
    const std::string strMesh = CZoneNode::GetIconFile(true, PlainHostServices::Shared());
    const std::string strDisc = CZoneNode::GetIconFile(false, PlainHostServices::Shared());
    const std::string strMeshEnd = "/../app_data/generator_zone_mesh.tga";
    const std::string strDiscEnd = "/../app_data/generator_zone.tga";
    // Without these checks a path shorter than its ending would make the unsigned subtraction
    // below wrap, and substr would throw.
    ASSERT_GE(strMesh.size(), strMeshEnd.size());
    ASSERT_GE(strDisc.size(), strDiscEnd.size());
    EXPECT_EQ(strMeshEnd, strMesh.substr(strMesh.size() - strMeshEnd.size()));
    EXPECT_EQ(strDiscEnd, strDisc.substr(strDisc.size() - strDiscEnd.size()));
}

TEST(ZoneNodeIdentity, TheModelsZoneTemplateIsAZoneNode)
{
    CTreeModel model;
    // The cast gives null for a template of another class as well as for an absent one.
    EXPECT_NE(nullptr, dynamic_cast<CZoneNode*>(model.GetNodeTemplates().Get(CTreeModel::kTemplateZone)));
    // Lookup by index and by type name must reach the same object, not two equal ones.
    EXPECT_EQ(model.GetNodeTemplates().Get(CTreeModel::kTemplateZone), model.GetNodeTemplates().Find("Zone"));
}

// A host that shows console text on the standard error, as the death test
// reads it.
class StderrConsoleApp : public PlainSysApp
{
public:
    ZelGuid NewGuid() override { return ZelGuid(); }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
};

TEST(ZoneTemplateDeathTest, AnOrderOfAnotherLengthEndsTheProcessWithTheAlert)
{
    // In this style the child process starts the test program anew and runs just this test, so it
    // does not inherit the state of threads from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The lengths differ by one, so the check has to end the process itself. If it returned, the
    // exit with 0 would run and fail the expected code of 255. The text is a regular expression
    // matched against the child's standard error, hence the escaped brackets and full stop.
    EXPECT_EXIT(
        {
            StderrConsoleApp app;
            CZoneNode::CheckPropertyOrder(app, 31, 30);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "<alert>\\[INTERNAL ERROR - CZoneNode Template\\]ZoneNode template does not have matching property order "
        "and property record vectors\\.");
}
} // namespace
