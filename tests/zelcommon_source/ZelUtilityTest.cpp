/*
 * Tests property snapshots, the rebuilding of collection toggles, and three free helpers for
 * variants, rays and jitter. The fixture fills one container with plain properties, a two-row
 * table and a curve, and the snapshot tests take their snapshots from it. Read captures the
 * current values and ChangeEverything moves them away, so a restore is judged by comparing a
 * capture from before the change with one from after it. The toggle tests use the fixture for its
 * recording application, but build containers of their own or pass none. The helper tests are
 * table-driven and need no fixture.
 */
#include "CSplineProperty.h"
#include "PropertySnapshot.h"
#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelBezierSpline.h"
#include "ZelCollectionItem.h"
#include "ZelCollectionToggle.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Compares point by point, in order and with exact float equality. A restored curve has to carry
// the very same numbers, so even a rounding difference counts as a mismatch.
bool SameCurve(const ZelBezierSpline& a, const ZelBezierSpline& b)
{
    const auto& pa = a.GetControlPoints();
    const auto& pb = b.GetControlPoints();
    // Has to come first: the loop indexes both lists by the size of pa.
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
    {
        if (pa[i].x != pb[i].x || pa[i].y != pb[i].y || pa[i].tangentX != pb[i].tangentX ||
            pa[i].tangentY != pb[i].tangentY || pa[i].length != pb[i].length)
            return false;
    }
    return true;
}

// The box is both the constructor argument and the container the curve is added to. Callers use
// the returned pointer only for access and never delete it.
CSplineProperty* AddCurve(ZelPropertyContainer& box, const char* pName)
{
    auto* pCurve = new CSplineProperty(pName, &box);
    box.AddProperty(pCurve);
    return pCurve;
}

// Everything a snapshot restores, for comparing before and after.
struct Settings
{
    // Holds "name=value" entries in list order, so comparing two captures also notices a changed
    // name or order, and a failure message shows which property differs. The curve is not among
    // them; the remaining fields describe it.
    std::vector<std::string> m_vValues;
    float m_fCurveValue;
    float m_fVariance;
    bool m_bCurveEnabled;
    float m_fCascade;
    uint32_t m_uiLevel;
    // Held by value: a pointer would lead to the live curve, and the captures from before and
    // after would then compare equal whatever happened in between.
    ZelBezierSpline m_parent;
    ZelBezierSpline m_profile;
};

class ZelUtilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBool = m_box.CreateProperty("A:Bool", ZEL_TYPE_BOOLEAN, true);
        m_pInt = m_box.CreateProperty("A:Mode", ZEL_TYPE_INTEGER, true);
        // Names and values pair up by position, so setting 1 means "Fast" and setting 2 means
        // "Fine".
        m_pInt->SetOptions({"Off", "Fast", "Fine"}, {0, 1, 2});
        m_pReal = m_box.CreateProperty("A:Real", ZEL_TYPE_REAL, true);
        m_pText = m_box.CreateProperty("A:Text", ZEL_TYPE_STRING, true);
        m_pFile = m_box.CreateProperty("A:File", ZEL_TYPE_FILENAME, true);
        m_pColor = m_box.CreateProperty("A:Color", ZEL_TYPE_COLOR, true);
        m_pTable = m_box.CreateListProperty("A:Seeds", ZEL_TYPE_INTEGER, true);
        m_pTable->AddRow();
        m_pTable->AddRow();
        m_pCurve = AddCurve(m_box, "A:Curve");
        // Only the parent curve is set up here. The profile curve stays missing, and
        // SnapshotRecordsKindOptionsTypeAndRows depends on that.
        m_pCurve->EnableParentSpline()->SetPreset(5);
    }

    // Const, yet not without effect: EnableProfileSpline gives the curve a profile if it has none.
    // A test that needs the profile to be missing must not call this first.
    Settings Read() const
    {
        Settings s;
        for (ZelProperty* pProperty : m_box.GetPropertyList())
        {
            if (pProperty != m_pCurve)
                s.m_vValues.push_back(std::string(pProperty->GetName()) + "=" + pProperty->GetString());
        }
        s.m_fCurveValue = m_pCurve->GetCurveValue();
        s.m_fVariance = m_pCurve->GetVariance();
        s.m_bCurveEnabled = m_pCurve->IsCurveEnabled();
        s.m_fCascade = m_pCurve->GetParentCascade();
        s.m_uiLevel = m_pCurve->GetParentLevel();
        s.m_parent = *m_pCurve->EnableParentSpline();
        s.m_profile = *m_pCurve->EnableProfileSpline();
        return s;
    }

    // Picks values that differ from those of the restoring test: Mode goes from 1 to 2, Real from
    // 3.5 to -7.25, the parent preset from 5 to 9. A property added to the fixture needs a line
    // here too, or a restore that skips it would go unnoticed.
    void ChangeEverything()
    {
        m_pBool->SetBool(true);
        m_pInt->SetInt(2);
        m_pReal->SetFloat(-7.25);
        m_pText->SetString("changed");
        m_pFile->SetString("/tmp/other.png");
        m_pColor->SetColor(0x80402010u);
        for (ZelProperty* pCell : m_pTable->GetAllChildren())
            pCell->SetInt(99);
        m_pCurve->SetCurveValue(4.0f);
        m_pCurve->SetVariance(0.5f);
        m_pCurve->SetCurveEnabled(true);
        m_pCurve->SetParentCascade(0.25f);
        m_pCurve->SetParentLevel(3);
        m_pCurve->EnableParentSpline()->SetPreset(9);
        m_pCurve->EnableProfileSpline()->SetPreset(4);
        // The presets above are set on the splines themselves, not through the property, so the
        // property is told separately.
        m_pCurve->Changed();
    }

    // Declared before the container, so it is constructed earlier and destroyed later than the
    // properties.
    RecordingSysApp m_app;
    TestPropertyContainer m_box{"Box"};
    ZelProperty* m_pBool = nullptr;
    ZelProperty* m_pInt = nullptr;
    ZelProperty* m_pReal = nullptr;
    ZelProperty* m_pText = nullptr;
    ZelProperty* m_pFile = nullptr;
    ZelProperty* m_pColor = nullptr;
    ZelMultiProperty* m_pTable = nullptr;
    CSplineProperty* m_pCurve = nullptr;
};
} // namespace

// --- snapshots ------------------------------------------------------------------------

TEST_F(ZelUtilityTest, ASnapshotRestoresEveryPropertyValue)
{
    m_pInt->SetInt(1);
    m_pReal->SetFloat(3.5);
    m_pText->SetString("original");
    m_pTable->GetChild(1, 0)->SetInt(17);
    // This call also creates the missing profile curve, so the snapshots below already find one.
    const Settings before = Read();

    std::vector<PropertySnapshot> snapshots;
    for (ZelProperty* pProperty : m_box.GetPropertyList())
        TakePropertySnapshot(pProperty, snapshots);
    // One snapshot per listed property: none is skipped, and the table does not add extra ones for
    // its rows.
    ASSERT_EQ(snapshots.size(), m_box.GetPropertyCount());

    ChangeEverything();
    const Settings changed = Read();
    // Guards the test itself: if the change had no effect, the comparisons after the restore would
    // pass without proving anything.
    ASSERT_NE(changed.m_vValues, before.m_vValues);

    // Brings the container up to date first, so that the NeedsUpdate check below answers for the
    // restore and not for ChangeEverything.
    m_box.UpdateProperties();
    for (const PropertySnapshot& snapshot : snapshots)
        ApplyPropertySnapshot(snapshot, m_box.GetPropertyList());
    EXPECT_TRUE(m_box.NeedsUpdate());
    const Settings after = Read();

    EXPECT_EQ(after.m_vValues, before.m_vValues);
    EXPECT_EQ(after.m_fCurveValue, before.m_fCurveValue);
    EXPECT_EQ(after.m_fVariance, before.m_fVariance);
    EXPECT_EQ(after.m_bCurveEnabled, before.m_bCurveEnabled);
    EXPECT_EQ(after.m_fCascade, before.m_fCascade);
    EXPECT_EQ(after.m_uiLevel, before.m_uiLevel);
    EXPECT_TRUE(SameCurve(after.m_parent, before.m_parent));
    EXPECT_TRUE(SameCurve(after.m_profile, before.m_profile));
    // Shows that presets 5 and 9 really give different curves; otherwise the two curve checks
    // above could pass without a restore.
    EXPECT_FALSE(SameCurve(after.m_parent, changed.m_parent));
    // The value type comes back too (a Filename stays a Filename).
    EXPECT_EQ(m_pFile->GetValue().GetType(), static_cast<uint32_t>(ZEL_TYPE_FILENAME));
}

TEST_F(ZelUtilityTest, SnapshotRecordsKindOptionsTypeAndRows)
{
    std::vector<PropertySnapshot> snapshots;
    // A null property is accepted and adds nothing to the list.
    TakePropertySnapshot(nullptr, snapshots);
    EXPECT_TRUE(snapshots.empty());

    TakePropertySnapshot(m_pInt, snapshots);
    TakePropertySnapshot(m_pTable, snapshots);
    TakePropertySnapshot(m_pReal, snapshots);
    TakePropertySnapshot(m_pCurve, snapshots);
    ASSERT_EQ(snapshots.size(), 4u);

    const PropertySnapshot& mode = snapshots[0];
    EXPECT_EQ(mode.m_strName, "A:Mode");
    EXPECT_FALSE(mode.m_bIsCurve);
    EXPECT_TRUE(mode.m_bHasOptions);
    EXPECT_EQ(mode.m_vOptionNames, (std::vector<std::string>{"Off", "Fast", "Fine"}));
    EXPECT_EQ(mode.m_nDeclaredType, ZEL_TYPE_INTEGER);

    // Rows are counted for the table only; a plain property records 0, as it does for missing
    // options.
    EXPECT_EQ(snapshots[1].m_nRowCount, 2);
    EXPECT_EQ(snapshots[2].m_nRowCount, 0);
    EXPECT_FALSE(snapshots[2].m_bHasOptions);
    EXPECT_TRUE(snapshots[2].m_vOptionNames.empty());
    EXPECT_EQ(snapshots[2].m_nDeclaredType, ZEL_TYPE_REAL);

    const PropertySnapshot& curve = snapshots[3];
    EXPECT_TRUE(curve.m_bIsCurve);
    // A curve has no single declared value type and records 0, so m_bIsCurve has to be looked at
    // before the type is used.
    EXPECT_EQ(curve.m_nDeclaredType, 0);
    // A missing profile curve was created at its default for the snapshot.
    ASSERT_NE(m_pCurve->GetProfileCurve(), nullptr);
    EXPECT_TRUE(SameCurve(curve.m_profileCurve, *m_pCurve->GetProfileCurve()));

    // Copies are independent.
    PropertySnapshot copy = mode;
    copy.m_vOptionNames.clear();
    EXPECT_EQ(mode.m_vOptionNames.size(), 3u);
}

// A snapshot is matched by the full name and by kind, plain or curve. Both properties called
// "A:Real" receive 2.5, while "A:Rea" stays at 0 because a common prefix is not a match.
TEST_F(ZelUtilityTest, ASnapshotGoesToEveryPropertyOfItsNameAndItsKind)
{
    TestPropertyContainer other("Other");
    ZelProperty* pFirst = other.CreateProperty("A:Real", ZEL_TYPE_REAL, true);
    ZelProperty* pSecond = other.CreateProperty("A:Real", ZEL_TYPE_REAL, true);
    ZelProperty* pPrefix = other.CreateProperty("A:Rea", ZEL_TYPE_REAL, true);
    // The next two swap the kinds: "A:Curve" is a curve in the fixture but plain here, and
    // "A:Text" the other way round. Their values, 6 and 8, must survive.
    ZelProperty* pPlainNamedLikeCurve = other.CreateProperty("A:Curve", ZEL_TYPE_REAL, true);
    CSplineProperty* pCurveNamedLikePlain = AddCurve(other, "A:Text");
    pPlainNamedLikeCurve->SetFloat(6.0);
    pCurveNamedLikePlain->SetCurveValue(8.0f);

    m_pReal->SetFloat(2.5);
    std::vector<PropertySnapshot> snapshots;
    for (ZelProperty* pProperty : m_box.GetPropertyList())
        TakePropertySnapshot(pProperty, snapshots);
    // Snapshots whose name does not occur in the other container, such as "A:Bool", are applied as
    // well and simply find no target.
    for (const PropertySnapshot& snapshot : snapshots)
        ApplyPropertySnapshot(snapshot, other.GetPropertyList());

    EXPECT_EQ(pFirst->GetFloat(), 2.5);
    EXPECT_EQ(pSecond->GetFloat(), 2.5);
    EXPECT_EQ(pPrefix->GetFloat(), 0.0);
    // A snapshot of the other kind has no value for the property.
    EXPECT_EQ(pPlainNamedLikeCurve->GetFloat(), 6.0);
    EXPECT_EQ(pCurveNamedLikePlain->GetCurveValue(), 8.0f);
}

// --- collection toggles ------------------------------------------------------------------

TEST_F(ZelUtilityTest, RebuiltTogglesKeepTheirTicksAndNewOnesStartOff)
{
    TestPropertyContainer box("Force");
    std::vector<ZelCollectionToggle> entries;
    // The property name is the prefix followed by the collection name, and the number beside the
    // name is the id that later identifies the collection.
    ASSERT_TRUE(RebuildCollectionToggles(&box, entries, {{"Rocks", 4}, {"Ferns", 9}, {"Moss", 12}},
                                         "Mesh:Collections:"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].m_nId, 9);
    EXPECT_EQ(entries[1].m_pToggle, box.FindProperty("Mesh:Collections:Ferns"));
    for (const ZelCollectionToggle& entry : entries)
    {
        EXPECT_FALSE(entry.m_pToggle->GetBool());
        EXPECT_TRUE(entry.m_pToggle->IsPersistent());
        EXPECT_EQ(entry.m_pToggle->GetType(), static_cast<uint32_t>(ZEL_TYPE_BOOLEAN));
    }
    entries[0].m_pToggle->SetBool(true);
    entries[2].m_pToggle->SetBool(true);

    // Same collections, renamed and reordered, plus a new one; Ferns is gone.
    ASSERT_TRUE(RebuildCollectionToggles(&box, entries, {{"Moss 2", 12}, {"Bark", 20}, {"Rocks", 4}},
                                         "Mesh:Collections:"));
    ASSERT_EQ(entries.size(), 3u);
    // The entries follow the order of the new list. Ticks travel by id, not by name or position: 4
    // and 12 were ticked, so the new order 12, 20, 4 reads true, false, true.
    const int expectedIds[] = {12, 20, 4};
    const bool expectedTicks[] = {true, false, true};
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].m_nId, expectedIds[i]);
        EXPECT_EQ(entries[i].m_pToggle->GetBool(), expectedTicks[i]) << entries[i].m_pToggle->GetName();
    }
    // The old toggles leave the container as well, including the one of a renamed collection.
    // Three properties remain, not six, and toggle pointers have to be read from the entries again
    // after each rebuild.
    EXPECT_EQ(box.GetPropertyCount(), 3u);
    EXPECT_EQ(box.FindProperty("Mesh:Collections:Ferns"), nullptr);
    EXPECT_EQ(box.FindProperty("Mesh:Collections:Moss"), nullptr);
    EXPECT_NE(box.FindProperty("Mesh:Collections:Moss 2"), nullptr);
}

// Both old entries carry id 5, the first ticked and the second not. The later one decides, so the
// rebuilt toggle is off.
TEST_F(ZelUtilityTest, WithDuplicateOldIdsTheLastTickWins)
{
    TestPropertyContainer box("Gen");
    std::vector<ZelCollectionToggle> entries;
    RebuildCollectionToggles(&box, entries, {{"A", 5}, {"B", 5}}, "Generation:Collections:");
    ASSERT_EQ(entries.size(), 2u);
    entries[0].m_pToggle->SetBool(true);

    RebuildCollectionToggles(&box, entries, {{"A", 5}}, "Generation:Collections:");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].m_pToggle->GetBool());

    entries[0].m_pToggle->SetBool(true);
    // An empty list is valid input: it clears the entries and removes the last toggle from the
    // container, even though it was ticked.
    RebuildCollectionToggles(&box, entries, {}, "Generation:Collections:");
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(box.GetPropertyCount(), 0u);
}

TEST_F(ZelUtilityTest, RebuildWithoutAContainerKeepsTheList)
{
    // One hand-made entry stands for an earlier list. A null container has to be refused before
    // the list is touched, with false as the result and one error line on the console.
    std::vector<ZelCollectionToggle> entries(1);
    entries[0].m_nId = 3;
    EXPECT_FALSE(RebuildCollectionToggles(nullptr, entries, {{"A", 1}}, "Mesh:Collections:"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_nId, 3);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
}

// --- small helpers ------------------------------------------------------------------------

TEST(ZelUtility, OptionalValueCopy)
{
    // Null does not give an Uninitialized variant but the integer 0, so the result can be read
    // without a further check.
    const ZelVariant none = OptionalValueCopy(nullptr);
    EXPECT_EQ(none.GetType(), static_cast<uint32_t>(ZEL_TYPE_INTEGER));
    EXPECT_EQ(none.GetInt(), 0);

    const ZelVariant stored("leaf.png");
    const ZelVariant copy = OptionalValueCopy(&stored);
    EXPECT_EQ(copy.GetType(), static_cast<uint32_t>(ZEL_TYPE_STRING));
    EXPECT_EQ(copy.GetText(), "leaf.png");
}

// The plane holds a, b, c, d of ax + by + cz + d = 0. For the slanted ray the value at the origin
// is 5 - 3 = 2 and each unit of t changes it by -2, so t = 1 and the hit is (1, 0, 3). Only rays
// running against the normal count: "along the normal" would reach the plane at t = 5 and still
// misses. A distance of 0 is a hit.
TEST(ZelUtility, RayIntersectPlane)
{
    struct Case
    {
        const char* m_pLabel;
        ZelVector3 m_origin;
        ZelVector3 m_direction;
        float m_afPlane[4];
        bool m_bHit;
        ZelVector3 m_point;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"down onto y = 0", {1, 5, 2}, {0, -1, 0}, {0, 1, 0, 0}, true, {1, 0, 2}},
        {"slanted onto z = 3", {0, 0, 5}, {1, 0, -2}, {0, 0, 1, -3}, true, {1, 0, 3}},
        {"origin on the plane", {4, 0, 0}, {-1, 0, 0}, {1, 0, 0, -4}, true, {4, 0, 0}},
        {"parallel", {0, 5, 0}, {1, 0, 0}, {0, 1, 0, 0}, false, {}},
        {"along the normal", {0, -5, 0}, {0, 1, 0}, {0, 1, 0, 0}, false, {}},
        {"plane behind the origin", {0, -5, 0}, {0, -1, 0}, {0, 1, 0, 0}, false, {}},
        {"NaN direction", {0, 5, 0}, {0, nan, 0}, {0, 1, 0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pLabel);
        // Starts with a value that no case expects as a hit, so a miss that writes to the output
        // shows up.
        ZelVector3 point(-9, -9, -9);
        EXPECT_EQ(RayIntersectPlane(c.m_origin, c.m_direction, c.m_afPlane, point), c.m_bHit);
        const ZelVector3 expected = c.m_bHit ? c.m_point : ZelVector3(-9, -9, -9);
        EXPECT_FLOAT_EQ(point.x, expected.x);
        EXPECT_FLOAT_EQ(point.y, expected.y);
        EXPECT_FLOAT_EQ(point.z, expected.z);
    }
}

// The expected values follow 2 * frac(s) - 1, with s = x / 100, x and 100 * x for the three
// components. For 1.234 the fractions are 0.01234, 0.234 and 0.4, which gives -0.97532, -0.532 and
// -0.2. A negative argument has negative fractions, so results can fall below -1: -0.5 gives -2 in
// y.
TEST(ZelUtility, FractionalJitter)
{
    struct Case
    {
        double m_dX;
        float m_afExpected[3];
    };
    const Case cases[] = {
        {0.5, {-0.99f, 0.0f, -1.0f}},
        {0.0, {-1.0f, -1.0f, -1.0f}},
        {0.25, {-0.995f, -0.5f, -1.0f}},
        {150.75, {0.015f, 0.5f, -1.0f}},
        {1.234, {-0.97532f, -0.532f, -0.2f}},
        // The fractions keep the sign of their argument.
        {-0.5, {-1.01f, -2.0f, -1.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_dX);
        const ZelVector3 v = FractionalJitter(c.m_dX);
        EXPECT_NEAR(v.x, c.m_afExpected[0], 1e-5);
        EXPECT_NEAR(v.y, c.m_afExpected[1], 1e-5);
        EXPECT_NEAR(v.z, c.m_afExpected[2], 1e-5);
    }
}
