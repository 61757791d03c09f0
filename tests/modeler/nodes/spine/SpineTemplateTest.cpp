/*
 * Checks the property template that a spine node exposes against a text listing of the expected
 * rows. The helpers at the top cut each listing row into cells and turn them into an expected
 * PropertyTemplateRecord, with option labels merged in from a second text by property name. The
 * tests then compare these with the records and display order read from a live node, check totals
 * over the whole template, and check that building further tree models leaves the same storage in
 * place. Parsing problems are reported as gtest failures, so a malformed listing fails the test
 * rather than being silently accepted.
 */
#include "RecordingSysApp.h"
#include "SpineTemplateRows.h"
#include "ZelPropertyType.h"
#include "model/TreeModel.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Strips spaces only, so tabs and line ends stay. Text made up entirely of spaces has no first
// non-space character and comes back empty.
std::string Trim(const std::string& strText)
{
    const size_t nFirst = strText.find_first_not_of(' ');
    if (nFirst == std::string::npos)
        return std::string();
    const size_t nLast = strText.find_last_not_of(' ');
    return strText.substr(nFirst, nLast - nFirst + 1);
}

// Always returns at least one part: n separators give n + 1 parts, and text without the separator
// comes back whole. Callers rely on this when they take the first word. The separator must not be
// empty, because nStart would then never advance and the loop would not end.
std::vector<std::string> Split(const std::string& strText, const std::string& strSeparator)
{
    std::vector<std::string> parts;
    size_t nStart = 0;
    for (;;)
    {
        const size_t nAt = strText.find(strSeparator, nStart);
        parts.push_back(Trim(strText.substr(nStart, nAt == std::string::npos ? std::string::npos : nAt - nStart)));
        if (nAt == std::string::npos)
            return parts;
        nStart = nAt + strSeparator.size();
    }
}

bool StartsWith(const std::string& strText, const std::string& strPrefix)
{
    // compare clamps the length to the text, so text shorter than the prefix simply compares
    // unequal.
    return strText.compare(0, strPrefix.size(), strPrefix) == 0;
}

std::string Unquote(const std::string& strText)
{
    if (strText.size() >= 2 && strText.front() == '"' && strText.back() == '"')
        return strText.substr(1, strText.size() - 2);
    return strText;
}

// Reads the leading number and ignores what follows it; text that does not start with a number
// gives 0. Integers pass through float here too, which is exact for the small positions, indices
// and presets in the listing.
float Number(const std::string& strText)
{
    return std::strtof(strText.c_str(), nullptr);
}

const std::string kDash = "\xE2\x80\x93"; // the en dash of an empty cell

// One row of the listing, read into the record it describes.
struct ExpectedRow
{
    // The position is the row's place in the display order, while the index is its place in the
    // record array. Both start at -1, which is not a valid subscript.
    int nPos = -1;
    int nIndex = -1;
    std::string strLine;
    PropertyTemplateRecord record;
    // Needed because a row without a range must be compared with the constructed bounds, not with
    // the bounds parsed into the record.
    bool bRangeGiven = false;
    bool bBasic = false;
};

uint32_t TypeCode(const std::string& strType)
{
    if (strType == "Boolean")
        return ZEL_TYPE_BOOLEAN;
    if (strType == "Integer")
        return ZEL_TYPE_INTEGER;
    // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions
    // returning void. An unknown type is reported and then treated as Real.
    EXPECT_EQ("Real", strType);
    return ZEL_TYPE_REAL;
}

ZelVariant ValueOfKind(uint32_t eKind, const std::string& strValue)
{
    if (eKind == ZEL_TYPE_BOOLEAN)
        return ZelVariant::FromBool(strValue == "true");
    if (eKind == ZEL_TYPE_INTEGER)
        return ZelVariant::FromInt(static_cast<int32_t>(Number(strValue)));
    return ZelVariant::FromFloat(Number(strValue));
}

// "1 ("Length relative")", "0, stored as Real 0", "false", "0.75".
ZelVariant ReadDefault(uint32_t eType, const std::string& strCell)
{
    // The "stored as" form covers a default whose variant kind differs from the property's own
    // type. For "0, stored as Real 0" the text after the 10 characters of "stored as " is "Real
    // 0", giving a float 0 whatever eType is.
    const size_t nStored = strCell.find("stored as ");
    if (nStored != std::string::npos)
    {
        const std::vector<std::string> words = Split(strCell.substr(nStored + 10), " ");
        return ValueOfKind(TypeCode(words.at(0)), words.at(1));
    }
    // Only the first word counts, so 1 ("Length relative") yields 1 and the label is dropped.
    return ValueOfKind(eType, Split(strCell, " ").at(0));
}

// Accepts a dash, "unbounded", a lower bound alone, or "a..b". With "0..1" the split gives "0" and
// "1", which become minimum and maximum. An open side is represented by FLT_MAX or its negative.
void ReadRange(const std::string& strCell, ExpectedRow& row)
{
    PropertyTemplateRecord& record = row.record;
    row.bRangeGiven = strCell != kDash;
    if (!row.bRangeGiven)
        return;
    if (strCell == "unbounded")
    {
        record.m_fMin = -FLT_MAX;
        record.m_fMax = FLT_MAX;
    }
    else if (StartsWith(strCell, "\xE2\x89\xA5 ")) // "≥ x"
    {
        // The sign takes three bytes in UTF-8 and the space one more, so the number starts at byte
        // 4.
        record.m_fMin = Number(strCell.substr(4));
        record.m_fMax = FLT_MAX;
    }
    else
    {
        const std::vector<std::string> bounds = Split(strCell, "..");
        // A failed ASSERT returns from this function only; the caller carries on with the
        // remaining cells of the row.
        ASSERT_EQ(2u, bounds.size()) << strCell;
        record.m_fMin = Number(bounds[0]);
        record.m_fMax = Number(bounds[1]);
    }
}

// "parent 1, profile 3 LOD; ± 0.05, variance to node, cascade 1".
void ReadCurves(const std::string& strCell, PropertyTemplateRecord& record)
{
    // A dash leaves the curve, variance and cascade members as the record constructor set them.
    if (strCell == kDash)
        return;
    // The part before "; " names the curves and the part after it the settings. The example above
    // sets parent preset 1, then profile preset 3 with the LOD flag, and then variance 0.05,
    // variance to node and cascade 1.
    const std::vector<std::string> halves = Split(strCell, "; ");
    ASSERT_EQ(2u, halves.size()) << strCell;
    for (const std::string& strCurve : Split(halves[0], ", "))
    {
        const std::vector<std::string> words = Split(strCurve, " ");
        if (words.at(0) == "parent")
        {
            record.m_bParentCurve = true;
            record.m_nParentCurvePreset = static_cast<int32_t>(Number(words.at(1)));
            continue;
        }
        ASSERT_EQ("profile", words.at(0)) << strCell;
        record.m_bProfileCurve = true;
        record.m_nProfileCurvePreset = static_cast<int32_t>(Number(words.at(1)));
        // The third word is optional. Without it the distribution and LOD flags keep their
        // constructed values.
        if (words.size() > 2)
        {
            record.m_bDistributionCurve = words[2] == "distribution";
            record.m_bLodCurve = words[2] == "LOD";
        }
    }
    for (const std::string& strItem : Split(halves[1], ", "))
    {
        // The plus-minus sign is two bytes in UTF-8, so with its space the prefix is 3 bytes long.
        if (StartsWith(strItem, "\xC2\xB1 ")) // "± v"
            record.m_vVariance = ZelVariant::FromFloat(Number(strItem.substr(3)));
        else if (strItem == "no variance")
            record.m_bRandomVariance = false;
        else if (strItem == "no value")
            record.m_bHasValue = false;
        else if (strItem == "variance to node")
            record.m_bVarianceToNode = true;
        else if (StartsWith(strItem, "cascade "))
            record.m_fParentCascade = Number(strItem.substr(8));
        else if (strItem == "clamp profile")
            record.m_bClampProfileCurve = true;
        else
            ADD_FAILURE() << "unknown curve item '" << strItem << "'";
    }
}

// The numbers must match the order of GetSeedNames, which a later test pins down. A dash means no
// seed and gives -1; other unknown text also gives -1 but is reported first.
int SeedIndex(const std::string& strCell)
{
    const std::map<std::string, int> seeds = {{"Spine", 0}, {"Branch", 1}, {"Frond", 2}, {"LOD", 3}};
    const auto it = seeds.find(strCell);
    if (it != seeds.end())
        return it->second;
    EXPECT_EQ(kDash, strCell);
    return -1;
}

void ReadOther(const std::string& strCell, ExpectedRow& row)
{
    PropertyTemplateRecord& record = row.record;
    // Advanced is the assumed state, so a row counts as basic only when its cell says so. It is
    // set before the dash check because an empty cell also means advanced.
    record.m_bAdvanced = true;
    if (strCell == kDash)
        return;
    for (const std::string& strItem : Split(strCell, ", "))
    {
        if (strItem == "basic")
            record.m_bAdvanced = false;
        else if (strItem == "refresh panel")
            record.m_bRefreshPanel = true;
        else if (strItem == "rebuild panel")
            record.m_bRebuildPanel = true;
        else if (strItem == "dependents")
            record.m_bUpdatesDependents = true;
        else if (strItem == "draw batches")
            record.m_bRebuildsDrawBatches = true;
        else if (strItem == "material")
            record.m_bMaterialReference = true;
        else if (strItem == "material group")
            record.m_bMaterialGroup = true;
        else if (strItem == "geometry column")
            record.m_bGeometryColumn = true;
        else if (strItem == "inherited geometry")
            record.m_bInheritedGeometry = true;
        else if (strItem == "displacement")
            record.m_bDisplacementReference = true;
        else if (strItem == "refit hand drawn")
            record.m_bRefitsHandDrawn = true;
        else if (strItem == "plain edit")
            record.m_bPlainBooleanEdit = true;
        else if (strItem == "not saved")
            record.m_bSaved = false;
        else if (StartsWith(strItem, "linked "))
            record.m_nLinkedProperty = static_cast<int32_t>(Number(strItem.substr(7)));
        else
            ADD_FAILURE() << "unknown flag '" << strItem << "'";
    }
    row.bBasic = !record.m_bAdvanced;
}

// name -> labels in value order.
std::map<std::string, std::vector<std::string>> ReadLabels()
{
    // A line such as - "Name": 0 "A", 1 "B" gives Name the labels A and B. The numbers between the
    // quotes are not read, so the labels must be written in value order. A name that appears on
    // several lines collects the labels of all of them.
    std::map<std::string, std::vector<std::string>> labels;
    std::istringstream in(kSpineTemplateLabels);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (!StartsWith(strLine, "- \""))
            continue;
        const size_t nNameEnd = strLine.find("\": ");
        // Skips the three characters of the leading dash, space and quote; nNameEnd is the
        // position of the name's closing quote.
        const std::string strName = strLine.substr(3, nNameEnd - 3);
        std::vector<std::string>& list = labels[strName];
        // Every quoted text after the name is the next label.
        size_t nAt = nNameEnd + 3;
        for (;;)
        {
            const size_t nOpen = strLine.find('"', nAt);
            if (nOpen == std::string::npos)
                break;
            const size_t nClose = strLine.find('"', nOpen + 1);
            list.push_back(strLine.substr(nOpen + 1, nClose - nOpen - 1));
            nAt = nClose + 1;
        }
    }
    return labels;
}

std::vector<ExpectedRow> ReadRows()
{
    const std::map<std::string, std::vector<std::string>> labels = ReadLabels();
    std::vector<ExpectedRow> rows;
    std::istringstream in(kSpineTemplateRows);
    std::string strLine;
    while (std::getline(in, strLine))
    {
        // Table rows start with a bar and a space. Other lines, including a rule such as |---|,
        // are passed over.
        if (!StartsWith(strLine, "| "))
            continue;
        // Removes the outer bars first, so that splitting on the inner ones yields the cells
        // without empty ones at either end.
        std::vector<std::string> cells = Split(strLine.substr(1, strLine.size() - 2), " | ");
        EXPECT_EQ(10u, cells.size()) << strLine;
        // The cells are read by fixed subscript below, so a row of another width is reported and
        // left out. The row count in the first test then falls short as well.
        if (cells.size() != 10)
            continue;
        ExpectedRow row;
        row.strLine = strLine;
        row.nPos = static_cast<int>(Number(cells[0]));
        row.nIndex = static_cast<int>(Number(cells[1]));
        PropertyTemplateRecord& record = row.record;
        record.m_strName = Unquote(cells[2]);
        record.m_eType = TypeCode(cells[3]);
        // Must follow the type cell, because a plain default is built in the kind of that type.
        record.m_vDefault = ReadDefault(record.m_eType, cells[4]);
        ReadRange(cells[5], row);
        ReadCurves(cells[6], record);
        record.m_nSeedIndex = SeedIndex(cells[7]);
        // One cell sets both flags, so at most one of them can be true.
        record.m_bAffectsSkeleton = cells[8] == "skeleton";
        record.m_bAffectsGeometry = cells[8] == "geometry";
        ReadOther(cells[9], row);
        // Options are joined by the unquoted property name. A property without a label line keeps
        // the constructed options, and the comparison then expects exactly those.
        const auto itLabels = labels.find(record.m_strName);
        if (itLabels != labels.end())
            record.m_vOptions = itLabels->second;
        rows.push_back(row);
    }
    return rows;
}

std::string KindName(const ZelVariant& value)
{
    return ZelPropertyTypeName(value.GetType());
}

// Uses EXPECT throughout so that one run shows all differences of a record, and the trace adds the
// listing row to each failure message.
void ExpectRecord(const ExpectedRow& row, const PropertyTemplateRecord& actual)
{
    const PropertyTemplateRecord& expected = row.record;
    SCOPED_TRACE(row.strLine);
    EXPECT_EQ(expected.m_strName, actual.m_strName);
    EXPECT_EQ(expected.m_eType, actual.m_eType);
    // The kind is compared separately from the value, since the float comparison below does not
    // look at it. This is what tells an Integer default from one stored as Real.
    EXPECT_EQ(KindName(expected.m_vDefault), KindName(actual.m_vDefault));
    EXPECT_FLOAT_EQ(expected.m_vDefault.GetFloat(), actual.m_vDefault.GetFloat());
    EXPECT_EQ(expected.m_vOptions, actual.m_vOptions);
    // Rows without a range keep the constructed bounds.
    EXPECT_FLOAT_EQ(row.bRangeGiven ? expected.m_fMin : 0.0f, actual.m_fMin);
    EXPECT_FLOAT_EQ(row.bRangeGiven ? expected.m_fMax : 1.0f, actual.m_fMax);
    EXPECT_EQ(expected.m_nSeedIndex, actual.m_nSeedIndex);
    EXPECT_EQ(expected.m_nLinkedProperty, actual.m_nLinkedProperty);
    // The listing has no column for the parent level, so it must be 0 for each record. Likewise
    // the flags tested with EXPECT_FALSE below have no word in the listing and must stay off.
    EXPECT_EQ(0, actual.m_nParentLevel);
    EXPECT_FLOAT_EQ(expected.m_fParentCascade, actual.m_fParentCascade);
    EXPECT_EQ(expected.m_nParentCurvePreset, actual.m_nParentCurvePreset);
    EXPECT_EQ(expected.m_nProfileCurvePreset, actual.m_nProfileCurvePreset);
    EXPECT_FLOAT_EQ(expected.m_vVariance.GetFloat(), actual.m_vVariance.GetFloat());

    // All 30 flags: those the row names, the rest as constructed.
    EXPECT_EQ(expected.m_bProfileCurve, actual.m_bProfileCurve);
    EXPECT_EQ(expected.m_bParentCurve, actual.m_bParentCurve);
    EXPECT_EQ(expected.m_bDistributionCurve, actual.m_bDistributionCurve);
    EXPECT_EQ(expected.m_bLodCurve, actual.m_bLodCurve);
    EXPECT_EQ(expected.m_bRandomVariance, actual.m_bRandomVariance);
    EXPECT_EQ(expected.m_bHasValue, actual.m_bHasValue);
    EXPECT_EQ(expected.m_bAffectsSkeleton, actual.m_bAffectsSkeleton);
    EXPECT_EQ(expected.m_bAffectsGeometry, actual.m_bAffectsGeometry);
    EXPECT_EQ(expected.m_bMaterialReference, actual.m_bMaterialReference);
    EXPECT_EQ(expected.m_bMaterialGroup, actual.m_bMaterialGroup);
    EXPECT_EQ(expected.m_bGeometryColumn, actual.m_bGeometryColumn);
    EXPECT_FALSE(actual.m_bCardsGeometry);
    EXPECT_FALSE(actual.m_bSimpleLeafGeometry);
    EXPECT_EQ(expected.m_bDisplacementReference, actual.m_bDisplacementReference);
    EXPECT_EQ(expected.m_bRebuildPanel, actual.m_bRebuildPanel);
    EXPECT_EQ(expected.m_bRefreshPanel, actual.m_bRefreshPanel);
    EXPECT_EQ(expected.m_bUpdatesDependents, actual.m_bUpdatesDependents);
    EXPECT_FALSE(actual.m_bRandomScale);
    EXPECT_FALSE(actual.m_bReplacesChildren);
    EXPECT_EQ(expected.m_bRebuildsDrawBatches, actual.m_bRebuildsDrawBatches);
    EXPECT_FALSE(actual.m_bCurveValue);
    EXPECT_FALSE(actual.m_bClampParentCurve);
    EXPECT_EQ(expected.m_bClampProfileCurve, actual.m_bClampProfileCurve);
    EXPECT_EQ(expected.m_bVarianceToNode, actual.m_bVarianceToNode);
    EXPECT_EQ(expected.m_bSaved, actual.m_bSaved);
    EXPECT_EQ(expected.m_bRefitsHandDrawn, actual.m_bRefitsHandDrawn);
    EXPECT_FALSE(actual.m_bSpikesGeometry);
    EXPECT_EQ(expected.m_bPlainBooleanEdit, actual.m_bPlainBooleanEdit);
    EXPECT_EQ(expected.m_bAdvanced, actual.m_bAdvanced);
    EXPECT_EQ(expected.m_bInheritedGeometry, actual.m_bInheritedGeometry);
}

class SpineTemplate : public ::testing::Test
{
protected:
    const std::vector<PropertyTemplateRecord>& Records() const { return m_node.GetPropertyTemplate(); }
    const std::vector<int32_t>& Order() const { return m_node.GetPropertyOrder(); }

    // Members are constructed in declaration order and destroyed in reverse, so the application
    // object exists before the node and outlives it.
    RecordingSysApp m_app;
    CSpineNode m_node;
};

TEST_F(SpineTemplate, EveryRecordIsAsListed)
{
    const std::vector<ExpectedRow> rows = ReadRows();
    // These sizes are fatal checks because the loop subscripts the records and the order with
    // values taken from the listing.
    ASSERT_EQ(210u, rows.size());
    ASSERT_EQ(210u, Records().size());
    ASSERT_EQ(210u, Order().size());
    for (const ExpectedRow& row : rows)
    {
        ASSERT_GE(row.nIndex, 0);
        ASSERT_LT(row.nIndex, 210);
        ExpectRecord(row, Records()[static_cast<size_t>(row.nIndex)]);
        // The order maps display position to record index. The row at position 0, for example,
        // must carry index 71, as the next test also states.
        EXPECT_EQ(row.nIndex, Order()[static_cast<size_t>(row.nPos)]) << row.strLine;
    }
}

TEST_F(SpineTemplate, OrderIsAPermutationAndTheCountsHold)
{
    // Sorts a copy; if the result is 0, 1, 2 up to 209, no index is missing or repeated.
    std::vector<int32_t> sorted = Order();
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 210; ++i)
        ASSERT_EQ(i, sorted[static_cast<size_t>(i)]);
    EXPECT_EQ((std::vector<int32_t>{71, 176, 12, 155}), std::vector<int32_t>(Order().begin(), Order().begin() + 4));

    // The groups of the branch-side half of the template.
    const std::set<std::string> firstGroups = {"Geometry Types", "Segments", "Spine",   "Bifurcation",
                                               "Branch", "Materials", "Ambient Occlusion", "Level of Detail"};
    int nBasicFirst = 0;
    int nBasicSecond = 0;
    int nAdvanced = 0;
    std::map<int, int> seeds;
    std::vector<std::string> unsaved;
    for (const PropertyTemplateRecord& record : Records())
    {
        // The group is the text before the first colon, so "Lightmap:Scale" belongs to "Lightmap"
        // and falls in the second half.
        const bool bFirst = firstGroups.count(record.m_strName.substr(0, record.m_strName.find(':'))) != 0;
        if (record.m_bAdvanced)
            ++nAdvanced;
        else
            ++(bFirst ? nBasicFirst : nBasicSecond);
        ++seeds[record.m_nSeedIndex];
        if (!record.m_bSaved)
            unsaved.push_back(record.m_strName);
    }
    // The three counts cover the whole template: 27 + 24 + 159 = 210. The seed counts below add up
    // to the same total, 98 + 33 + 52 + 23 + 4, where -1 stands for records without a seed. Adding
    // or removing a property means updating both sets together with the listing.
    EXPECT_EQ(27, nBasicFirst);
    EXPECT_EQ(24, nBasicSecond);
    EXPECT_EQ(159, nAdvanced);
    EXPECT_EQ((std::map<int, int>{{-1, 98}, {0, 33}, {1, 52}, {2, 23}, {3, 4}}), seeds);
    EXPECT_EQ(std::vector<std::string>{"Texture Coordinates:Layer"}, unsaved);
    EXPECT_EQ((std::vector<std::string>{"Random Seeds:Spine", "Random Seeds:Branch", "Random Seeds:Frond",
                                        "Random Seeds:LOD"}),
              m_node.GetSeedNames());
}

TEST_F(SpineTemplate, ASecondTreeModelBuildsNothingAgain)
{
    // Remembers where the vectors keep their elements. A rebuild that replaced this storage would
    // show up as a different address, even with equal contents.
    const PropertyTemplateRecord* pRecords = Records().data();
    const int32_t* pOrder = Order().data();
    // Copied as a string before the models exist. The later comparison also ties the
    // kLightmapScale constant to the record at that index.
    const std::string strLightmap = Records()[CSpineNode::kLightmapScale].m_strName;
    {
        // The inner scope destroys both models before the final checks, so these cover tearing a
        // model down as well as building it.
        CTreeModel first;
        CTreeModel second;
        CNode* pTemplate = second.GetNodeTemplates().Get(CTreeModel::kTemplateSpine);
        ASSERT_NE(nullptr, pTemplate);
        EXPECT_STREQ("Spine", pTemplate->GetTypeName());
        EXPECT_EQ(210u, pTemplate->Records().size());
    }
    EXPECT_EQ(pRecords, Records().data());
    EXPECT_EQ(pOrder, Order().data());
    EXPECT_EQ(210u, Records().size());
    EXPECT_EQ("Lightmap:Scale", strLightmap);
    EXPECT_EQ(0u, m_app.CountConsole("<alert>"));
}

} // namespace
