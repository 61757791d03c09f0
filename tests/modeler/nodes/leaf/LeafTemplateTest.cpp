/*
 * Compares the leaf node's property template with text tables. The row table is cut into cells,
 * each row becomes the values expected in the record at the same position, and the display order
 * and seed names are checked from their own lists. kFlags ties a bit position to a record member
 * and serves both the row comparison and the bit-by-bit test of ApplyPropertyFlagBytes. Further
 * tests build the template a second time to show that its records are shared and not appended
 * again, and run a length mismatch in a child process that has to end with the alert.
 */
#include "LeafTemplateRows.h"
#include "ZelPropertyType.h"
#include "PlainSysApp.h"
#include "ZelSysApp.h"
#include "model/TreeModel.h"
#include "node/PropertyFlagBytes.h"
#include "nodes/leaf/LeafNode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Strips spaces only; tabs and other white space stay.
std::string Trim(const std::string& strText)
{
    const size_t nFirst = strText.find_first_not_of(' ');
    // Text of nothing but spaces has no first character to start from, and substr would throw on
    // npos.
    if (nFirst == std::string::npos)
        return std::string();
    // The length counts both ends: "  ab " has its first character at 2 and its last at 3, which
    // gives 2.
    return strText.substr(nFirst, strText.find_last_not_of(' ') - nFirst + 1);
}

// Empty parts in the middle are kept, so columns hold their places, but getline yields no part
// after a final separator: "a,,b," gives "a", "" and "b". Empty text gives no parts at all, and a
// caller's at(0) then throws.
std::vector<std::string> Split(const std::string& strText, char cSeparator)
{
    std::vector<std::string> parts;
    std::string strPart;
    std::istringstream in(strText);
    while (std::getline(in, strPart, cSeparator))
        parts.push_back(Trim(strPart));
    return parts;
}

// The two limits are written by name in the table, and strtof would read those names as 0. Other
// text without leading digits also gives 0 without an error.
float Number(const std::string& strText)
{
    if (strText == "+FLT_MAX")
        return FLT_MAX;
    if (strText == "-FLT_MAX")
        return -FLT_MAX;
    return std::strtof(strText.c_str(), nullptr);
}

// The 30 flags in the order the four bytes hold them, bit 0 of byte 0 first.
const std::vector<std::pair<const char*, bool PropertyTemplateRecord::*>> kFlags = {
    {"profile curve", &PropertyTemplateRecord::m_bProfileCurve},
    {"parent curve", &PropertyTemplateRecord::m_bParentCurve},
    {"distribution curve", &PropertyTemplateRecord::m_bDistributionCurve},
    {"LOD curve", &PropertyTemplateRecord::m_bLodCurve},
    {"random variance", &PropertyTemplateRecord::m_bRandomVariance},
    {"has value", &PropertyTemplateRecord::m_bHasValue},
    {"affects skeleton", &PropertyTemplateRecord::m_bAffectsSkeleton},
    {"affects geometry", &PropertyTemplateRecord::m_bAffectsGeometry},
    {"material reference", &PropertyTemplateRecord::m_bMaterialReference},
    {"material group", &PropertyTemplateRecord::m_bMaterialGroup},
    {"geometry column", &PropertyTemplateRecord::m_bGeometryColumn},
    {"cards geometry", &PropertyTemplateRecord::m_bCardsGeometry},
    {"simple leaf geometry", &PropertyTemplateRecord::m_bSimpleLeafGeometry},
    {"displacement reference", &PropertyTemplateRecord::m_bDisplacementReference},
    {"rebuild panel", &PropertyTemplateRecord::m_bRebuildPanel},
    {"refresh panel", &PropertyTemplateRecord::m_bRefreshPanel},
    {"updates dependents", &PropertyTemplateRecord::m_bUpdatesDependents},
    {"random scale", &PropertyTemplateRecord::m_bRandomScale},
    {"replaces children", &PropertyTemplateRecord::m_bReplacesChildren},
    {"rebuilds draw batches", &PropertyTemplateRecord::m_bRebuildsDrawBatches},
    {"curve value", &PropertyTemplateRecord::m_bCurveValue},
    {"clamp parent curve", &PropertyTemplateRecord::m_bClampParentCurve},
    {"clamp profile curve", &PropertyTemplateRecord::m_bClampProfileCurve},
    {"variance to node", &PropertyTemplateRecord::m_bVarianceToNode},
    {"saved", &PropertyTemplateRecord::m_bSaved},
    {"refits hand drawn", &PropertyTemplateRecord::m_bRefitsHandDrawn},
    {"spikes geometry", &PropertyTemplateRecord::m_bSpikesGeometry},
    {"plain Boolean edit", &PropertyTemplateRecord::m_bPlainBooleanEdit},
    {"advanced", &PropertyTemplateRecord::m_bAdvanced},
    {"inherited geometry", &PropertyTemplateRecord::m_bInheritedGeometry},
};

// One table row, kept whole for failure messages and cut into cells for the comparison.
struct ListedRow
{
    std::string strLine;
    std::vector<std::string> cells; // the 11 columns
};

// Takes as a row each line that starts with a bar and passes over the rest. The test's count of 82
// therefore also fails if some other line in the table starts with a bar.
std::vector<ListedRow> ReadRows()
{
    std::vector<ListedRow> rows;
    std::istringstream in(kLeafTemplateRows);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        // The length check comes first: it covers the look at character 0 and keeps size() - 2
        // below from wrapping around.
        if (strLine.size() < 2 || strLine[0] != '|')
            continue;
        ListedRow row;
        row.strLine = strLine;
        // The outer bars are cut off before splitting. With the leading one left in, an empty
        // first cell would shift every column number by one.
        row.cells = Split(strLine.substr(1, strLine.size() - 2), '|');
        rows.push_back(row);
    }
    return rows;
}

// Quotes in the table let a name keep spaces at its ends, which Trim would otherwise remove. Only
// the opening quote is looked for; the last character is dropped with it.
std::string Unquote(const std::string& strText)
{
    return strText.size() >= 2 && strText.front() == '"' ? strText.substr(1, strText.size() - 2) : strText;
}

// A record as its constructor leaves it, the source of the expected values wherever a row says
// nothing.
const PropertyTemplateRecord kConstructed;

// Cells by number: 0 index, 1 name, 2 type, 3 default, 4 variance, 5 and 6 limits, 7 seed, 8
// option labels, 9 curve or group, 10 flag bytes with auxiliary values.
void ExpectListedRow(const ListedRow& row, const PropertyTemplateRecord& actual)
{
    SCOPED_TRACE(row.strLine);
    // A failed ASSERT leaves this function only, before a missing cell is indexed; the caller goes
    // on with the next row.
    ASSERT_EQ(11u, row.cells.size());
    const std::vector<std::string>& c = row.cells;
    EXPECT_EQ(Unquote(c[1]), actual.m_strName);

    // Every word other than "real" and "boolean" counts as integer.
    const uint32_t eType = c[2] == "real" ? ZEL_TYPE_REAL : c[2] == "boolean" ? ZEL_TYPE_BOOLEAN : ZEL_TYPE_INTEGER;
    EXPECT_EQ(eType, actual.m_eType);
    // The default value carries a type of its own, which may differ from the property's: a row
    // with the words "stored as a real" expects a real default whatever its type cell says.
    const bool bStoredAsReal = c[3].find("stored as a real") != std::string::npos;
    const uint32_t eDefaultKind = bStoredAsReal ? static_cast<uint32_t>(ZEL_TYPE_REAL) : eType;
    EXPECT_EQ(eDefaultKind, actual.m_vDefault.GetType());
    // The first word of the cell is the value, the rest is remark. "true" has to be turned into 1
    // by hand, while "false" comes out as 0 because strtof finds no digits in it.
    const std::string strDefault = Split(c[3], ' ').at(0);
    EXPECT_FLOAT_EQ(strDefault == "true" ? 1.0f : Number(strDefault), actual.m_vDefault.GetFloat());
    // A dash means that no variance was given; then only the integer type of the variance is
    // checked, not its number.
    if (c[4] == "-")
        EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_INTEGER), actual.m_vVariance.GetType()) << "no variance given";
    else
        EXPECT_FLOAT_EQ(Number(c[4]), actual.m_vVariance.GetFloat());
    EXPECT_FLOAT_EQ(Number(c[5]), actual.m_fMin);
    EXPECT_FLOAT_EQ(Number(c[6]), actual.m_fMax);

    // The index follows the order of the seed names checked in the display order test; every other
    // text means no seed, -1.
    const int nSeed = c[7] == "Placement" ? 0 : c[7] == "Skin" ? 1 : c[7] == "Level of detail" ? 2 : -1;
    EXPECT_EQ(nSeed, actual.m_nSeedIndex);
    // Every quoted text is the next label (labels may hold commas).
    std::vector<std::string> options;
    // The search resumes behind the closing quote. For "A, b", "C" the quotes at 0 and 5 give the
    // label A, b, the search goes on at 6 and the next opening quote is found at 8. A cell without
    // quotes leaves the list empty, so the record must have no options.
    for (size_t nOpen = c[8].find('"'); nOpen != std::string::npos; nOpen = c[8].find('"', nOpen))
    {
        const size_t nClose = c[8].find('"', nOpen + 1);
        options.push_back(c[8].substr(nOpen + 1, nClose - nOpen - 1));
        nOpen = nClose + 1;
    }
    EXPECT_EQ(options, actual.m_vOptions);
    EXPECT_EQ(c[9] == "curve", actual.IsCurve());
    // The group mark is also bit 1 of flag byte 1, compared below, so both cells of the row have
    // to agree.
    EXPECT_EQ(c[9] == "group", actual.m_bMaterialGroup);

    // "B2 00 00 11, aux int B = 9"
    const std::vector<std::string> fields = Split(c[10], ',');
    std::istringstream bytes(fields.at(0));
    // The bytes are read into unsigned because a stream would take a character type as one
    // character, not as a hexadecimal number.
    unsigned auBytes[4] = {};
    for (unsigned& uByte : auBytes)
        bytes >> std::hex >> uByte;
    // Flag i sits in byte i / 8 at bit i % 8. B2 in byte 0 has bits 1, 4, 5 and 7 set: parent
    // curve, random variance, has value and affects geometry. 11 in byte 3 gives flags 24 and 28,
    // saved and advanced. The top two bits of byte 3 belong to no flag and are not compared.
    for (size_t i = 0; i < kFlags.size(); ++i)
        EXPECT_EQ(((auBytes[i / 8] >> (i % 8)) & 1u) != 0, actual.*kFlags[i].second) << kFlags[i].first;

    // The auxiliary values start from the constructed record, and a row overrides only those it
    // names: "aux int B = 9" expects 9 in the profile curve preset and leaves the other two as
    // constructed.
    float fAuxFloat = kConstructed.m_fParentCascade;
    int nAuxA = kConstructed.m_nParentCurvePreset;
    int nAuxB = kConstructed.m_nProfileCurvePreset;
    // Field 0 held the flag bytes, so the named values start at 1.
    for (size_t i = 1; i < fields.size(); ++i)
    {
        const std::vector<std::string> pair = Split(fields[i], '=');
        if (pair.at(0) == "aux float")
            fAuxFloat = Number(pair.at(1));
        else if (pair.at(0) == "aux int A")
            nAuxA = static_cast<int>(Number(pair.at(1)));
        else if (pair.at(0) == "aux int B")
            nAuxB = static_cast<int>(Number(pair.at(1)));
        else
            ADD_FAILURE() << "unknown field '" << fields[i] << "'";
    }
    EXPECT_FLOAT_EQ(fAuxFloat, actual.m_fParentCascade);
    EXPECT_EQ(nAuxA, actual.m_nParentCurvePreset);
    EXPECT_EQ(nAuxB, actual.m_nProfileCurvePreset);
    // The table has no column for these two, so every leaf record must leave them as constructed.
    EXPECT_EQ(kConstructed.m_nLinkedProperty, actual.m_nLinkedProperty);
    EXPECT_EQ(kConstructed.m_nParentLevel, actual.m_nParentLevel);
}

TEST(LeafTemplate, EveryRecordIsAsListed)
{
    CLeafNode node;
    const std::vector<PropertyTemplateRecord>& templ = node.GetPropertyTemplate();
    const std::vector<ListedRow> rows = ReadRows();
    // Both counts are asserted before the loop, which indexes the template by row number without a
    // check of its own.
    ASSERT_EQ(82u, rows.size());
    ASSERT_EQ(82u, templ.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The number in the row must be its position, which catches a row that was left out or
        // moved.
        EXPECT_EQ(static_cast<int>(i), std::atoi(rows[i].cells.at(0).c_str()));
        ExpectListedRow(rows[i], templ[i]);
    }
}

TEST(LeafTemplate, DisplayOrderAndSeedsAreAsListed)
{
    CLeafNode node;
    std::vector<int32_t> expected;
    // Each entry reads position:property, so "0:45" puts property 45 first.
    for (const std::string& strPair : Split(kLeafDisplayOrder, ','))
    {
        const std::vector<std::string> pair = Split(strPair, ':');
        // The written position has to equal the number of entries gathered so far, which catches
        // gaps and swaps in the list itself.
        EXPECT_EQ(expected.size(), static_cast<size_t>(std::atoi(pair.at(0).c_str())));
        expected.push_back(std::atoi(pair.at(1).c_str()));
    }
    EXPECT_EQ(expected, node.GetPropertyOrder());
    ASSERT_EQ(82u, expected.size());
    EXPECT_EQ(45, expected.front());
    EXPECT_EQ(79, expected.back());
    // A set drops duplicates, so 82 entries left means that no property is shown twice.
    EXPECT_EQ(82u, std::set<int32_t>(expected.begin(), expected.end()).size());
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Placement", "Random Seeds:Skin",
                                        "Random Seeds:Level of detail"}),
              node.GetSeedNames());
}

TEST(LeafTemplate, ASecondBuildAddsNothing)
{
    CTreeModel first;
    CTreeModel second;
    CNode* pTemplate = second.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf);
    // The cast gives null for a missing template as well as for one of another class.
    ASSERT_NE(nullptr, dynamic_cast<CLeafNode*>(pTemplate));
    const std::vector<PropertyTemplateRecord>* pRecords = &pTemplate->GetPropertyTemplate();
    pTemplate->BuildPropertyTemplate();
    // The addresses are compared, not the contents: the leaf templates of both models must refer
    // to one and the same record list. A second build that appended to it would show as more than
    // 82 records.
    EXPECT_EQ(pRecords, &first.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf)->GetPropertyTemplate());
    EXPECT_EQ(82u, pRecords->size());
    EXPECT_EQ(82u, pTemplate->GetPropertyOrder().size());
    EXPECT_EQ(82u, pTemplate->Records().size());
    EXPECT_EQ(82u, CLeafNode().Records().size());
}

// Each round sets a single bit and looks at all the flags, so a bit that sets a wrong flag or an
// additional one fails too. Flag 19, for example, is 1 << 3 = 0x08 in byte 2.
TEST(PropertyFlagBytes, EachBitSetsOneFlagInDeclaredOrder)
{
    for (size_t i = 0; i < kFlags.size(); ++i)
    {
        PropertyFlagBytes flags = {{0, 0, 0, 0}};
        flags.m_auBytes[i / 8] = static_cast<uint8_t>(1u << (i % 8));
        // A fresh record for each bit, or the flags of earlier rounds could still be set.
        PropertyTemplateRecord record;
        ApplyPropertyFlagBytes(record, flags);
        for (size_t k = 0; k < kFlags.size(); ++k)
            EXPECT_EQ(k == i, record.*kFlags[k].second) << "bit " << i << ", flag " << kFlags[k].first;
    }
    // Byte 2 bit 3 is the render-batch rebuild (the four occlusion values).
    PropertyTemplateRecord record;
    // Bit 3 of byte 2 is flag 19. The same bit one byte later is flag 27, plain Boolean edit,
    // which 0x11 leaves clear; the second check would notice a byte mix-up.
    ApplyPropertyFlagBytes(record, PropertyFlagBytes{{0x30, 0x00, 0x08, 0x11}});
    EXPECT_TRUE(record.m_bRebuildsDrawBatches);
    EXPECT_FALSE(record.m_bPlainBooleanEdit);
}

// A host that shows console text on the standard error, as the death test
// reads it.
class StderrConsoleApp : public PlainSysApp
{
public:
    ZelGuid NewGuid() override { return ZelGuid(); }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
};

TEST(LeafTemplateDeathTest, AnOrderOfAnotherLengthEndsTheProcessWithTheAlert)
{
    // In this style the child process starts the test program anew and runs just this test,
    // instead of going on from a fork of the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process. If the check returned, exit(0) would end the child
    // with a code other than the expected 255 and fail the test. The message is a regular
    // expression, hence the escaped brackets and full stop.
    EXPECT_EXIT(
        {
            StderrConsoleApp app; // registers itself: the test process has no other host
            CLeafNode::CheckPropertyOrder(app, 82, 81);
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "<alert>\\[INTERNAL ERROR - CLeafNode Template\\]LeafNode template does not have matching property order "
        "and property record vectors\\.");
}

} // namespace
