/*
 * Checks a compound colour property that adds three companion properties (high colour, low colour,
 * interpolation) to the container it is created in. Each fixture test creates the colour through
 * the container, then looks at it from two sides: the colour's own getters and the container's
 * ordered list of names. Comparing the whole list exposes wrong order, leftovers and renames that
 * stop halfway. The change checks rely on the order of calls, because a read or an update
 * recomputes the container and clears the changed state.
 */
#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelInterpColorProperty.h"
#include "ZelProperty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Names(const ZelPropertyContainer& box)
{
    std::vector<std::string> names;
    for (const ZelProperty* pProperty : box.GetPropertyList())
        names.push_back(pProperty->GetName());
    return names;
}

class ZelInterpColorPropertyTest : public testing::Test
{
protected:
    // The dynamic_cast gives null if the container builds some other class for this type, and the
    // first test asserts against that.
    ZelInterpColorProperty* MakeColor(const char* pName = "C")
    {
        return dynamic_cast<ZelInterpColorProperty*>(m_box.CreateProperty(pName, ZEL_TYPE_INTERP_COLOR, true));
    }

    // Declared before the container, so it is constructed first and destroyed last and can record
    // messages over the container's whole life.
    RecordingSysApp m_app;
    TestPropertyContainer m_box{"Box"};
};
} // namespace

TEST_F(ZelInterpColorPropertyTest, CreationAddsThreeCompanionsBeforeTheColour)
{
    ZelInterpColorProperty* pColor = MakeColor();
    ASSERT_NE(pColor, nullptr);

    EXPECT_EQ(Names(m_box), (std::vector<std::string>{"C:High color", "C:Low color", "C:Interpolation", "C"}));
    // Created as ZEL_TYPE_INTERP_COLOR, the property still reports the plain colour type; being
    // compound is what sets it apart here.
    EXPECT_EQ(pColor->GetType(), static_cast<uint32_t>(ZEL_TYPE_COLOR));
    EXPECT_TRUE(pColor->IsCompound());

    struct Companion
    {
        ZelProperty* m_pProperty;
        const char* m_pName;
        uint32_t m_uiType;
    };
    const Companion companions[] = {
        {pColor->GetHighColorProperty(), "C:High color", ZEL_TYPE_COLOR},
        {pColor->GetLowColorProperty(), "C:Low color", ZEL_TYPE_COLOR},
        {pColor->GetInterpolationProperty(), "C:Interpolation", ZEL_TYPE_REAL},
    };
    for (const Companion& c : companions)
    {
        // Compares pointers, so the getters must hand out the very objects that the container
        // finds by name.
        ASSERT_EQ(c.m_pProperty, m_box.FindProperty(c.m_pName)) << c.m_pName;
        EXPECT_EQ(c.m_pProperty->GetType(), c.m_uiType) << c.m_pName;
        EXPECT_TRUE(c.m_pProperty->IsPersistent()) << c.m_pName;
        EXPECT_FALSE(c.m_pProperty->IsChanged()) << c.m_pName;
    }
    // Has to be checked before the values are read, because reading recomputes the container and
    // clears this state.
    EXPECT_TRUE(pColor->IsChanged());

    EXPECT_EQ(pColor->GetHighColorProperty()->GetColor(), 0xFFFFFFFFu);
    // Alpha is the top byte, so this is opaque black and not zero.
    EXPECT_EQ(pColor->GetLowColorProperty()->GetColor(), 0xFF000000u);
    EXPECT_EQ(pColor->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(pColor->GetFloat(), 1.0);

    // The read recomputed the container: nothing counts as changed any more.
    EXPECT_FALSE(pColor->IsChanged());
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(ZelInterpColorPropertyTest, FloatIsTheInterpolationAndColourIsItsOwn)
{
    ZelInterpColorProperty* pColor = MakeColor();
    pColor->GetInterpolationProperty()->SetFloat(0.25);
    EXPECT_EQ(pColor->GetFloat(), 0.25);

    ASSERT_TRUE(pColor->SetColorRgba(1.0f, 0.0f, 0.0f, 1.0f));
    // Red is the lowest byte and alpha the highest: red 1.0 gives 0x000000FF, alpha 1.0 gives
    // 0xFF000000, together 0xFF0000FF.
    EXPECT_EQ(pColor->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(pColor->GetHighColorProperty()->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(pColor->GetLowColorProperty()->GetColor(), 0xFF000000u);
}

TEST_F(ZelInterpColorPropertyTest, AnEditedCompanionCountsAsAChange)
{
    ZelInterpColorProperty* pColor = MakeColor();
    // Clears the changed state left over from creation, so that only the edits below can set it
    // again.
    m_box.UpdateProperties();
    ASSERT_FALSE(pColor->IsChanged());

    for (ZelProperty* pCompanion : {pColor->GetHighColorProperty(), pColor->GetLowColorProperty()})
    {
        pCompanion->SetColor(0xFF00FF00u);
        EXPECT_TRUE(pColor->IsChanged()) << pCompanion->GetName();
        m_box.UpdateProperties();
        EXPECT_FALSE(pColor->IsChanged());
    }
    pColor->GetInterpolationProperty()->SetFloat(0.5);
    EXPECT_TRUE(pColor->IsChanged());
}

// Companions keep the suffixes they were created with, so that files and
// lookups that use them still find them after a rename.
TEST_F(ZelInterpColorPropertyTest, RenamingKeepsTheCompanionSuffixes)
{
    ZelInterpColorProperty* pColor = MakeColor();
    ASSERT_TRUE(pColor->SetName("D"));

    EXPECT_EQ(Names(m_box), (std::vector<std::string>{"D:High color", "D:Low color", "D:Interpolation", "D"}));
    EXPECT_EQ(m_box.FindProperty("D:High color"), pColor->GetHighColorProperty());
    EXPECT_EQ(m_box.FindProperty("D:Low color"), pColor->GetLowColorProperty());
    // The lookup is case sensitive: a capital C in "Color" finds nothing.
    EXPECT_EQ(m_box.FindProperty("D:High Color"), nullptr);
    EXPECT_EQ(m_box.FindProperty("C:High color"), nullptr);

    // Back again: the companions' old names are free for them.
    ASSERT_TRUE(pColor->SetName("C"));
    EXPECT_EQ(Names(m_box), (std::vector<std::string>{"C:High color", "C:Low color", "C:Interpolation", "C"}));
}

TEST_F(ZelInterpColorPropertyTest, ARefusedRenameRenamesNothing)
{
    ZelInterpColorProperty* pColor = MakeColor();
    m_box.CreateProperty("Taken", ZEL_TYPE_REAL, true);
    // Blocks just one of the names that a rename to "E" needs. "E" and "E:High color" stay free,
    // so a rename carried out name by name without checking first would show up in the list.
    m_box.CreateProperty("E:Low color", ZEL_TYPE_COLOR, true);
    const std::vector<std::string> before = Names(m_box);

    EXPECT_FALSE(pColor->SetName("Taken"));
    EXPECT_EQ(Names(m_box), before);
    // The colour's own name is free but a companion's is not.
    EXPECT_FALSE(pColor->SetName("E"));
    EXPECT_EQ(Names(m_box), before);
    // Its own companion's name is taken too.
    EXPECT_FALSE(pColor->SetName("C:High color"));
    EXPECT_EQ(Names(m_box), before);
}

TEST_F(ZelInterpColorPropertyTest, DeletingTheColourDeletesItsCompanions)
{
    m_box.CreateProperty("Before", ZEL_TYPE_REAL, true);
    ZelInterpColorProperty* pColor = MakeColor();
    // Neighbours on both sides show that the deletion removes the colour's four entries and
    // nothing around them.
    m_box.CreateProperty("After", ZEL_TYPE_REAL, true);

    std::vector<ZelProperty*> companions;
    pColor->GetCompanionProperties(companions);
    EXPECT_EQ(companions.size(), 3u);

    m_box.DeleteProperty(pColor);
    EXPECT_EQ(Names(m_box), (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(m_app.CountConsole("<"), 0u);
}

TEST_F(ZelInterpColorPropertyTest, WithoutAContainerItIsAPlainColour)
{
    // A null container costs one logged assertion, but the object stays usable: it has no
    // companions and keeps its own default colour.
    ZelInterpColorProperty color("Loose", nullptr, false);
    EXPECT_EQ(m_app.CountConsole("<error>Assertion failed: pNode"), 1u);
    EXPECT_EQ(color.GetInterpolationProperty(), nullptr);
    EXPECT_EQ(color.GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(color.SetName("Free"));
    EXPECT_STREQ(color.GetName(), "Free");
    std::vector<ZelProperty*> companions;
    color.GetCompanionProperties(companions);
    EXPECT_TRUE(companions.empty());
}
