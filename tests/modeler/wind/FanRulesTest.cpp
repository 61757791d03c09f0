// Which wind properties the property bar offers and lets the user edit,
// and the filter tabs.

#include "FanTestFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Puts two separate questions to a wind property: does the property bar offer it (Offered, which
// asks the fan's IsPropertyEnabled), and can it be edited (Editable, which reads the flag on the
// property itself). The tests change switches by path, let the fan react through UpdateProperties
// and compare the answers with expected ones. SetUp picks the custom style, and m_bShaders carries
// the wanted shader state into the next Offered call.
class FanRules : public FanTest
{
protected:
    // Everything switched on under the custom style.
    void SetUp() override { SetStyle(CFan::kStyleCustom); }
    // Asks the rule once the object has reacted to the edits, with the
    // model drawing with shaders or not (a changed wind option would mark
    // its shaders for reloading).
    bool Offered(const std::string& strPath)
    {
        // The shader mark is written between the update and the question. Written before the
        // update, a changed wind option could overrule m_bShaders, and the rule would answer for
        // the wrong state.
        Fan().UpdateProperties();
        m_model.GetBatches().SetShadersDirty(!m_bShaders);
        return Fan().IsPropertyEnabled(Prop(strPath));
    }
    // Reads the flag as the last update left it. After an edit, call Offered or UpdateProperties
    // first, or the answer still belongs to the old switches.
    bool Editable(const std::string& strPath) { return Prop(strPath)->IsEnabled(); }
    // The custom style keeps what a row switched off: every switch on again.
    void SwitchEverythingOn()
    {
        // Covers the leaf, branch, frond and global switches that the rows of the dependency test
        // turn off. A new row that turns off another switch needs it added here or in that test's
        // loop, or the rows after it start from the wrong state.
        for (const char* pPath : {"Global Motion:Enabled", "Leaf Motion:Enabled", "Leaf Motion:Tumble 1:Enabled",
                                  "Leaf Motion:Tumble 1:Twitch:Enabled", "Leaf Motion:Occlusion 1:Enabled"})
            Prop(pPath)->SetBool(true);
        // Styles are integers with 0 as off, so they need SetInt and a loop of their own; 1 is
        // enough to bring the dependent properties back.
        for (const char* pPath : {"Branch Motion:Level 1:Style", "Leaf Motion:Ripple 1:Style",
                                  "Frond Motion:Ripple:Style"})
            Prop(pPath)->SetInt(1);
    }

    // Takes effect at the next Offered call, not when it is set. GoogleTest builds a new fixture
    // for each test, so it starts as true again.
    bool m_bShaders = true;
};
} // namespace

TEST_F(FanRules, SixFilterTabsWithoutRolling)
{
    // The list starts with one stale entry. If GetPropertyGroups appended instead of replacing,
    // the count below would be seven.
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups = {{"stale", "x", ""}};
    static_cast<const CVerdaxionBaseObject&>(Fan()).GetPropertyGroups(groups);
    // Has to stop the test on a mismatch, since the loop uses the index of the group to read a
    // table of six rows.
    ASSERT_EQ(groups.size(), 6u);
    // Labels, filters and their order are compared exactly, so the missing colon in "Branch
    // Motion" and the trailing one in "Settings:Scalars:" are part of the expectation.
    const char* const expected[][2] = {{"Settings", "Settings:"},
                                       {"Global", "Global Motion:|Settings:Scalars"},
                                       {"Branches", "Branch Motion|Settings:Scalars:"},
                                       {"Leaves", "Leaf Motion:|Settings:Scalars"},
                                       {"Fronds", "Frond Motion:|Settings:Scalars"},
                                       {"Gusts", "Gusting:"}};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ(groups[i].strLabel, expected[i][0]);
        EXPECT_EQ(groups[i].strFilter, expected[i][1]);
        EXPECT_TRUE(groups[i].strIcon.empty());
    }
}

TEST_F(FanRules, RollingPropertiesAreNeverOfferedNorEditable)
{
    // The shaders are ready and the custom style is active here, so neither of them accounts for
    // the refusal.
    for (const char* pPath : {"Rolling:Enabled", "Rolling:Noise:Density", "Rolling:Noise:Render height"})
    {
        EXPECT_FALSE(Offered(pPath)) << pPath;
        EXPECT_FALSE(Editable(pPath)) << pPath;
    }
    // Asking about another property leaves them read-only too.
    Prop("Rolling:Noise:Twist")->SetEnabled(true);
    // Must stay between setting the flag by hand and reading it. The update and the question
    // inside Offered clear the flag on Twist, although the question is about another property.
    EXPECT_TRUE(Offered("Settings:Strength"));
    EXPECT_FALSE(Editable("Rolling:Noise:Twist"));
}

TEST_F(FanRules, WithoutTheShaderPreviewPropertiesShowButCannotBeEdited)
{
    // First the normal case: level 2 is on and the shaders are ready, so the property is both
    // offered and editable. The later answers are changes from this one.
    EXPECT_TRUE(Offered("Branch Motion:Level 2:Distance"));
    EXPECT_TRUE(Editable("Branch Motion:Level 2:Distance"));
    Prop("Branch Motion:Level 2:Style")->SetInt(0);
    EXPECT_FALSE(Offered("Branch Motion:Level 2:Distance")) << "its level is disabled";

    // The level 2 style stays at 0 from here on. The same property that was just hidden is now
    // offered because of the shaders alone, and loses its editable flag instead.
    m_bShaders = false;
    EXPECT_TRUE(Offered("Branch Motion:Level 2:Distance")) << "the dependency rules wait for the shaders";
    EXPECT_FALSE(Editable("Branch Motion:Level 2:Distance"));
    EXPECT_TRUE(Offered("Settings:Enabled")) << "not saved, but the wind switch";
    EXPECT_FALSE(Offered("Transform:Rotation:Reset rotation")) << "not saved";
}

TEST_F(FanRules, DependentPropertiesFollowTheirSwitches)
{
    using Setter = std::function<void(CFan&)>;
    // A row holds a name for the failure message, the edit to make, the path to ask about and the
    // answer expected after the edit. Rows that expect true guard against hiding too much: a
    // switch that hid itself could not be turned on again.
    const struct
    {
        const char* pName;
        Setter fnSet;
        const char* pPath;
        bool bOffered;
    } rows[] = {
        {"global off", [](CFan& f) { f.FindProperty("Global Motion:Enabled")->SetBool(false); },
         "Global Motion:Height exponent", false},
        {"global off, the switch itself", [](CFan& f) { f.FindProperty("Global Motion:Enabled")->SetBool(false); },
         "Global Motion:Enabled", true},
        {"level 1 disabled", [](CFan& f) { f.FindProperty("Branch Motion:Level 1:Style")->SetInt(0); },
         "Branch Motion:Level 1:Sway freq", false},
        {"level 1 disabled, its style", [](CFan& f) { f.FindProperty("Branch Motion:Level 1:Style")->SetInt(0); },
         "Branch Motion:Level 1:Style", true},
        {"leaves off", [](CFan& f) { f.FindProperty("Leaf Motion:Enabled")->SetBool(false); }, "Leaf Motion:Group",
         false},
        {"leaves off, a group", [](CFan& f) { f.FindProperty("Leaf Motion:Enabled")->SetBool(false); },
         "Leaf Motion:Ripple 1:Style", false},
        {"group 1 shown", [](CFan& f) { f.FindProperty("Leaf Motion:Group")->SetInt(0); },
         "Leaf Motion:Ripple 2:Style", false},
        {"group 2 shown", [](CFan& f) { f.FindProperty("Leaf Motion:Group")->SetInt(1); },
         "Leaf Motion:Ripple 2:Style", true},
        {"both shown", [](CFan& f) { f.FindProperty("Leaf Motion:Group")->SetInt(2); }, "Leaf Motion:Ripple 2:Style",
         true},
        {"no ripple", [](CFan& f) { f.FindProperty("Leaf Motion:Ripple 1:Style")->SetInt(0); },
         "Leaf Motion:Ripple 1:Frequency", false},
        {"no tumble", [](CFan& f) { f.FindProperty("Leaf Motion:Tumble 1:Enabled")->SetBool(false); },
         "Leaf Motion:Tumble 1:Twitch:Enabled", false},
        {"no twitch", [](CFan& f) { f.FindProperty("Leaf Motion:Tumble 1:Twitch:Enabled")->SetBool(false); },
         "Leaf Motion:Tumble 1:Twitch:Throw", false},
        {"no twitch, tumble still on", [](CFan& f) { f.FindProperty("Leaf Motion:Tumble 1:Twitch:Enabled")->SetBool(false); },
         "Leaf Motion:Tumble 1:Flip", true},
        {"no occlusion", [](CFan& f) { f.FindProperty("Leaf Motion:Occlusion 1:Enabled")->SetBool(false); },
         "Leaf Motion:Occlusion 1:Leeward dampening", false},
        {"neither ripple nor tumble",
         [](CFan& f) {
             // Both motions have to go before the occlusion of group 1 disappears. The next row
             // turns off the ripple alone, and the tumble keeps the occlusion offered.
             f.FindProperty("Leaf Motion:Ripple 1:Style")->SetInt(0);
             f.FindProperty("Leaf Motion:Tumble 1:Enabled")->SetBool(false);
         },
         "Leaf Motion:Occlusion 1:Enabled", false},
        {"only tumble",
         [](CFan& f) { f.FindProperty("Leaf Motion:Ripple 1:Style")->SetInt(0); },
         "Leaf Motion:Occlusion 1:Leeward dampening", true},
        {"no frond ripple", [](CFan& f) { f.FindProperty("Frond Motion:Ripple:Style")->SetInt(0); },
         "Frond Motion:Ripple:Tile", false},
        {"frond lighting not adjusted",
         [](CFan& f) { f.FindProperty("Frond Motion:Ripple:Adjust lighting")->SetBool(false); },
         "Frond Motion:Ripple:Lighting scalar", false},
        {"no gusts", [](CFan& f) { f.FindProperty("Gusting:Enabled")->SetBool(false); }, "Gusting:Duration", false},
    };
    for (const auto& row : rows)
    {
        SwitchEverythingOn();
        // Value 2 shows both leaf groups. Without it the row after "group 1 shown" would start
        // with group 2 hidden and fail its check before the edit.
        Prop("Leaf Motion:Group")->SetInt(2);
        // These two are not covered by SwitchEverythingOn, so a row that turned them off would
        // leak into the rows after it.
        Prop("Frond Motion:Ripple:Adjust lighting")->SetBool(true);
        Prop("Gusting:Enabled")->SetBool(true);
        // Proves that a later false comes from the row's edit and not from the starting state. For
        // "no twitch", Throw is offered here, the edit clears the twitch switch, and the second
        // question gets false.
        ASSERT_TRUE(Offered(row.pPath)) << row.pName << ": offered before";
        row.fnSet(Fan());
        EXPECT_EQ(Offered(row.pPath), row.bOffered) << row.pName;
    }
}

TEST_F(FanRules, EditableFlagsFollowTheChangedSwitches)
{
    // Distance needs a style other than 0, turbulence needs style 2, and sway needs both a style
    // and an oscillation other than 0. Rows two and three differ in the oscillation alone, 0
    // against 1, and that turns sway from false to true.
    const struct
    {
        int nStyle;
        int nOscillation;
        bool bDistance, bTurbulence, bSway;
    } levels[] = {{0, 1, false, false, false}, {1, 0, true, false, false}, {1, 1, true, false, true},
                  {2, 1, true, true, true}};
    for (const auto& level : levels)
    {
        Prop("Branch Motion:Level 2:Style")->SetInt(level.nStyle);
        Prop("Branch Motion:Level 2:Oscillation style")->SetInt(level.nOscillation);
        // Needed because Editable does not update by itself; without it the loop would read the
        // flags of the row before.
        Fan().UpdateProperties();
        EXPECT_EQ(Editable("Branch Motion:Level 2:Distance"), level.bDistance) << level.nStyle;
        // Whip shares the expectation of Distance, and further down Direction adherence shares
        // that of Turbulence, so one column stands for two properties.
        EXPECT_EQ(Editable("Branch Motion:Level 2:Whip"), level.bDistance) << level.nStyle;
        EXPECT_EQ(Editable("Branch Motion:Level 2:Turbulence"), level.bTurbulence) << level.nStyle;
        EXPECT_EQ(Editable("Branch Motion:Level 2:Direction adherence"), level.bTurbulence) << level.nStyle;
        EXPECT_EQ(Editable("Branch Motion:Level 2:Sway bias"), level.bSway) << level.nStyle;
    }

    // Turning off the inner switch must lock what lies below the twitch and leave the tumble's own
    // values, such as Flip, editable.
    Prop("Leaf Motion:Tumble 2:Twitch:Enabled")->SetBool(false);
    Fan().UpdateProperties();
    EXPECT_TRUE(Editable("Leaf Motion:Tumble 2:Flip"));
    EXPECT_FALSE(Editable("Leaf Motion:Tumble 2:Twitch:Sharpness"));
    // The same split for the fronds: the lighting scalar depends on this switch, while Tile
    // depends on the ripple, which is still on.
    Prop("Frond Motion:Ripple:Adjust lighting")->SetBool(false);
    Fan().UpdateProperties();
    EXPECT_TRUE(Editable("Frond Motion:Ripple:Tile"));
    EXPECT_FALSE(Editable("Frond Motion:Ripple:Lighting scalar"));
    Prop("Gusting:Enabled")->SetBool(false);
    Fan().UpdateProperties();
    for (const char* pPath : {"Gusting:Frequency", "Gusting:Strength", "Gusting:Duration",
                              "Gusting:Response Scalars:Rise", "Gusting:Response Scalars:Fall"})
        EXPECT_FALSE(Editable(pPath)) << pPath;
}
