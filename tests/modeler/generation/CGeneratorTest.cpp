#include "GenerationTestDoubles.h"

#include "CSplineProperty.h"
#include "ZelMultiProperty.h"
#include "generation/CGenAlgClassic.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <ctime>
#include <string>
#include <vector>

namespace
{
// Stands in for the seed clock while it lives; the test sets the time.
class FixedSeedClock
{
public:
    // SetClock hands back the clock it replaces, which is kept for the destructor. Without
    // restoring it, later tests would run on a frozen time.
    explicit FixedSeedClock(uint32_t uiTime) : m_pPrevious(NewGeneratorSeeds::SetClock(&Now)) { s_uiTime = uiTime; }
    ~FixedSeedClock() { NewGeneratorSeeds::SetClock(m_pPrevious); }
    // A copy would run the destructor a second time and put the old clock back while the original
    // is still in use.
    FixedSeedClock(const FixedSeedClock&) = delete;
    FixedSeedClock& operator=(const FixedSeedClock&) = delete;

    void Set(uint32_t uiTime) { s_uiTime = uiTime; }

private:
    // The clock is set as a plain function address without an object, so the time it returns has
    // to be static. Two of these objects alive together would share one time.
    static uint32_t Now() { return s_uiTime; }

    static inline uint32_t s_uiTime = 0;
    NewGeneratorSeeds::Clock m_pPrevious;
};

// The names come in list order, which is the order the tests below compare.
std::vector<std::string> PropertyNames(const CGenerator& generator)
{
    std::vector<std::string> names;
    for (ZelProperty* pProperty : generator.GetPropertyList())
        names.push_back(pProperty->GetName());
    return names;
}

// The names from the first occurrence of pFirst to the end.
std::vector<std::string> NamesFrom(const CGenerator& generator, const char* pFirst)
{
    std::vector<std::string> names = PropertyNames(generator);
    // If the name is missing, find returns the end and the result is an empty vector, which the
    // comparisons then show as a mismatch.
    auto it = std::find(names.begin(), names.end(), pFirst);
    return std::vector<std::string>(it, names.end());
}

class GeneratorTest : public ::testing::Test
{
protected:
    // The template is given the same kind object that m_pKind points to, so a test can still edit
    // the kind afterwards, as long as it does so before constructing a CGenerator. m_pKind must
    // stay declared above m_template, because members are built in that order.
    GeneratorTest() : m_pKind(std::make_shared<StandInKind>()), m_template(m_pKind) {}

    // Three properties shown in the order C, A, B, seeds before position 1.
    void UseThreeProperties()
    {
        // The position in this vector is the index that GetProperty takes. The order of display is
        // set separately through m_vOrder.
        m_pKind->m_vRecords = {PlainRecord("Test:A", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.25f)),
                               PlainRecord("Test:B", ZEL_TYPE_INTEGER, ZelVariant::FromInt(2)),
                               CurveRecord("Test:C", 2.0f, 0.5f, 0)};
        m_pKind->m_vRecords[1].m_vOptions = {"Zero", "One", "Two"};
        m_pKind->m_vRecords[0].m_bAdvanced = true;
        m_pKind->m_vOrder = {2, 0, 1};
        m_pKind->m_vSeeds = {"Random Seeds:Alpha", "Random Seeds:Beta"};
        m_pKind->m_traits.m_nSeedInsertPosition = 1;
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
};
} // namespace

TEST_F(GeneratorTest, NewGeneratorStartsInClassicModeWithFiveModes)
{
    CGenerator generator(&m_model, &m_template);

    ZelProperty* pMode = generator.FindProperty("Generation:Mode");
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(pMode, generator.GetOwnProperties().m_pModeProperty);
    EXPECT_EQ(pMode->GetType(), static_cast<uint32_t>(ZEL_TYPE_INTEGER));
    EXPECT_TRUE(pMode->IsPersistent());
    EXPECT_EQ(pMode->GetInt(), 0);
    EXPECT_EQ(generator.GetMode(), 0);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(pMode->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Classic", "Proportional", "Proportional steps", "Absolute",
                                               "Absolute steps"}));
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2, 3, 4}));

    // One distinct mode object per option; the first is Classic.
    EXPECT_NE(dynamic_cast<CGenAlgClassic*>(generator.GetAlgorithm(0)), nullptr);
    // The inner loop compares a mode with those before it, which covers each of the ten pairs
    // once.
    for (int i = 0; i < CGenerator::kModeCount; ++i)
    {
        ASSERT_NE(generator.GetAlgorithm(i), nullptr) << i;
        EXPECT_EQ(generator.GetAlgorithm(i)->GetGenerator(), &generator);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(generator.GetAlgorithm(i), generator.GetAlgorithm(j));
    }
    // The valid indexes are 0 to 4; one past either end gives null.
    EXPECT_EQ(generator.GetAlgorithm(5), nullptr);
    EXPECT_EQ(generator.GetAlgorithm(-1), nullptr);
}

TEST_F(GeneratorTest, SharedGenerationPropertiesHaveTheirDefaults)
{
    CGenerator generator(&m_model, &m_template);

    // Name and label differ for these properties: the name is the key that FindProperty takes,
    // while the label puts them in a Shared group.
    struct Expected
    {
        CSplineProperty* pProperty;
        const char* pName;
        const char* pLabel;
        float fValue;
        bool bBasic;
    };
    const Expected cases[] = {
        {generator.GetOwnProperties().m_pFirstProperty, "Generation:First", "Generation:Shared:First", 0.0f, true},
        {generator.GetOwnProperties().m_pLastProperty, "Generation:Last", "Generation:Shared:Last", 1.0f, true},
        {generator.GetOwnProperties().m_pSizeScalarProperty, "Generation:Size scalar", "Generation:Shared:Size scalar",
         1.0f, true},
        {generator.GetOwnProperties().m_pSinkProperty, "Generation:Sink", "Generation:Shared:Sink", 0.0f, false},
    };
    for (const Expected& c : cases)
    {
        ASSERT_NE(c.pProperty, nullptr) << c.pName;
        EXPECT_EQ(generator.FindProperty(c.pName), c.pProperty);
        EXPECT_EQ(c.pProperty->GetLabel(), c.pLabel);
        EXPECT_FLOAT_EQ(c.pProperty->GetCurveValue(), c.fValue) << c.pName;
        EXPECT_FLOAT_EQ(c.pProperty->GetVariance(), 0.0f) << c.pName;
        EXPECT_EQ(c.pProperty->IsBasic(), c.bBasic) << c.pName;
        EXPECT_TRUE(c.pProperty->IsPersistent()) << c.pName;
        EXPECT_TRUE(c.pProperty->HasFlagsA(CSplineProperty::kHasParentCurve)) << c.pName;
        EXPECT_FALSE(c.pProperty->HasFlagsA(CSplineProperty::kHasProfileCurve)) << c.pName;
        EXPECT_FALSE(c.pProperty->HasFlagsB(CSplineProperty::kRounded)) << c.pName;
        ASSERT_NE(c.pProperty->GetParentCurve(), nullptr);
        // A parent curve that is flat at 1 is neutral, so the value starts out the same wherever
        // on the parent it is read.
        EXPECT_FLOAT_EQ(c.pProperty->GetParentCurve()->Evaluate(0.3f), 1.0f) << c.pName;
    }
    // The window ends clamp their profile values; size and sink clamp nothing.
    EXPECT_TRUE(generator.GetOwnProperties().m_pFirstProperty->HasFlagsA(CSplineProperty::kClampProfile));
    EXPECT_TRUE(generator.GetOwnProperties().m_pLastProperty->HasFlagsA(CSplineProperty::kClampProfile));
    EXPECT_FALSE(generator.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kClampProfile));
    EXPECT_FLOAT_EQ(generator.GetOwnProperties().m_pSizeScalarProperty->GetParentCascade(), 1.0f);
    EXPECT_FLOAT_EQ(generator.GetOwnProperties().m_pSinkProperty->GetParentCascade(), 1.0f);
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    // The size scalar cannot go below 0 but has no upper limit.
    generator.GetOwnProperties().m_pSizeScalarProperty->GetValueClamp(fMinimum, fMaximum);
    EXPECT_EQ(fMinimum, 0.0f);
    EXPECT_EQ(fMaximum, FLT_MAX);

    // Pruning is a curve alone: no value of its own, flat at 1 (keeps all).
    CSplineProperty* pPruning = generator.GetOwnProperties().m_pPruningProperty;
    ASSERT_NE(pPruning, nullptr);
    EXPECT_FALSE(pPruning->HasFlagsA(CSplineProperty::kHasValue));
    EXPECT_FALSE(pPruning->HasFlagsA(CSplineProperty::kHasVariance));
    EXPECT_TRUE(pPruning->HasFlagsA(CSplineProperty::kHasParentCurve));
    EXPECT_TRUE(pPruning->HasFlagsB(CSplineProperty::kParentAltColor));
    // The property has no value of its own but must still read 1 as a factor, so the parent curve
    // alone decides the pruning level.
    EXPECT_FLOAT_EQ(pPruning->GetCurveValue(), 1.0f);
    EXPECT_FALSE(pPruning->IsBasic());

    ZelProperty* pAllow = generator.FindProperty("Forces:Allow forces");
    ASSERT_NE(pAllow, nullptr);
    EXPECT_EQ(pAllow->GetType(), static_cast<uint32_t>(ZEL_TYPE_BOOLEAN));
    EXPECT_TRUE(pAllow->GetBool());

    ZelProperty* pStyle = generator.GetOwnProperties().m_pDegradationStyleProperty;
    ASSERT_NE(pStyle, nullptr);
    EXPECT_EQ(pStyle->GetInt(), 0);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(pStyle->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Never", "Always"}));
    EXPECT_FALSE(pStyle->IsBasic());

    ASSERT_NE(generator.GetOwnProperties().m_pMasksProperty, nullptr);
    // The masks table exists from the start, but without rows.
    EXPECT_EQ(generator.GetOwnProperties().m_pMasksProperty->GetRowCount(), 0);
}

TEST_F(GeneratorTest, PropertiesAreCreatedInBarOrderWithSeedsAtTheTemplatesPosition)
{
    UseThreeProperties();
    CGenerator generator(&m_model, &m_template);

    // The generator's own properties come first and the template's follow. The seed position is 1,
    // so Test:C stands before the seed group and Test:A and Test:B after it. Randomize all closes
    // the group, behind the template's own seeds.
    const std::vector<std::string> expected = {
        "Generation:Mode",
        "Generation:Style",
        "Generation:Frequency",
        "Generation:Orientation:Balanced",
        "Generation:Orientation:Alignment",
        "Generation:Orientation:Offset",
        "Generation:Orientation:Sweep",
        "Generation:Orientation:Roll",
        "Generation:Steps:Enabled",
        "Generation:Steps:Number",
        "Generation:Steps:Spread",
        "Generation:Steps:Roll",
        "Generation:Steps:Per step frequency",
        "Generation:Size scalar",
        "Generation:First",
        "Generation:Last",
        "Generation:Sink",
        "Generation:Degradation style",
        "Generation:Pruning",
        "Generation:Masks",
        "Forces:Allow forces",
        "Test:C",
        "Random Seeds:Generation",
        "Random Seeds:Forces",
        "Random Seeds:Alpha",
        "Random Seeds:Beta",
        "Random Seeds:Randomize all",
        "Test:A",
        "Test:B",
    };
    // The other modes' properties come between Classic's and the shared ones.
    const std::vector<std::string> names = PropertyNames(generator);
    // The filter keeps the relative order of the expected names and drops those of the other four
    // modes. It would also drop a stray name, which is why the part from Size scalar on is
    // compared again without it.
    std::vector<std::string> ownNames;
    for (const std::string& name : names)
    {
        if (std::find(expected.begin(), expected.end(), name) != expected.end())
            ownNames.push_back(name);
    }
    EXPECT_EQ(ownNames, expected);
    // Thirteen expected names, at indexes 0 to 12, come before Size scalar. Adding a name to that
    // part of the list, or removing one, has to change this offset too.
    EXPECT_EQ(NamesFrom(generator, "Generation:Size scalar"),
              std::vector<std::string>(expected.begin() + 13, expected.end()));

    // Seeds are listed outside the basic view; the button is in it.
    for (const char* pName : {"Random Seeds:Generation", "Random Seeds:Forces", "Random Seeds:Alpha",
                              "Random Seeds:Beta"})
    {
        ZelProperty* pSeed = generator.FindProperty(pName);
        ASSERT_NE(pSeed, nullptr) << pName;
        EXPECT_EQ(pSeed->GetType(), static_cast<uint32_t>(ZEL_TYPE_INTEGER)) << pName;
        EXPECT_FALSE(pSeed->IsBasic()) << pName;
        EXPECT_TRUE(pSeed->IsPersistent()) << pName;
        EXPECT_TRUE(generator.HasRandomizeButton(pSeed)) << pName;
    }
    ZelProperty* pRandomize = generator.GetOwnProperties().m_pRandomizeAllProperty;
    ASSERT_NE(pRandomize, nullptr);
    EXPECT_EQ(pRandomize->GetType(), static_cast<uint32_t>(ZEL_TYPE_BOOLEAN));
    EXPECT_TRUE(pRandomize->IsBasic());
    // Randomize all is the button itself, so unlike the seeds it has none beside it.
    EXPECT_FALSE(generator.HasRandomizeButton(pRandomize));

    // Template order indexes the derived properties.
    ASSERT_EQ(generator.GetDerivedProperties().size(), 3u);
    // Indexes follow the template's records and not the display: Test:C is shown first but stays
    // at index 2. Code that addresses a property by its template index depends on this.
    EXPECT_STREQ(generator.GetProperty(0)->GetName(), "Test:A");
    EXPECT_STREQ(generator.GetProperty(2)->GetName(), "Test:C");
    EXPECT_NE(dynamic_cast<CSplineProperty*>(generator.GetProperty(2)), nullptr);
    EXPECT_FALSE(generator.GetProperty(0)->IsBasic()); // advanced
    EXPECT_TRUE(generator.GetProperty(1)->IsBasic());
    ASSERT_EQ(generator.GetSeeds().size(), 2u);
    EXPECT_STREQ(generator.GetSeeds()[1].m_pProperty->GetName(), "Random Seeds:Beta");

    // Earlier console lines are dropped, so the count of 1 below belongs to this failed lookup.
    m_host.ClearRecords();
    EXPECT_EQ(generator.GetProperty(3), nullptr);
    EXPECT_EQ(m_host.CountConsole("<error>[INTERNAL ERROR]Property for index '3' on generator 'Stand-in' not found.\n"),
              1u);
}

TEST_F(GeneratorTest, SeedGroupPastTheLastPositionFollowsAllPropertiesAndStaysBasic)
{
    UseThreeProperties();
    // Position 7 is past the three properties, so the seed group goes to the end of the list.
    // There the seeds stay in the basic view, whereas a group placed between the properties is
    // kept out of it.
    m_pKind->m_traits.m_nSeedInsertPosition = 7;
    CGenerator generator(&m_model, &m_template);

    EXPECT_EQ(NamesFrom(generator, "Test:C"),
              (std::vector<std::string>{"Test:C", "Test:A", "Test:B", "Random Seeds:Generation", "Random Seeds:Forces",
                                        "Random Seeds:Alpha", "Random Seeds:Beta", "Random Seeds:Randomize all"}));
    EXPECT_TRUE(generator.GetOwnProperties().m_pGenerationSeedProperty->IsBasic());
    EXPECT_TRUE(generator.GetSeeds()[0].m_pProperty->IsBasic());
}

TEST_F(GeneratorTest, DerivedPropertiesTakeTheirDescriptorsValues)
{
    UseThreeProperties();
    m_pKind->m_vRecords[0].m_fMin = -2.0f;
    m_pKind->m_vRecords[0].m_fMax = 3.0f;
    m_pKind->m_vRecords[0].m_bSaved = false;
    m_pKind->m_vRecords[2].m_bClampProfileCurve = true;
    // Switching random variance off has to clear kHasVariance and set kNoVariance, while the
    // stored variance of 0.5 stays readable.
    m_pKind->m_vRecords[2].m_bRandomVariance = false;
    m_pKind->m_vRecords[2].m_fParentCascade = 0.5f;
    m_pKind->m_vRecords[2].m_nParentLevel = 2;
    CGenerator generator(&m_model, &m_template);

    ZelProperty* pA = generator.GetProperty(0);
    EXPECT_FLOAT_EQ(static_cast<float>(pA->GetFloat()), 0.25f);
    EXPECT_FALSE(pA->IsPersistent());
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    pA->GetClamp(fMinimum, fMaximum);
    EXPECT_FLOAT_EQ(fMinimum, -2.0f);
    EXPECT_FLOAT_EQ(fMaximum, 3.0f);

    ZelProperty* pB = generator.GetProperty(1);
    EXPECT_EQ(pB->GetInt(), 2);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(pB->GetOptions(names, values));
    EXPECT_EQ(names, m_pKind->m_vRecords[1].m_vOptions);
    // The record lists names without numbers. They are numbered from 0 in list order, so the
    // stored value 2 stands for the option Two.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2}));

    CSplineProperty* pC = dynamic_cast<CSplineProperty*>(generator.GetProperty(2));
    ASSERT_NE(pC, nullptr);
    EXPECT_FLOAT_EQ(pC->GetCurveValue(), 2.0f);
    EXPECT_FLOAT_EQ(pC->GetVariance(), 0.5f);
    EXPECT_TRUE(pC->HasFlagsA(CSplineProperty::kHasParentCurve));
    EXPECT_FALSE(pC->HasFlagsA(CSplineProperty::kHasProfileCurve));
    EXPECT_TRUE(pC->HasFlagsA(CSplineProperty::kClampProfile));
    EXPECT_FALSE(pC->HasFlagsA(CSplineProperty::kHasVariance));
    EXPECT_TRUE(pC->HasFlagsB(CSplineProperty::kNoVariance));
    EXPECT_FALSE(pC->HasFlagsB(CSplineProperty::kRounded)); // a Real curve
    EXPECT_FLOAT_EQ(pC->GetParentCascade(), 0.5f);
    EXPECT_EQ(pC->GetParentLevel(), 2u);
    ASSERT_NE(pC->GetParentCurve(), nullptr);
    EXPECT_FLOAT_EQ(pC->GetParentCurve()->Evaluate(0.25f), 0.25f); // preset 3
    EXPECT_TRUE(m_host.ConsoleLines().empty());
}

TEST_F(GeneratorTest, IntegerCurvesRoundAndEnumerationsOnWrongKindsAreReported)
{
    // A curve record of integer type stays a spline property and is marked as rounded; it does not
    // turn into a plain integer.
    m_pKind->m_vRecords = {CurveRecord("Test:Count", 3.0f, 0.0f, -1),
                           PlainRecord("Test:Ratio", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.5f))};
    m_pKind->m_vRecords[0].m_eType = ZEL_TYPE_INTEGER;
    m_pKind->m_vRecords[0].m_vOptions = {"x"};
    m_pKind->m_vRecords[1].m_vOptions = {"y"};
    m_pKind->OrderAsTemplate();
    CGenerator generator(&m_model, &m_template);

    CSplineProperty* pCount = dynamic_cast<CSplineProperty*>(generator.GetProperty(0));
    ASSERT_NE(pCount, nullptr);
    EXPECT_TRUE(pCount->HasFlagsB(CSplineProperty::kRounded));
    // The names are refused with a message, but the property is still created and can be used. Of
    // the kinds tried in these tests, the plain integer is the one that accepts them.
    EXPECT_EQ(m_host.CountConsole("<error>Property 'Test:Count' in generator 'Stand-in' requested enumeration names "
                                  "for a spline property.\n"),
              1u);
    EXPECT_EQ(m_host.CountConsole("<error>Property 'Test:Ratio' in generator 'Stand-in' requested enumeration names "
                                  "for a non-integer property.\n"),
              1u);
    EXPECT_FALSE(generator.GetProperty(1)->HasOptions());
}

TEST_F(GeneratorTest, RootGeneratorsSizeScalarIsAPlainNumber)
{
    m_pKind->m_strName = "Tree";
    CGenerator root(&m_model, &m_template);
    EXPECT_TRUE(root.IsRootGenerator());
    // The root's size scalar is a single number, with neither a random part nor a curve to vary
    // it.
    EXPECT_FALSE(root.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kHasVariance));
    EXPECT_FALSE(root.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kHasParentCurve));
    EXPECT_FALSE(root.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kHasProfileCurve));
    EXPECT_STREQ(root.GetTypeName(), "Tree Generator");
    EXPECT_STREQ(root.GetName(), "Tree");

    auto pSpine = std::make_shared<StandInKind>();
    pSpine->m_strName = "Spine";
    StandInNode spineTemplate(pSpine);
    CGenerator spine(&m_model, &spineTemplate);
    EXPECT_FALSE(spine.IsRootGenerator());
    EXPECT_TRUE(spine.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kHasVariance));
    EXPECT_TRUE(spine.GetOwnProperties().m_pSizeScalarProperty->HasFlagsA(CSplineProperty::kHasParentCurve));
    EXPECT_STREQ(spine.GetTypeName(), "Spine Generator");
    EXPECT_EQ(spine.GetClassId(), spineTemplate.GetKindId());
    EXPECT_TRUE(spine.GetReservedId().IsNull());
}

TEST_F(GeneratorTest, MaterialGroupsGetOneDefaultRowUnlessObjectsAreBeingRead)
{
    // The two groups differ in name and geometry column alone, so a difference in their columns
    // comes from that flag.
    PropertyTemplateRecord group = PlainRecord("Test:Materials", ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
    group.m_bMaterialGroup = true;
    group.m_bGeometryColumn = true;
    group.m_bSimpleLeafGeometry = true;
    group.m_nSeedIndex = 0;
    PropertyTemplateRecord plainGroup = group;
    plainGroup.m_strName = "Test:Other materials";
    plainGroup.m_bGeometryColumn = false;
    m_pKind->m_vRecords = {PlainRecord("Test:A", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f)), group, plainGroup};
    // Display order puts record 2 ahead of record 1. The first material group is therefore 2,
    // although record 1 comes earlier in the template.
    m_pKind->m_vOrder = {0, 2, 1};
    m_pKind->m_vSeeds = {"Random Seeds:Material"};

    CGenerator generator(&m_model, &m_template);
    // The first group met in display order.
    EXPECT_EQ(generator.GetMaterialRows().GetFirstMaterialGroup(), 2);
    ZelMultiProperty* pGroup = dynamic_cast<ZelMultiProperty*>(generator.GetProperty(1));
    ASSERT_NE(pGroup, nullptr);
    ASSERT_EQ(pGroup->GetRowCount(), 1);
    // A cell's name is put together from the group's name, the row number and the column's title.
    // Column numbers here hold for a group with geometry: 0 is Geometry, 1 is Material and 2 is
    // the weight curve.
    EXPECT_STREQ(pGroup->GetChild(0, 0)->GetName(), "Test:Materials:0:Geometry");
    EXPECT_EQ(pGroup->GetChild(0, 0)->GetInt(), -3);
    EXPECT_STREQ(pGroup->GetChild(0, 1)->GetName(), "Test:Materials:0:Material");
    EXPECT_EQ(pGroup->GetChild(0, 1)->GetInt(), 0);
    CSplineProperty* pWeight = dynamic_cast<CSplineProperty*>(pGroup->GetChild(0, 2));
    ASSERT_NE(pWeight, nullptr);
    EXPECT_FLOAT_EQ(pWeight->GetCurveValue(), 1.0f);
    ZelMultiProperty* pPlain = dynamic_cast<ZelMultiProperty*>(generator.GetProperty(2));
    ASSERT_NE(pPlain, nullptr);
    // Without the geometry column two columns remain, so the column numbers used above do not
    // carry over to this group.
    EXPECT_EQ(pPlain->GetColumnCount(), 2);

    // A busy active view tells the generator that objects are being read. The default row is then
    // left out, so rows that are read do not end up beside an extra one.
    m_host.m_bActiveViewBusy = true;
    CGenerator reading(&m_model, &m_template);
    ZelMultiProperty* pRead = dynamic_cast<ZelMultiProperty*>(reading.GetProperty(1));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetRowCount(), 0);
}

TEST_F(GeneratorTest, BrokenTemplatesAreReportedAndLeaveTheGeneratorUnready)
{
    struct Case
    {
        const char* pLabel;
        bool bTemplate;
        std::vector<int32_t> order;
        const char* pMessage;
    };
    // The order has to name each record index exactly once. With two records, {0} is too short,
    // {0, 5} leaves the range 0 to 1, and {1, 1} repeats one index and omits the other. Nothing is
    // added in these cases, not even the properties whose index is valid.
    const Case cases[] = {
        {"no template", false, {}, "<error>[INTERNAL ERROR - 'undefined']No template node, computing for this "
                                   "generator disabled.\n"},
        {"short order", true, {0}, "<error>[INTERNAL ERROR - Stand-in]Property order vector does not match property "
                                   "record vector - no properties added.\n"},
        {"index past the end", true, {0, 5}, "<error>[INTERNAL ERROR - Stand-in]Property order vector does not match "
                                             "property record vector - no properties added.\n"},
        {"repeated index", true, {1, 1}, "<error>[INTERNAL ERROR - Stand-in]Property order vector does not match "
                                         "property record vector - no properties added.\n"},
    };
    m_pKind->m_vRecords = {PlainRecord("Test:A", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f)),
                           PlainRecord("Test:B", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.0f))};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        m_pKind->m_vOrder = c.order;
        m_host.ClearRecords();
        CGenerator generator(&m_model, c.bTemplate ? &m_template : nullptr);
        EXPECT_EQ(m_host.CountConsole(c.pMessage), 1u);
        // The seed group is missing as well, not just the template's properties, so code that uses
        // the own properties has to expect null here.
        EXPECT_EQ(generator.GetOwnProperties().m_pGenerationSeedProperty, nullptr);
        EXPECT_EQ(generator.FindProperty("Test:A"), nullptr);

        StandInNode parent(m_pKind);
        parent.m_fLength = 10.0f;
        std::vector<ChildPlacement> placements;
        // An unready generator answers as if aborted, although the length and the parent passed in
        // are usable.
        EXPECT_TRUE(generator.ComputePlacements(0, placements, 10.0f, &parent));
        EXPECT_TRUE(placements.empty());
    }

    m_host.ClearRecords();
    CGenerator orphan(&m_model, nullptr);
    // Without a template, creating a node and binding the icon each report a message and return.
    // The generator has no name to show then and appears as undefined.
    EXPECT_EQ(orphan.CreateNode(), nullptr);
    EXPECT_EQ(m_host.CountConsole("<error>Attempting to create nodes from an invalid generator undefined\n"), 1u);
    m_host.ClearRecords();
    orphan.BindIcon();
    EXPECT_EQ(m_host.CountConsole("No template node, computing for this generator disabled."), 1u);
}

TEST_F(GeneratorTest, TheTemplateBindsTheIconWithTheGeneratorsProperties)
{
    UseThreeProperties();
    CGenerator generator(&m_model, &m_template);
    generator.BindIcon();
    EXPECT_EQ(m_template.m_pIconGenerator, &generator);
    // Three is the number of derived properties, so the generator's own properties and its seeds
    // are not part of this count.
    EXPECT_EQ(m_template.m_nIconProperties, 3u);
}

TEST_F(GeneratorTest, ARefusedDuplicateNameLeavesAnEmptySlot)
{
    m_pKind->m_vRecords = {PlainRecord("Test:A", ZEL_TYPE_REAL, ZelVariant::FromFloat(1.0f)),
                           PlainRecord("Generation:First", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.5f))};
    m_pKind->OrderAsTemplate();
    CGenerator generator(&m_model, &m_template);
    // Generation:First is already taken by the generator's own property, so the second record is
    // refused. Its slot stays in the list as null, which keeps template indexes in step with the
    // records. Code that walks the derived properties has to check for null.
    ASSERT_EQ(generator.GetDerivedProperties().size(), 2u);
    EXPECT_NE(generator.GetProperty(0), nullptr);
    EXPECT_EQ(generator.GetProperty(1), nullptr);
    // The generator's own property keeps its value.
    EXPECT_FLOAT_EQ(generator.GetOwnProperties().m_pFirstProperty->GetCurveValue(), 0.0f);

    // Filling a node skips the empty slot.
    StandInNode node(m_pKind);
    generator.ApplyPropertiesToNode(&node, false, true);
    EXPECT_FLOAT_EQ(node.Records().GetPropertyRecord(0)->GetValue().GetFloat(), 1.0f);
}

TEST_F(GeneratorTest, NewSeedsComeFromTheTableAtTheConstructionTime)
{
    UseThreeProperties();
    const uint32_t uiBefore = 1234567u;
    // The clock must be fixed before the generators are built, because they take their seeds
    // during construction.
    FixedSeedClock clock(uiBefore);
    CGenerator first(&m_model, &m_template);
    CGenerator second(&m_model, &m_template);

    // The template's seeds are consecutive entries of one stream started at the time itself. The
    // generation and forces seeds start from the time plus their own offsets, so the three sources
    // normally read different entries.
    const std::vector<int32_t> seeds = NewGeneratorSeeds::TemplateSeeds(uiBefore, 2);
    EXPECT_EQ(first.GetSeeds()[0].m_pProperty->GetInt(), seeds[0]);
    EXPECT_EQ(first.GetSeeds()[1].m_pProperty->GetInt(), seeds[1]);
    EXPECT_EQ(first.GetOwnProperties().m_pGenerationSeedProperty->GetInt(),
              NewGeneratorSeeds::GenerationSeed(uiBefore));
    EXPECT_EQ(first.GetOwnProperties().m_pForcesSeedProperty->GetInt(), NewGeneratorSeeds::ForcesSeed(uiBefore));
    // Made in the same second: the same seeds.
    EXPECT_EQ(second.GetOwnProperties().m_pGenerationSeedProperty->GetInt(),
              first.GetOwnProperties().m_pGenerationSeedProperty->GetInt());
    EXPECT_EQ(second.GetSeeds()[1].m_pProperty->GetInt(), first.GetSeeds()[1].m_pProperty->GetInt());

    // A second later: other seeds.
    clock.Set(uiBefore + 1);
    CGenerator later(&m_model, &m_template);
    EXPECT_EQ(later.GetSeeds()[0].m_pProperty->GetInt(), NewGeneratorSeeds::TemplateSeeds(uiBefore + 1, 2)[0]);
    EXPECT_NE(later.GetOwnProperties().m_pGenerationSeedProperty->GetInt(),
              first.GetOwnProperties().m_pGenerationSeedProperty->GetInt());
}

TEST(NewGeneratorSeedsTest, TheClockIsTheSystemsUnlessReplaced)
{
    const uint32_t uiBefore = static_cast<uint32_t>(std::time(nullptr));
    // Reading the system time before and after gives a lower and an upper limit, so the test holds
    // even if the second changes in between.
    const uint32_t uiNow = NewGeneratorSeeds::Now();
    const uint32_t uiAfter = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_LE(uiBefore, uiNow);
    EXPECT_LE(uiNow, uiAfter);
    {
        // The inner scope ends the life of the replacement, so the check after it runs with the
        // previous clock restored.
        FixedSeedClock clock(42u);
        EXPECT_EQ(NewGeneratorSeeds::Now(), 42u);
    }
    EXPECT_LE(uiBefore, NewGeneratorSeeds::Now()) << "the system clock is back";
}

TEST(NewGeneratorSeedsTest, SeedsAreTableEntriesScaledTo31Bits)
{
    // Table values are scaled by 2^31, which spreads 0 to 1 over the non-negative 32-bit integers.
    const float fTwo31 = 2147483648.0f;
    // A stream started at 9998 reads entry 9999, then entry 0.
    const std::vector<int32_t> wrap = NewGeneratorSeeds::TemplateSeeds(9998, 3);
    // A stream steps forward before it reads, so the entry at the start position itself is not the
    // first one delivered. Three seeds from 9998 therefore use entries 9999, 0 and 1.
    ASSERT_EQ(wrap.size(), 3u);
    EXPECT_EQ(wrap[0], static_cast<int32_t>(RandomTable[9999] * fTwo31));
    EXPECT_EQ(wrap[1], static_cast<int32_t>(RandomTable[0] * fTwo31));
    EXPECT_EQ(wrap[2], static_cast<int32_t>(RandomTable[1] * fTwo31));
    RandomStream stream(9998);
    EXPECT_EQ(stream.Next(), RandomTable[9999]);
    EXPECT_EQ(stream.Next(), RandomTable[0]);

    // Seeds reduce modulo 9999: 10000 starts at 1.
    EXPECT_EQ(NewGeneratorSeeds::TemplateSeeds(10000, 1)[0], static_cast<int32_t>(RandomTable[2] * fTwo31));
    // Generation: the entry after (t + 1000) mod 9999; forces: after t + 300.
    EXPECT_EQ(NewGeneratorSeeds::GenerationSeed(5), static_cast<int32_t>(RandomTable[1006] * fTwo31));
    // 9000 + 1000 = 10000 reduces to 1, so entry 2 is read. The reduction has to come after the
    // addition; otherwise the start would be 10000, past the last entry.
    EXPECT_EQ(NewGeneratorSeeds::GenerationSeed(9000), static_cast<int32_t>(RandomTable[2] * fTwo31));
    // 5 + 300 = 305, so entry 306 is read. In the wrapped case below, 4294967196 + 300 passes 2^32
    // and leaves 200, which gives entry 201. A sum in 64 bits would start somewhere else.
    EXPECT_EQ(NewGeneratorSeeds::ForcesSeed(5), static_cast<int32_t>(RandomTable[306] * fTwo31));
    // The time wraps in 32 bits before the reduction.
    EXPECT_EQ(NewGeneratorSeeds::ForcesSeed(0xFFFFFFFFu - 99u), static_cast<int32_t>(RandomTable[201] * fTwo31));

    // Never negative, whatever the table holds.
    for (uint32_t t = 0; t < 9999; t += 37)
        EXPECT_GE(NewGeneratorSeeds::GenerationSeed(t), 0);
    EXPECT_EQ(NewGeneratorSeeds::FromTableValue(0.5f), 1073741824);
    // 1.0 x 2^31 is one more than the largest 32-bit integer, so the result is held at INT32_MAX,
    // and a negative value is held at 0. These limits keep the conversion from float within range.
    EXPECT_EQ(NewGeneratorSeeds::FromTableValue(1.0f), INT32_MAX);
    EXPECT_EQ(NewGeneratorSeeds::FromTableValue(-0.5f), 0);
}
