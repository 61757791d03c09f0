/*
 * Checks how the properties of the selected objects become a tree of toolbox rows. Each test sets
 * up objects with colon-separated paths, runs the grouping over them and compares a text dump of
 * the tree, in which a row is followed by the names of the objects it is bound to and children are
 * indented under their group. The last test goes through the container widget instead, which
 * decides for itself when to build the tree again.
 */
#include "BarTestObject.h"
#include "CPropertyContainerWidget.h"
#include "CPropertyGrouping.h"
#include "CScrollableToolbox.h"
#include "PropertyTreeDescription.h"
#include "ToolboxFixture.h"

namespace
{

// Two spine generators and a leaf generator sharing some paths.
class PropertyGroupingTest : public ToolboxTest
{
protected:
    void SetUp() override
    {
        ToolboxTest::SetUp();
        for (BarTestObject* pSpine : {&m_spine1, &m_spine2})
        {
            // One property can carry several paths: this real number fills both a Length row and a
            // Seed row.
            pSpine->Add(ZEL_TYPE_REAL, {"Spine:Length", "Growth:Seed"});
            pSpine->Add(ZEL_TYPE_BOOLEAN, {"Wind:Enabled"});
            pSpine->Add(ZEL_TYPE_COLOR, {"Spine:Tint"});
            pSpine->Add(ZEL_TYPE_FILENAME, {"Wind:Gust:Map"});
            pSpine->Add(ZEL_TYPE_STRING, {"Name"});
        }
        m_leaf.Add(ZEL_TYPE_STRING, {"Name"});
        m_leaf.Add(ZEL_TYPE_BOOLEAN, {"Wind:Enabled"});
        m_leaf.Add(ZEL_TYPE_FILENAME, {"Wind:Gust:Map"});
        m_leaf.Add(ZEL_TYPE_REAL, {"Leaf:Size", "Growth:Seed"});
    }
    std::string Group(const std::vector<ZelPropertyContainer*>& objects, const QString& strFilter = QString(),
                      CPropertyGrouping::EVariant eVariant = CPropertyGrouping::EVariant::Bar)
    {
        // Clearing first lets a test call this several times, each time describing just the new
        // tree.
        m_toolbox.Clear();
        CPropertyGrouping grouping(&m_toolbox, eVariant);
        grouping.Run(objects, strFilter);
        return DescribeTree(m_toolbox.GetItems());
    }

    BarTestObject m_spine1{"Spine 1", "SpineGenerator"};
    BarTestObject m_spine2{"Spine 2", "SpineGenerator"};
    BarTestObject m_leaf{"Leaf", "LeafGenerator"};
};

TEST_F(PropertyGroupingTest, OnlySharedPathsShowBoundToEveryObjectInSelectionOrder)
{
    // Rows follow the first object's order; a path without ':' is a
    // top-level row beside the groups.
    EXPECT_EQ(Group({&m_spine2, &m_leaf, &m_spine1}), "Growth CStiProperty\n"
                                                     "  Seed CStiNumber Spine 2 Leaf Spine 1\n"
                                                     "Wind CStiProperty\n"
                                                     "  Enabled CStiCheckbox Spine 2 Leaf Spine 1\n"
                                                     "  Gust CStiProperty\n"
                                                     "    Map CStiString Spine 2 Leaf Spine 1\n"
                                                     "Name CStiString Spine 2 Leaf Spine 1\n");
    // With a single object each of its paths counts as shared, so Spine appears here, while it was
    // missing above because the leaf has no such paths.
    EXPECT_EQ(Group({&m_spine1}), "Spine CStiProperty\n"
                                  "  Length CStiNumber Spine 1\n"
                                  "  Tint CStiColor Spine 1\n"
                                  "Growth CStiProperty\n"
                                  "  Seed CStiNumber Spine 1\n"
                                  "Wind CStiProperty\n"
                                  "  Enabled CStiCheckbox Spine 1\n"
                                  "  Gust CStiProperty\n"
                                  "    Map CStiString Spine 1\n"
                                  "Name CStiString Spine 1\n");
}

TEST_F(PropertyGroupingTest, OneObjectHidingAPathRemovesItsRowAndEmptyGroupsVanish)
{
    // Hiding Map empties Gust, and with Enabled hidden too nothing is left in Wind, so both groups
    // go. The first object still shows these paths, but one object hiding them is enough.
    m_leaf.m_hidden = {"Wind:Enabled", "Wind:Gust:Map"};
    EXPECT_EQ(Group({&m_spine1, &m_leaf}), "Growth CStiProperty\n"
                                           "  Seed CStiNumber Spine 1 Leaf\n"
                                           "Name CStiString Spine 1 Leaf\n");
}

TEST_F(PropertyGroupingTest, ReservedPathsNeverShow)
{
    // Reserved is tried as the first and as a middle part of a path. Spine:Unreserved has to stay,
    // so the test is on a whole part and not on a piece of text. The search below is
    // case-sensitive, so "Unreserved" does not count as a find of "Reserved".
    m_spine1.Add(ZEL_TYPE_INTEGER, {"Reserved:This", "Spine:Reserved:Pointer", "Spine:Unreserved"});
    const std::string strTree = Group({&m_spine1});
    EXPECT_EQ(strTree.find("Reserved"), std::string::npos) << strTree;
    EXPECT_NE(strTree.find("Unreserved"), std::string::npos) << strTree;
}

TEST_F(PropertyGroupingTest, FilterListsMatchingRowsAndTheirGroupsCaseSensitively)
{
    // The filter is a regular expression that may match anywhere in the full path: "Gust:M" finds
    // Wind:Gust:Map across a separator. The groups above a matching row come along even though
    // they do not match themselves.
    const struct
    {
        const char* pFilter;
        const char* pTree;
    } aCases[] = {
        {"Wind:|Growth:", "Growth CStiProperty\n"
                          "  Seed CStiNumber Spine 1\n"
                          "Wind CStiProperty\n"
                          "  Enabled CStiCheckbox Spine 1\n"
                          "  Gust CStiProperty\n"
                          "    Map CStiString Spine 1\n"},
        {"wind:|growth:", ""},
        {"Gust:M", "Wind CStiProperty\n"
                   "  Gust CStiProperty\n"
                   "    Map CStiString Spine 1\n"},
        // Not a valid expression: nothing, rather than everything.
        {"Wind:(", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Group({&m_spine1}, c.pFilter), c.pTree) << c.pFilter;
}

TEST_F(PropertyGroupingTest, AFilenameIsAPlainRowInTheContainerVariantKeyedByName)
{
    // Only the label changes; the property's name stays Spine:Tint. The container variant builds
    // its groups from the name and so still shows Tint under Spine, while the bar variant follows
    // the label and puts it under Look.
    m_spine1.FindProperty("Spine:Tint")->SetLabel("Look:Tint");
    const std::string strTree = Group({&m_spine1}, QString(), CPropertyGrouping::EVariant::Container);
    EXPECT_NE(strTree.find("    Map CStiProperty Spine 1\n"), std::string::npos) << strTree;
    EXPECT_NE(strTree.find("  Tint CStiColor Spine 1\n"), std::string::npos) << strTree;
    EXPECT_EQ(strTree.find("Look"), std::string::npos) << strTree;
    EXPECT_NE(Group({&m_spine1}).find("Look CStiProperty\n  Tint CStiColor"), std::string::npos);
}

// A property labelled like a group binds to the group item its children made.
TEST_F(PropertyGroupingTest, APropertyNamedLikeAGroupIsThatGroupsItem)
{
    BarTestObject object("Object", "Kind");
    // The child comes first, so the Shape group already exists when the property of the same name
    // is added. The result must be one Shape row bound to the object, not a group and a second row
    // beside it.
    object.Add(ZEL_TYPE_REAL, {"Shape:Size"});
    object.Add(ZEL_TYPE_BOOLEAN, {"Shape"});
    EXPECT_EQ(Group({&object}), "Shape CStiProperty Object\n"
                                "  Size CStiNumber Object\n");
}

TEST_F(PropertyGroupingTest, ContainerWidgetRebuildsASameListOnlyWhenForced)
{
    CPropertyContainerWidget widget;
    widget.resize(300, 300);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_FALSE(widget.GetToolbox()->IsGroupStacking());
    widget.SetObjects({&m_spine1}, false);
    // The four top-level items are Spine, Growth, Wind and Name.
    EXPECT_EQ(widget.GetToolbox()->GetItems().size(), 4u);

    m_spine1.Add(ZEL_TYPE_REAL, {"Added"});
    // The list holds the same object as before, so without force the tree stays as it was and the
    // added property does not show yet.
    widget.SetObjects({&m_spine1}, false);
    EXPECT_EQ(widget.GetToolbox()->GetItems().size(), 4u);
    widget.SetObjects({&m_spine1}, true);
    EXPECT_EQ(widget.GetToolbox()->GetItems().size(), 5u);
    // Rebuilding twice makes the same tree, not a doubled one.
    widget.Rebuild();
    EXPECT_EQ(widget.GetToolbox()->GetItems().size(), 5u);
    // An empty list differs from the current one, so it takes effect without force and removes the
    // rows.
    widget.SetObjects({}, false);
    EXPECT_TRUE(widget.GetToolbox()->GetItems().empty());
    EXPECT_TRUE(widget.GetObjects().empty());
}

} // namespace
