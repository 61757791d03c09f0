/*
 * Checks a table property whose cells are ordinary properties of the same container, each named
 * from the table name, a column template and the row number. The tests add, remove and configure
 * rows, then compare the cells the table reports with those the container lists or finds by name,
 * so the two views have to agree. RecordingSysApp plays the host: it records console text, and
 * curve cells are requested through its callback. Tests of update marking call UpdateProperties
 * first, because only then can a new mark be told from an older one.
 */
#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Entry i of this list and entry i of kMaterialTypes describe the same column, so both lists have
// to keep the same length. A template is appended to the table name: "Mat" with ":%d:Geometry"
// gives "Mat:0:Geometry" in row 0.
const std::vector<std::string> kMaterialColumns = {":%d:Geometry", ":%d:Material", ":%d:Weight"};
const std::vector<int32_t> kMaterialTypes = {ZEL_TYPE_INTEGER, ZEL_TYPE_STRING, ZEL_TYPE_REAL};

// Comparing names instead of pointers makes a failure readable and checks the order too. A null
// entry becomes "(null)", so a gap in a row shows as a mismatch and is not dereferenced.
std::vector<std::string> Names(const std::vector<ZelProperty*>& properties)
{
    std::vector<std::string> names;
    for (const ZelProperty* pProperty : properties)
        names.push_back(pProperty != nullptr ? pProperty->GetName() : "(null)");
    return names;
}

class ZelMultiPropertyTest : public testing::Test
{
protected:
    // The table is itself a property of m_box, which is why the expected property counts start
    // with 1u before the cells are added. The box owns it, so tests must not delete the returned
    // pointer themselves.
    ZelMultiProperty* MakeMaterials()
    {
        return m_box.CreateMultiProperty("Mat", kMaterialColumns, kMaterialTypes, true);
    }

    // Members are built in this order and destroyed in reverse, so the recording host exists for
    // the whole life of the box. The box is never handed the host explicitly, yet its messages
    // arrive there.
    RecordingSysApp m_app;
    TestPropertyContainer m_box{"Box"};
};
} // namespace

// --- validation -------------------------------------------------------------------

struct TemplateCase
{
    const char* m_pLabel;
    // May differ in length from m_vTypes; two of the cases depend on that mismatch being rejected.
    std::vector<std::string> m_vTemplates;
    std::vector<int32_t> m_vTypes;
    bool m_bValid;
    // Compared for valid tables only, so the false in the invalid cases states no expectation.
    bool m_bRowNumberFirst;
    std::vector<std::string> m_vRow0Names; // for valid tables
};

// The accepted cases are a single ":Name %d" column, or several columns that all begin with
// ":%d:". A colon directly before the number, as in ":Angle:%d", is rejected even in a table with
// one column, and one bad column makes the whole table invalid.
TEST_F(ZelMultiPropertyTest, ColumnTemplatesAreValidatedByForm)
{
    const int I = ZEL_TYPE_INTEGER;
    const int R = ZEL_TYPE_REAL;
    const std::vector<TemplateCase> cases = {
        {"single column without %d", {":Seed"}, {I}, false, false, {}},
        {"row-first column without %d", {":%d:A", ":B"}, {I, I}, false, false, {}},
        {"two columns without colon", {":A %d", ":B %d"}, {I, I}, false, false, {}},
        {"colon before the number", {":Angle:%d"}, {R}, false, false, {}},
        {"second column colon-first", {":%d:Length", ":Angle:%d"}, {R, R}, false, false, {}},
        {"mixed forms, row-first first", {":%d:Length", ":Width %d"}, {R, R}, false, false, {}},
        {"mixed forms, plain first", {":Width %d", ":%d:Length"}, {R, R}, false, false, {}},
        {"no columns", {}, {}, false, false, {}},
        {"templates without types", {":%d:A"}, {}, false, false, {}},
        {"more templates than types", {":%d:A", ":%d:B"}, {I}, false, false, {}},
        {"single plain column", {":Seed %d"}, {I}, true, false, {"T:Seed 0"}},
        {"material table", kMaterialColumns, kMaterialTypes, true, true, {"T:0:Geometry", "T:0:Material", "T:0:Weight"}},
        {"two row-first columns", {":%d:Length", ":%d:Angle"}, {R, R}, true, true, {"T:0:Length", "T:0:Angle"}},
    };

    for (const TemplateCase& c : cases)
    {
        SCOPED_TRACE(c.m_pLabel);
        // Each case gets its own box, so the name "T" is unused and the property count starts from
        // nothing.
        TestPropertyContainer box("Box");
        // The host outlives the cases and the error text is the same for all of them. Without
        // clearing, the second invalid case would already count two messages where one is
        // expected.
        m_app.ClearRecords();
        ZelMultiProperty* pTable = box.CreateMultiProperty("T", c.m_vTemplates, c.m_vTypes, true);
        // Bad templates still produce a table object that stays in the container, so callers have
        // to ask IsValid and cannot rely on a null result.
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->IsValid(), c.m_bValid);
        // Counted before AddRow is called, which ties the message to creation and not to the first
        // use of the table.
        EXPECT_EQ(m_app.CountConsole("<error>Multiproperty [T] in container [Box] is invalid\n"), c.m_bValid ? 0u : 1u);
        EXPECT_EQ(pTable->IsResizable(), true);
        EXPECT_EQ(pTable->GetMaxRows(), -1);
        // The table has a type of its own, whatever the types of its columns are; the row with
        // only Real columns expects Integer here as well.
        EXPECT_EQ(pTable->GetType(), static_cast<uint32_t>(ZEL_TYPE_INTEGER));

        // Called before the branch so that invalid tables go through it too; they have to answer
        // null.
        ZelProperty* pFirst = pTable->AddRow();
        if (c.m_bValid)
        {
            EXPECT_EQ(pTable->IsRowNumberFirst(), c.m_bRowNumberFirst);
            ASSERT_NE(pFirst, nullptr);
            EXPECT_EQ(Names(pTable->GetRow(0)), c.m_vRow0Names);
            // AddRow returns the cell in column 0 of the new row, not the row or the table.
            EXPECT_EQ(pFirst, pTable->GetChild(0, 0));
        }
        else
        {
            // An invalid table forgets its columns and ignores row operations.
            EXPECT_EQ(pFirst, nullptr);
            EXPECT_EQ(pTable->GetColumnCount(), 0);
            EXPECT_TRUE(pTable->GetColumnTypes().empty());
            EXPECT_EQ(pTable->GetRowCount(), 0);
            // The one remaining property is the table itself; the refused row has added no cell.
            EXPECT_EQ(box.GetPropertyCount(), 1u);
            pTable->RemoveRow(-1);
            EXPECT_EQ(pTable->GetChild(0, 0), nullptr);
            EXPECT_TRUE(pTable->GetAllChildren().empty());
        }
    }
}

// A list property is a table with one column whose template is built from the text after the last
// colon of its name. "X:Seeds" gives ":Seeds %d", and since the full name stays in front, the
// first cell is called "X:Seeds:Seeds 0".
TEST_F(ZelMultiPropertyTest, ListPropertyUsesTheLastNameSegment)
{
    ZelMultiProperty* pSeeds = m_box.CreateListProperty("X:Seeds", ZEL_TYPE_INTEGER, true);
    ASSERT_NE(pSeeds, nullptr);
    ASSERT_TRUE(pSeeds->IsValid());
    EXPECT_EQ(pSeeds->GetColumnTemplates(), std::vector<std::string>{":Seeds %d"});
    pSeeds->AddRow();
    pSeeds->AddRow();
    EXPECT_EQ(Names(pSeeds->GetAllChildren()), (std::vector<std::string>{"X:Seeds:Seeds 0", "X:Seeds:Seeds 1"}));

    // A name without a colon counts as its own last segment, so it appears twice in the cell name.
    ZelMultiProperty* pPlain = m_box.CreateListProperty("Counts", ZEL_TYPE_REAL, false);
    ASSERT_NE(pPlain, nullptr);
    pPlain->AddRow();
    EXPECT_NE(m_box.FindProperty("Counts:Counts 0"), nullptr);
    EXPECT_EQ(m_box.FindProperty("Counts:Counts 0")->GetType(), static_cast<uint32_t>(ZEL_TYPE_REAL));
}

// The row number replaces the first %d and later conversions are copied through, so a template
// can't make the formatter read arguments that were not passed.
TEST(ZelMultiPropertyName, OnlyTheFirstNumberIsFormatted)
{
    EXPECT_EQ(ZelMultiProperty::FormatCellName("T", ":%d:Material", 12), "T:12:Material");
    EXPECT_EQ(ZelMultiProperty::FormatCellName("T", ":Seed %d", 0), "T:Seed 0");
    // Other conversions are text, never read as arguments.
    EXPECT_EQ(ZelMultiProperty::FormatCellName("T", ":%d:%s %d 50%%", 3), "T:3:%s %d 50%");
}

// --- adding rows --------------------------------------------------------------------

TEST_F(ZelMultiPropertyTest, NewRowsTakeTheNextIndexAndTheColumnSettings)
{
    ZelMultiProperty* pTable = MakeMaterials();
    ASSERT_TRUE(pTable->IsValid());
    // These settings are made while the table has no rows. It has to remember them per column and
    // apply them to every cell it creates later.
    pTable->SetBasic(false);
    ASSERT_TRUE(pTable->SetDefaultValues({ZelVariant::FromInt(2), ZelVariant("bark"), ZelVariant::FromFloat(0.5f)}));
    ASSERT_TRUE(pTable->SetColumnOptions(0, {"Leaf", "Frond"}, {0, 1}));
    pTable->SetColumnEnabled(2, false);

    // Three rows come first so that the row under test gets index 3, which shows that the index
    // follows the row count.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(pTable->AddRow(), nullptr);
    // Clears the marks left by the setup, so the NeedsUpdate and IsChanged results further down
    // can only come from the fourth AddRow.
    m_box.UpdateProperties();
    ASSERT_FALSE(m_box.NeedsUpdate());

    ZelProperty* pFirst = pTable->AddRow();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Names(pTable->GetRow(3)), (std::vector<std::string>{"Mat:3:Geometry", "Mat:3:Material", "Mat:3:Weight"}));
    EXPECT_EQ(pFirst, m_box.FindProperty("Mat:3:Geometry"));
    EXPECT_EQ(pTable->GetRowCount(), 4);
    // One table plus four rows of three cells makes 13 properties.
    EXPECT_EQ(m_box.GetPropertyCount(), 1u + 4u * 3u);
    EXPECT_TRUE(m_box.NeedsUpdate());
    // Asked before any cell value is read, because reading a value can bring the container up to
    // date and clear both marks.
    EXPECT_TRUE(pTable->IsChanged());

    const std::vector<ZelProperty*> vRow = pTable->GetRow(3);
    EXPECT_EQ(vRow[0]->GetInt(), 2);
    EXPECT_EQ(vRow[1]->GetString(), "bark");
    EXPECT_FLOAT_EQ(static_cast<float>(vRow[2]->GetFloat()), 0.5f);
    std::vector<std::string> optionNames;
    std::vector<int32_t> optionValues;
    ASSERT_TRUE(vRow[0]->GetOptions(optionNames, optionValues));
    EXPECT_EQ(optionNames, (std::vector<std::string>{"Leaf", "Frond"}));
    // Options were given to column 0 only, and the neighbouring cell must not pick them up.
    EXPECT_FALSE(vRow[1]->HasOptions());
    EXPECT_TRUE(vRow[0]->IsEnabled());
    EXPECT_TRUE(vRow[1]->IsEnabled());
    EXPECT_FALSE(vRow[2]->IsEnabled());
    for (ZelProperty* pCell : vRow)
    {
        EXPECT_TRUE(pCell->IsTableChild());
        EXPECT_TRUE(pCell->IsPersistent());
        EXPECT_FALSE(pCell->IsBasic()) << pCell->GetName(); // copied from the table
    }
}

// The table can't make curve cells alone. It asks the host callback, passing the container and the
// finished cell name, and treats a null answer as failure of the whole row.
TEST_F(ZelMultiPropertyTest, CurveColumnsComeFromTheHost)
{
    ZelMultiProperty* pTable =
        m_box.CreateMultiProperty("Forces", {":%d:Strength", ":%d:On"}, {ZEL_TYPE_CURVE, ZEL_TYPE_BOOLEAN}, true);
    ASSERT_TRUE(pTable->IsValid());

    // No host answer: the row has a gap and is not recorded, and no cell of
    // it is left in the container.
    EXPECT_EQ(pTable->AddRow(), nullptr);
    EXPECT_EQ(pTable->GetRowCount(), 0);
    EXPECT_EQ(m_box.FindProperty("Forces:0:On"), nullptr);

    std::vector<std::string> requested;
    // The callback adds the curve to the container before returning it, so the host does both the
    // creating and the registering. It captures requested by reference to record which names were
    // asked for.
    m_app.m_fnCreateCurveProperty = [&](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
        requested.push_back(pName);
        auto* pCurve = new CSplineProperty(pName, pContainer);
        pContainer->AddProperty(pCurve);
        return pCurve;
    };
    ZelProperty* pFirst = pTable->AddRow();
    ASSERT_NE(pFirst, nullptr);
    // The name asked for is again that of row 0, so the failed attempt before has not used up an
    // index.
    EXPECT_EQ(requested, std::vector<std::string>{"Forces:0:Strength"});
    EXPECT_NE(dynamic_cast<CSplineProperty*>(pFirst), nullptr);
    EXPECT_TRUE(pFirst->IsTableChild());
    EXPECT_EQ(pTable->GetChild(0, 1), m_box.FindProperty("Forces:0:On"));
}

namespace
{
// A container that refuses one property name.
class RefusingContainer : public TestPropertyContainer
{
public:
    using TestPropertyContainer::TestPropertyContainer;
    // Refuses by exact name, so one chosen cell of one chosen row fails while its neighbours are
    // accepted. A null pointer skips the name test and is left to the base class.
    bool AddProperty(ZelProperty* pProperty) override
    {
        if (pProperty != nullptr && m_strRefused == pProperty->GetName())
            return false;
        return TestPropertyContainer::AddProperty(pProperty);
    }

    // May be changed between AddRow calls; the test below sets it only after row 0 has been made.
    std::string m_strRefused;
};
} // namespace

// A row whose last cell cannot be made leaves the table and the container as
// they were, and the next row that can be made takes the same index.
TEST_F(ZelMultiPropertyTest, ARowThatFailsAtItsLastCellLeavesNothingBehind)
{
    struct Case
    {
        const char* m_pLabel;
        std::vector<int32_t> m_vTypes;
        bool m_bContainerRefuses; // else the host makes no curve
    };
    // Both failures strike column 2, when the first two cells of the row have already been made
    // and have to be taken out again.
    const Case cases[] = {
        {"the container refuses the last cell", kMaterialTypes, true},
        {"the host makes no curve for the last cell", {ZEL_TYPE_INTEGER, ZEL_TYPE_STRING, ZEL_TYPE_CURVE}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pLabel);
        RefusingContainer box("Box");
        // The callback captures this flag by reference, so changing it later alters the behaviour
        // of the callback already installed.
        bool bHostMakesCurves = true;
        m_app.m_fnCreateCurveProperty = [&](ZelPropertyContainer* pContainer, const char* pName,
                                            bool) -> ZelProperty* {
            if (!bHostMakesCurves)
                return nullptr;
            auto* pCurve = new CSplineProperty(pName, pContainer);
            pContainer->AddProperty(pCurve);
            return pCurve;
        };
        ZelMultiProperty* pTable = box.CreateMultiProperty("Mat", kMaterialColumns, c.m_vTypes, true);
        ASSERT_TRUE(pTable->IsValid());
        // Row 0 must succeed first. With it in place, undoing only the failed row can be told
        // apart from emptying the whole table.
        ASSERT_NE(pTable->AddRow(), nullptr);
        if (c.m_bContainerRefuses)
            box.m_strRefused = "Mat:1:Weight";
        else
            bHostMakesCurves = false;
        // The snapshot holds the pointers in container order, so it catches a cell left behind, a
        // lost cell and a changed position alike.
        std::vector<ZelProperty*> before;
        box.GetProperties(before, false);
        const std::vector<ZelProperty*> row0 = pTable->GetRow(0);

        EXPECT_EQ(pTable->AddRow(), nullptr);
        std::vector<ZelProperty*> after;
        box.GetProperties(after, false);
        // Names are compared first for a readable failure. The pointer comparison that follows
        // proves that the same objects are still there, not new ones with equal names.
        EXPECT_EQ(Names(before), Names(after));
        EXPECT_EQ(before, after);
        EXPECT_EQ(pTable->GetRowCount(), 1);
        EXPECT_EQ(pTable->GetAllChildren(), row0);

        // Once the cell can be made, the row is row 1 again.
        box.m_strRefused.clear();
        bHostMakesCurves = true;
        ASSERT_NE(pTable->AddRow(), nullptr);
        EXPECT_EQ(Names(pTable->GetRow(1)),
                  (std::vector<std::string>{"Mat:1:Geometry", "Mat:1:Material", "Mat:1:Weight"}));
        // One table plus two rows of three cells makes 7; a leftover from the failed attempt would
        // raise the count.
        EXPECT_EQ(box.GetPropertyCount(), 1u + 2u * 3u);
        // The callback refers to locals of this loop pass, so it must not stay installed after
        // they go out of scope.
        m_app.m_fnCreateCurveProperty = nullptr;
    }
}

// --- removing rows ------------------------------------------------------------------

TEST_F(ZelMultiPropertyTest, RemovingRowZeroOfTwoRenamesTheSecondRow)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    pTable->AddRow();
    // These pointers are used after the removal. That works only because the remaining cells are
    // renamed in place and not created again.
    const std::vector<ZelProperty*> vSecond = pTable->GetRow(1);
    // Marks one value so that it can be followed through the rename from "Mat:1:Material" to
    // "Mat:0:Material".
    vSecond[1]->SetString("kept");

    pTable->RemoveRow(0);

    EXPECT_EQ(pTable->GetRowCount(), 1);
    EXPECT_EQ(m_box.GetPropertyCount(), 1u + 3u);
    EXPECT_EQ(pTable->GetRow(0), vSecond);
    EXPECT_EQ(Names(vSecond), (std::vector<std::string>{"Mat:0:Geometry", "Mat:0:Material", "Mat:0:Weight"}));
    EXPECT_EQ(m_box.FindProperty("Mat:0:Material"), vSecond[1]);
    EXPECT_EQ(m_box.FindProperty("Mat:0:Material")->GetString(), "kept");
    EXPECT_EQ(m_box.FindProperty("Mat:1:Geometry"), nullptr);
}

TEST_F(ZelMultiPropertyTest, RemovingAMiddleRowKeepsNamesDense)
{
    ZelMultiProperty* pSeeds = m_box.CreateListProperty("Seeds", ZEL_TYPE_INTEGER, true);
    // A list has one column, so the cell returned by AddRow is the entire row. The values run from
    // 10 to 13.
    for (int i = 0; i < 4; ++i)
        pSeeds->AddRow()->SetInt(10 + i);

    // The old rows 2 and 3 become 1 and 2. Renaming from the front keeps names unique at each
    // step, because the target name has just been given up.
    pSeeds->RemoveRow(1);

    EXPECT_EQ(Names(pSeeds->GetAllChildren()),
              (std::vector<std::string>{"Seeds:Seeds 0", "Seeds:Seeds 1", "Seeds:Seeds 2"}));
    std::vector<int> values;
    for (ZelProperty* pCell : pSeeds->GetAllChildren())
        values.push_back(pCell->GetInt());
    // Only 11, the value of row 1, is gone; the others keep their order and move down with their
    // cells.
    EXPECT_EQ(values, (std::vector<int>{10, 12, 13}));
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(ZelMultiPropertyTest, RemoveRowMarksTheContainerEvenWhenNothingIsRemoved)
{
    struct Case
    {
        int m_nRows;
        int m_nIndex;
        int m_nRowsAfter;
    };
    // Index -1 removes a row when there is one, while -2 and any index from the row count upwards
    // remove nothing. The marks are expected in all seven cases, including the empty table.
    const Case cases[] = {
        {2, 5, 2}, {2, -2, 2}, {0, -1, 0}, {0, 0, 0}, {2, -1, 1}, {2, 1, 1}, {2, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_nRows << " rows, remove " << c.m_nIndex);
        TestPropertyContainer box("Box");
        ZelMultiProperty* pTable = box.CreateMultiProperty("Mat", kMaterialColumns, kMaterialTypes, true);
        for (int i = 0; i < c.m_nRows; ++i)
            pTable->AddRow();
        // Creating the table and its rows may leave marks of its own, so they are cleared and
        // checked before the call under test.
        box.UpdateProperties();
        ASSERT_FALSE(box.NeedsUpdate());
        ASSERT_FALSE(pTable->IsChanged());

        pTable->RemoveRow(c.m_nIndex);

        EXPECT_EQ(pTable->GetRowCount(), c.m_nRowsAfter);
        EXPECT_EQ(box.GetPropertyCount(), 1u + 3u * static_cast<size_t>(c.m_nRowsAfter));
        EXPECT_TRUE(box.NeedsUpdate());
        EXPECT_TRUE(pTable->IsChanged());
    }
}

// Cells belong to the container and not to the table, so they survive it: of four properties,
// three remain.
TEST_F(ZelMultiPropertyTest, DeletingTheTableLeavesItsCells)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    m_box.DeleteProperty(pTable);
    // The table has been destroyed by now, so everything from here on has to be asked of the box.
    EXPECT_EQ(m_box.GetPropertyCount(), 3u);
    EXPECT_NE(m_box.FindProperty("Mat:0:Weight"), nullptr);
}

// --- lookups and column settings ------------------------------------------------------

TEST_F(ZelMultiPropertyTest, ChildLookupsStopAtTheTableBounds)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    pTable->AddRow();
    // The flat index counts row by row: 4 is row 1 times 3 columns plus column 1, the Material
    // cell.
    EXPECT_EQ(pTable->GetChildByIndex(4), m_box.FindProperty("Mat:1:Material"));
    EXPECT_EQ(pTable->GetChildByIndex(5), pTable->GetChild(1, 2));
    EXPECT_EQ(pTable->GetChildByIndex(6), nullptr); // rows x columns
    EXPECT_EQ(pTable->GetChildByIndex(-1), nullptr);
    EXPECT_EQ(pTable->GetChild(2, 0), nullptr);
    // A column past the end does not run on into the next row, although flat index 3 would be a
    // real cell, Geometry of row 1.
    EXPECT_EQ(pTable->GetChild(0, 3), nullptr);
    EXPECT_EQ(pTable->GetChild(-1, 0), nullptr);
    // A row out of range gives an empty list and not a list of nulls.
    EXPECT_TRUE(pTable->GetRow(2).empty());
    EXPECT_EQ(pTable->GetAllChildren().size(), 6u);
}

TEST_F(ZelMultiPropertyTest, ColumnOptionsOnlyForIntegerColumns)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    pTable->AddRow();

    // Column 2 is Real and 1 is String, while 3 and -1 do not exist. All four fail with the same
    // message, which names the index.
    for (int nColumn : {2, 1, 3, -1})
    {
        m_app.ClearRecords();
        EXPECT_FALSE(pTable->SetColumnOptions(nColumn, {"A"}, {0}));
        const std::string expected = "<error>ZelMultiProperty (Box.Mat): index " + std::to_string(nColumn) +
                                     " is out of range or not an int type.\n";
        EXPECT_EQ(m_app.CountConsole(expected), 1u) << m_app.ConsoleText();
    }
    // The refused call for column 2 must not have touched the cells that already exist.
    EXPECT_FALSE(pTable->GetChild(0, 2)->HasOptions());

    // An Integer column gets the lists in every existing row.
    EXPECT_TRUE(pTable->SetColumnOptions(0, {"Leaf", "Frond"}, {3, 4}));
    for (int nRow = 0; nRow < 2; ++nRow)
    {
        std::vector<std::string> names;
        std::vector<int32_t> values;
        ASSERT_TRUE(pTable->GetChild(nRow, 0)->GetOptions(names, values));
        EXPECT_EQ(values, (std::vector<int32_t>{3, 4}));
    }
}

TEST_F(ZelMultiPropertyTest, DefaultValuesMustMatchTheColumns)
{
    ZelMultiProperty* pTable = MakeMaterials();
    ASSERT_TRUE(pTable->SetDefaultValues({ZelVariant::FromInt(1), ZelVariant("a"), ZelVariant::FromFloat(1.0f)}));
    pTable->AddRow();

    // One value for three columns refuses the whole call, so the earlier defaults stay complete
    // and are not partly overwritten.
    EXPECT_FALSE(pTable->SetDefaultValues({ZelVariant::FromInt(7)}));
    EXPECT_EQ(m_app.CountConsole(
                  "<error>ZelMultiProperty (Box.Mat): size of default values does not match size of children.\n"),
              1u);
    ASSERT_EQ(pTable->GetDefaultValues().size(), 3u);
    EXPECT_EQ(pTable->GetDefaultValues()[0].GetInt(), 1);

    // Existing cells keep their values when the defaults change.
    ASSERT_TRUE(pTable->SetDefaultValues({ZelVariant::FromInt(5), ZelVariant("b"), ZelVariant::FromFloat(2.0f)}));
    EXPECT_EQ(pTable->GetChild(0, 0)->GetInt(), 1);
    // Defaults are read when a row is made, so the new row starts with 5 while row 0 still holds
    // 1.
    pTable->AddRow();
    EXPECT_EQ(pTable->GetChild(1, 0)->GetInt(), 5);
}

TEST_F(ZelMultiPropertyTest, SetEnabledReachesEveryCellButNotTheTable)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    pTable->AddRow();
    pTable->SetEnabled(false);
    for (ZelProperty* pCell : pTable->GetAllChildren())
        EXPECT_FALSE(pCell->IsEnabled()) << pCell->GetName();
    // The call is passed on to the cells; the table's own flag stays true throughout.
    EXPECT_TRUE(pTable->IsEnabled());
    pTable->SetEnabled(true);
    for (ZelProperty* pCell : pTable->GetAllChildren())
        EXPECT_TRUE(pCell->IsEnabled()) << pCell->GetName();
}

// A cell name is put together when its row is added. After a rename the table therefore holds rows
// with the old and the new prefix side by side.
TEST_F(ZelMultiPropertyTest, RenamingTheTableKeepsItsCellNames)
{
    ZelMultiProperty* pTable = MakeMaterials();
    pTable->AddRow();
    ASSERT_TRUE(pTable->SetName("Other"));
    EXPECT_NE(m_box.FindProperty("Mat:0:Material"), nullptr);
    // Rows added later use the new name.
    pTable->AddRow();
    // The row number carries on from the existing row, so the first cell group under the new name
    // has index 1.
    EXPECT_NE(m_box.FindProperty("Other:1:Material"), nullptr);
}

// A row stands after the table's earlier cells whatever was made in between,
// so a table that gets its rows late (read from a file) lists its cells where
// one made at once did.
TEST_F(ZelMultiPropertyTest, RowsStandRightAfterTheTable)
{
    ZelMultiProperty* pTable = MakeMaterials();
    m_box.CreateProperty("Before rows", ZEL_TYPE_INTEGER, true);
    ASSERT_NE(pTable->AddRow(), nullptr);
    m_box.CreateProperty("Between rows", ZEL_TYPE_INTEGER, true);
    ASSERT_NE(pTable->AddRow(), nullptr);
    std::vector<ZelProperty*> properties;
    // The false asks for the container's own order. A sorted list would put "Before rows" ahead of
    // "Mat" and hide where the cells really stand.
    m_box.GetProperties(properties, false);
    // Row 0 lands behind "Mat" itself and row 1 behind "Mat:0:Weight", so both loose properties
    // end up after the table although they were made before row 1.
    const std::vector<std::string> expected = {"Mat",          "Mat:0:Geometry", "Mat:0:Material", "Mat:0:Weight",
                                               "Mat:1:Geometry", "Mat:1:Material", "Mat:1:Weight", "Before rows",
                                               "Between rows"};
    EXPECT_EQ(expected, Names(properties));
}
