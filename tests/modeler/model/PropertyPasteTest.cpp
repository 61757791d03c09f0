// Pasting copied property values onto the selected objects of a tree.

#include "ModelTestFixture.h"

#include "PropertyClipboard.h"
#include "ZelMultiProperty.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "wind/CFan.h"

#include <string>
#include <vector>

namespace
{
// The active view as a paste target: a container whose properties a test
// makes, with "Go" as its one action property.
class PasteTestView : public RecordingDisplaySystem
{
public:
    // Compares the whole name, so a property whose path merely ends in "Go" is no action property.
    bool IsActionProperty(ZelProperty* pProperty) const override { return std::string(pProperty->GetName()) == "Go"; }
};

// The type is passed separately because the entry stores it beside the value. The fields for
// options, curves and row counts keep their defaults, and tests that need them fill them in
// afterwards.
PropertyClipboardEntry ValueEntry(const char* pName, const ZelVariant& value, uint32_t uiType)
{
    PropertyClipboardEntry entry;
    entry.m_strName = pName;
    entry.m_value = value;
    entry.m_uiType = uiType;
    return entry;
}

// The value is narrowed to float. The tests use small whole numbers, which survive that exactly,
// so their double comparisons hold.
PropertyClipboardEntry RealEntry(const char* pName, double dValue)
{
    return ValueEntry(pName, ZelVariant::FromFloat(static_cast<float>(dValue)), ZEL_TYPE_REAL);
}
} // namespace

// A model whose active view is selected and takes the pasted values.
class PropertyPasteTest : public ModelTest
{
protected:
    void SetUp() override
    {
        m_app.m_pActiveDisplaySystem = &m_view;
        m_view.SetSelected(true);
        // The clipboard is shared by the whole process, so it is emptied before and after each
        // test to keep copied entries from reaching the next one.
        PropertyClipboard().clear();
    }
    void TearDown() override { PropertyClipboard().clear(); }

    ZelProperty* AddProperty(const char* pName, uint32_t uiType)
    {
        return m_view.CreateProperty(pName, uiType, true);
    }

    PasteTestView m_view;
};

TEST_F(PropertyPasteTest, ATestChangesNothingAndRecordsNoUndo)
{
    ZelProperty* pLength = AddProperty("Branch:Spine:Length", ZEL_TYPE_REAL);
    pLength->SetFloat(1.0);
    PropertyClipboard() = {RealEntry("Branch:Spine:Length", 7.0)};
    // Creating and setting the property may already have left records and a compute request.
    // Clearing both makes the checks below speak for the paste alone.
    m_app.ClearRecords();
    m_model.GetCompute().ClearComputeRequest();

    // The last argument asks for a dry run: the result tells whether a value would find a taker,
    // and nothing else may change. The same call with false then does the work.
    EXPECT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, true));
    EXPECT_DOUBLE_EQ(1.0, pLength->GetFloat());
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_FALSE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());

    EXPECT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, false));
    EXPECT_DOUBLE_EQ(7.0, pLength->GetFloat());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{&m_view}), m_app.UndoPushesOf("Paste"));
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_GT(m_app.ViewUpdateRequests(), 0);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    // The last refresh asks for the property bar to be rebuilt, but not at once.
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes().back().m_bNow);
}

struct GroupCase
{
    const char* m_pLabel;
    const char* m_pGroup;
    const char* m_pCopied;
    // The property that takes the value; null: none.
    const char* m_pExpected;
};

TEST_F(PropertyPasteTest, NamesAreComparedBehindTheGroupText)
{
    // With a group, both names are cut behind its first occurrence and the remainders compared:
    // "Spine:Length" and "Branch:Spine:Length" both leave ":Length" behind "Spine". In the last
    // row the cut leaves ":Spine:Length", which no property has; cutting at the last occurrence
    // would leave ":Length" and match.
    const GroupCase cases[] = {
        {"same remainder behind the group", "Spine", "Spine:Length", "Branch:Spine:Length"},
        {"no group: whole names", "", "Spine:Length", nullptr},
        {"no group, same name", "", "Branch:Spine:Length", "Branch:Spine:Length"},
        {"group missing in the copied name", "Branch", "Spine:Length", nullptr},
        {"another remainder", "Spine", "Spine:Radius", "Trunk:Spine:Radius"},
        {"the first occurrence counts", "Spine", "Spine:Spine:Length", nullptr},
    };
    for (const GroupCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // A new view for each case starts all values at 0 again, so a 3 can only come from this
        // case's paste.
        PasteTestView view;
        view.SetSelected(true);
        m_app.m_pActiveDisplaySystem = &view;
        // The third name starts with the group but has the longer remainder ":Length:Other", so it
        // would show up a comparison that stops after ":Length".
        const char* const apNames[] = {"Branch:Spine:Length", "Trunk:Spine:Radius", "Spine:Length:Other"};
        for (const char* pName : apNames)
            view.CreateProperty(pName, ZEL_TYPE_REAL, true);
        PropertyClipboard() = {RealEntry(test.m_pCopied, 3.0)};

        // A row without an expected property also expects the result false: pasting reports
        // whether any value was taken.
        EXPECT_EQ(test.m_pExpected != nullptr, m_model.GetEditTools().PasteProperties(test.m_pGroup, nullptr, false));
        for (const char* pName : apNames)
        {
            const bool bTaken = test.m_pExpected != nullptr && std::string(pName) == test.m_pExpected;
            EXPECT_DOUBLE_EQ(bTaken ? 3.0 : 0.0, view.FindProperty(pName)->GetFloat()) << pName;
        }
    }
    // The views of the cases ended with the loop, so the host is pointed back at the fixture's
    // view.
    m_app.m_pActiveDisplaySystem = &m_view;
}

struct TypeCase
{
    const char* m_pLabel;
    uint32_t m_uiCopied;
    uint32_t m_uiTarget;
    bool m_bMatches;
};

TEST_F(PropertyPasteTest, OneCopiedValueLandsOnTheTargetPropertyWhenTheTypesAgree)
{
    // The rule is not symmetrical. Integer and Real take each other's values and a String takes
    // Integer and Color, but a Filename takes neither a String nor a Folder, although all three
    // are set as text.
    const TypeCase cases[] = {
        {"Integer onto Real", ZEL_TYPE_INTEGER, ZEL_TYPE_REAL, true},
        {"Real onto Integer", ZEL_TYPE_REAL, ZEL_TYPE_INTEGER, true},
        {"Real onto Boolean", ZEL_TYPE_REAL, ZEL_TYPE_BOOLEAN, false},
        {"Boolean onto Boolean", ZEL_TYPE_BOOLEAN, ZEL_TYPE_BOOLEAN, true},
        {"Integer onto String", ZEL_TYPE_INTEGER, ZEL_TYPE_STRING, true},
        {"Color onto String", ZEL_TYPE_COLOR, ZEL_TYPE_STRING, true},
        {"String onto Filename", ZEL_TYPE_STRING, ZEL_TYPE_FILENAME, false},
        {"Filename onto Filename", ZEL_TYPE_FILENAME, ZEL_TYPE_FILENAME, true},
        {"Folder onto Filename", ZEL_TYPE_FOLDER, ZEL_TYPE_FILENAME, false},
        {"Color onto Color", ZEL_TYPE_COLOR, ZEL_TYPE_COLOR, true},
        {"Integer onto Color", ZEL_TYPE_INTEGER, ZEL_TYPE_COLOR, false},
    };
    for (const TypeCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        PasteTestView view;
        view.SetSelected(true);
        m_app.m_pActiveDisplaySystem = &view;
        // The name shares nothing with the copied "Elsewhere:Copied", so only the match by type
        // can bring the value here.
        ZelProperty* pTarget = view.CreateProperty("Target", test.m_uiTarget, true);
        // Kept for the rows that must not match, where the target has to come out unchanged.
        const ZelVariant before = pTarget->GetValue();
        // A value of the copied type that differs from every type's default.
        ZelVariant copied(test.m_uiCopied);
        if (test.m_uiCopied == ZEL_TYPE_BOOLEAN)
            copied = ZelVariant::FromBool(true);
        else if (test.m_uiCopied == ZEL_TYPE_REAL)
            copied = ZelVariant::FromFloat(2.5f);
        else if (test.m_uiCopied == ZEL_TYPE_INTEGER)
            copied = ZelVariant::FromInt(4);
        else
        {
            // For the remaining types the value is made by writing to a scratch property and
            // reading it back, which gives a variant in the form such a property holds.
            ZelProperty* pSource = view.CreateProperty("Source", test.m_uiCopied, false);
            if (test.m_uiCopied == ZEL_TYPE_COLOR)
                pSource->SetColor(0x11223344u);
            else
                pSource->SetString("/some/path");
            copied = pSource->GetValue();
            // Removed before the paste, so that the target is the only property in the view.
            view.DeleteProperty(pSource);
        }
        PropertyClipboard() = {ValueEntry("Elsewhere:Copied", copied, test.m_uiCopied)};

        // The dry run and the real paste have to give the same answer, whether the types agree or
        // not.
        EXPECT_EQ(test.m_bMatches, m_model.GetEditTools().PasteProperties("", pTarget, true));
        EXPECT_EQ(test.m_bMatches, m_model.GetEditTools().PasteProperties("", pTarget, false));
        // Compared as variants, so an Integer 4 pasted onto a Real must still equal the copied
        // value.
        EXPECT_EQ(test.m_bMatches ? copied : before, pTarget->GetValue());
    }
    m_app.m_pActiveDisplaySystem = &m_view;
}

TEST_F(PropertyPasteTest, OneCopiedValueAlsoLandsOnTheSameNamedPropertyOfTheGroup)
{
    ZelProperty* pLength = AddProperty("Branch:Spine:Length", ZEL_TYPE_REAL);
    ZelProperty* pRadius = AddProperty("Other:Radius", ZEL_TYPE_REAL);
    // The single entry has two ways to land: on the given property because both are Real, and on
    // "Branch:Spine:Length" because both names leave ":Length" behind the group.
    PropertyClipboard() = {RealEntry("Spine:Length", 4.0)};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("Spine", pRadius, false));
    EXPECT_DOUBLE_EQ(4.0, pRadius->GetFloat()) << "by type";
    EXPECT_DOUBLE_EQ(4.0, pLength->GetFloat()) << "by name within the group";
    // Both changed properties belong to the view, so it is recorded once and not once per value.
    EXPECT_EQ(1u, m_app.UndoPushesOf("Paste").size());

    // Two copied values never go by type.
    pRadius->SetFloat(0.0);
    // "Spine:Width" finds no taker, yet the paste succeeds because the other entry does. The given
    // property stays at 0 although its type would fit.
    PropertyClipboard() = {RealEntry("Spine:Length", 5.0), RealEntry("Spine:Width", 6.0)};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("Spine", pRadius, false));
    EXPECT_DOUBLE_EQ(0.0, pRadius->GetFloat());
    EXPECT_DOUBLE_EQ(5.0, pLength->GetFloat());
}

TEST_F(PropertyPasteTest, OptionListsMatchByTheirNamesInOrderAndCurvesOnlyCurves)
{
    struct OptionCase
    {
        const char* m_pLabel;
        std::vector<std::string> m_vCopiedOptions; // empty: a plain Integer
        bool m_bCopiedIsCurve;
        bool m_bMatches;
    };
    const OptionCase cases[] = {
        {"same names, same order", {"Low", "High"}, false, true},
        {"same names, other order", {"High", "Low"}, false, false},
        {"fewer names", {"Low"}, false, false},
        {"a plain Integer", {}, false, false},
        {"a curve", {}, true, false},
    };
    ZelProperty* pTarget = AddProperty("Quality", ZEL_TYPE_INTEGER);
    // The first row repeats these names exactly; each of the others departs from them in one way.
    ASSERT_TRUE(pTarget->SetOptions({"Low", "High"}, {0, 1}));
    for (const OptionCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Value and type are the same in every row, so the outcome depends on the option names and
        // the curve flag alone.
        PropertyClipboardEntry entry = ValueEntry("Copied", ZelVariant::FromInt(1), ZEL_TYPE_INTEGER);
        entry.m_bHasOptions = !test.m_vCopiedOptions.empty();
        entry.m_vOptionNames = test.m_vCopiedOptions;
        entry.m_bIsCurve = test.m_bCopiedIsCurve;
        PropertyClipboard() = {entry};
        // Only dry runs, so no row alters the target for the next one.
        EXPECT_EQ(test.m_bMatches, m_model.GetEditTools().PasteProperties("", pTarget, true));
    }

    // A curve takes a curve's members, each one.
    CSplineProperty* pCurve = AddSplineProperty(&m_view, "Shape");
    ASSERT_NE(nullptr, pCurve);
    PropertyClipboardEntry curve;
    // Differs from the target's name "Shape", so the curve is matched through the property passed
    // in, not by name.
    curve.m_strName = "Other:Shape";
    curve.m_bIsCurve = true;
    curve.m_uiType = ZEL_TYPE_REAL;
    curve.m_fCurveValue = 0.25f;
    curve.m_fCurveVariance = 0.5f;
    // The two curves get different presets, and the numbers around them differ too, so members
    // that were swapped on the way would be noticed.
    curve.m_parentCurve.SetPreset(3);
    curve.m_profileCurve.SetPreset(4);
    curve.m_bCurveEnabled = true;
    curve.m_fParentCascade = 0.75f;
    curve.m_nParentLevel = 2;
    PropertyClipboard() = {curve};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("", pCurve, false));
    EXPECT_FLOAT_EQ(0.25f, pCurve->GetCurveValue());
    EXPECT_FLOAT_EQ(0.5f, pCurve->GetVariance());
    ASSERT_NE(nullptr, pCurve->GetParentCurve());
    ASSERT_NE(nullptr, pCurve->GetProfileCurve());
    // The curves are compared by their value at one position, 0.3, not point by point.
    EXPECT_FLOAT_EQ(curve.m_parentCurve.Evaluate(0.3f), pCurve->GetParentCurve()->Evaluate(0.3f));
    EXPECT_FLOAT_EQ(curve.m_profileCurve.Evaluate(0.3f), pCurve->GetProfileCurve()->Evaluate(0.3f));
    EXPECT_TRUE(pCurve->IsCurveEnabled());
    EXPECT_FLOAT_EQ(0.75f, pCurve->GetParentCascade());
    EXPECT_EQ(2u, pCurve->GetParentLevel());
}

TEST_F(PropertyPasteTest, ATableTakesTheCopiedRowCountAndTheCellsTheirValues)
{
    // "%d" stands for the row, so the cell of row 0 is found under "Rows:0:Value", the name the
    // copied entries use.
    ZelMultiProperty* pRows = m_view.CreateMultiProperty("Rows", {":%d:Value"}, {ZEL_TYPE_REAL}, true);
    ASSERT_NE(nullptr, pRows);
    // Five rows against three copied ones, so the paste has to shrink the table. The 9 marks any
    // cell that was not overwritten.
    for (int i = 0; i < 5; ++i)
        pRows->AddRow()->SetFloat(9.0);

    PropertyClipboardEntry table = ValueEntry("Rows", ZelVariant::FromInt(0), ZEL_TYPE_INTEGER);
    // The row count travels in its own field; the entry's value is 0 and says nothing about the
    // size.
    table.m_nRowCount = 3;
    PropertyClipboard() = {table, RealEntry("Rows:0:Value", 1.0), RealEntry("Rows:1:Value", 2.0),
                           RealEntry("Rows:2:Value", 3.0)};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, false));

    ASSERT_EQ(3, pRows->GetRowCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(i + 1.0, pRows->GetChild(i, 0)->GetFloat()) << i;
    EXPECT_EQ(nullptr, m_view.FindProperty("Rows:3:Value")) << "the surplus cells are gone";
    // Resizing the table and writing its three cells make up one undo step.
    EXPECT_EQ(1u, m_app.UndoPushesOf("Paste").size());
}

TEST_F(PropertyPasteTest, EveryChangedObjectIsRecordedOnce)
{
    CGenerator* pBranch = MakeGenerator("Branch");
    // Selected like the branch but without the copied property, so it must take nothing and must
    // not appear among the undo records.
    CGenerator* pLeaves = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
    pBranch->SetSelected(true);
    pLeaves->SetSelected(true);
    ZelProperty* pClamp = AddProperty("Branch:Clamp radius", ZEL_TYPE_BOOLEAN);
    ZelProperty* pFlag = AddProperty("Flag", ZEL_TYPE_BOOLEAN);
    ZelProperty* pGo = AddProperty("Go", ZEL_TYPE_BOOLEAN);
    ASSERT_TRUE(pBranch->FindProperty("Branch:Clamp radius")->GetBool());
    ASSERT_EQ(nullptr, pLeaves->FindProperty("Branch:Clamp radius"));

    PropertyClipboard() = {ValueEntry("Branch:Clamp radius", ZelVariant::FromBool(false), ZEL_TYPE_BOOLEAN),
                           ValueEntry("Flag", ZelVariant::FromBool(true), ZEL_TYPE_BOOLEAN),
                           ValueEntry("Go", ZelVariant::FromBool(true), ZEL_TYPE_BOOLEAN)};
    // The pasted value is false, so the property starts at true to make the change visible. The
    // branch's own property is already true, as asserted above.
    pClamp->SetBool(true);
    m_app.ClearRecords();
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, false));

    EXPECT_FALSE(pBranch->FindProperty("Branch:Clamp radius")->GetBool());
    EXPECT_FALSE(pClamp->GetBool());
    EXPECT_TRUE(pFlag->GetBool());
    EXPECT_FALSE(pGo->GetBool()) << "action properties never take values";
    // The view takes two values, for "Branch:Clamp radius" and "Flag", but is listed once. The
    // order is fixed as well: the generator first, then the view.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{pBranch, &m_view}), m_app.UndoPushesOf("Paste"));
}

TEST_F(PropertyPasteTest, WithNothingSelectedTheTreeGeneratorIsTheTarget)
{
    // SetUp selects the view; with that undone nothing is selected, and the paste falls back to
    // the Tree generator.
    m_view.SetSelected(false);
    PropertyClipboard() = {ValueEntry("Custom:User data 1", ZelVariant("pasted"), ZEL_TYPE_STRING)};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, false));
    EXPECT_EQ("pasted", m_model.GetTreeGenerator()->FindProperty("Custom:User data 1")->GetString());

    // Without a Tree generator there is no target at all.
    m_model.Clear(true, false);
    ASSERT_EQ(nullptr, m_model.GetTreeGenerator());
    m_app.ClearRecords();
    // With neither a selection nor the fallback, the dry run and the real paste both report false,
    // and no undo step is recorded.
    EXPECT_FALSE(m_model.GetEditTools().PasteProperties("", nullptr, true));
    EXPECT_FALSE(m_model.GetEditTools().PasteProperties("", nullptr, false));
    EXPECT_TRUE(m_app.UndoPushes().empty());
}

TEST_F(PropertyPasteTest, TheWindObjectAndTheLightAreTargetsWhenSelected)
{
    m_view.SetSelected(false);
    ZelLight* pLight = m_model.GetLight();
    CFan* pFan = m_model.GetFan();
    pLight->SetSelected(true);
    pFan->SetSelected(true);
    ZelProperty* pInfluence = pLight->FindProperty("Icon:Show influence");
    ZelProperty* pEnabled = pFan->FindProperty("Settings:Enabled");
    ASSERT_NE(nullptr, pInfluence);
    ASSERT_NE(nullptr, pEnabled);
    // The current values are read and their opposites pasted, so the test does not depend on the
    // defaults of either object.
    const bool bInfluence = pInfluence->GetBool();
    const bool bEnabled = pEnabled->GetBool();
    PropertyClipboard() = {ValueEntry("Icon:Show influence", ZelVariant::FromBool(!bInfluence), ZEL_TYPE_BOOLEAN),
                           ValueEntry("Settings:Enabled", ZelVariant::FromBool(!bEnabled), ZEL_TYPE_BOOLEAN)};
    ASSERT_TRUE(m_model.GetEditTools().PasteProperties("", nullptr, false));
    EXPECT_EQ(!bInfluence, pInfluence->GetBool());
    EXPECT_EQ(!bEnabled, pEnabled->GetBool());
    // The wind object is recorded before the light, although the light was selected first and its
    // entry comes first in the clipboard.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{pFan, pLight}), m_app.UndoPushesOf("Paste"));
    // The selected objects are the targets here, so the fallback generator is not drawn into the
    // selection.
    EXPECT_FALSE(m_model.GetTreeGenerator()->IsSelected());
}
