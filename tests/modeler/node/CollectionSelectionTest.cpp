/*
 * Tests how a list of collection ids with toggle properties reports which collections are ticked,
 * and how that list is rebuilt when the collections change. The entries point at properties held
 * by a container, so ticking a property is enough to change what the selection answers. Most cases
 * fill the entries by hand, while the last goes through RebuildCollectionToggles.
 */
#include "node/CollectionSelection.h"

#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelCollectionItem.h"
#include "ZelProperty.h"
#include "ZelUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
class CollectionSelectionTest : public testing::Test
{
protected:
    // Stores the bare property pointer, so the container that made the property must outlive the
    // entry's use.
    void Add(int32_t nId, ZelProperty* pToggle)
    {
        ZelCollectionToggle entry;
        entry.m_nId = nId;
        entry.m_pToggle = pToggle;
        m_selection.GetEntries().push_back(entry);
    }

    RecordingSysApp m_app;
    TestPropertyContainer m_box{"Generator"};
    CollectionSelection m_selection;
};
} // namespace

TEST_F(CollectionSelectionTest, AnEmptySelectionHasNothingEnabled)
{
    EXPECT_FALSE(m_selection.AnyEnabled());
    // The 7 already in the vector shows that the ids are added to it rather than replacing its
    // content.
    std::vector<int32_t> ids = {7};
    m_selection.GetEnabledIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{7});
}

TEST_F(CollectionSelectionTest, EnabledIdsAreAppendedInListOrder)
{
    Add(4, m_box.CreateProperty("Generation:Collections:Rocks", ZEL_TYPE_BOOLEAN, true));
    Add(9, m_box.CreateProperty("Generation:Collections:Ferns", ZEL_TYPE_BOOLEAN, true));
    Add(12, m_box.CreateProperty("Generation:Collections:Moss", ZEL_TYPE_BOOLEAN, true));
    EXPECT_FALSE(m_selection.AnyEnabled());

    m_selection.GetEntries()[1].m_pToggle->SetBool(true);
    m_selection.GetEntries()[2].m_pToggle->SetBool(true);
    EXPECT_TRUE(m_selection.AnyEnabled());
    // This 4 equals the id of Rocks, whose toggle is off. The result holds it once, as the value
    // that was there before, followed by 9 and 12 from the ticked entries.
    std::vector<int32_t> ids = {4};
    m_selection.GetEnabledIds(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 9, 12}));
}

TEST_F(CollectionSelectionTest, TogglesOfOtherTypesReadThroughTheirBooleanView)
{
    struct Case
    {
        uint32_t m_uiType;
        const char* m_pValue;
        bool m_bTicked;
    };
    // The real value 0.5 must count as ticked, so a view that first cut it down to the integer 0
    // would fail here.
    const Case cases[] = {
        {ZEL_TYPE_INTEGER, "2", true},
        {ZEL_TYPE_INTEGER, "0", false},
        {ZEL_TYPE_REAL, "0.5", true},
        {ZEL_TYPE_REAL, "0", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_uiType << " " << c.m_pValue);
        TestPropertyContainer box("Force");
        ZelProperty* pToggle = box.CreateProperty("Mesh:Collections:Any", c.m_uiType, true);
        if (c.m_uiType == ZEL_TYPE_INTEGER)
            pToggle->SetInt(std::atoi(c.m_pValue));
        else
            pToggle->SetFloat(std::atof(c.m_pValue));
        CollectionSelection selection;
        selection.GetEntries().push_back({30, pToggle, 0});
        EXPECT_EQ(selection.AnyEnabled(), c.m_bTicked);
        std::vector<int32_t> ids;
        selection.GetEnabledIds(ids);
        EXPECT_EQ(ids, c.m_bTicked ? std::vector<int32_t>{30} : std::vector<int32_t>{});
    }
}

TEST_F(CollectionSelectionTest, TicksSurviveARebuildAndNewCollectionsStartOff)
{
    const char* pPrefix = "Generation:Collections:";
    ASSERT_TRUE(RebuildCollectionToggles(&m_box, m_selection.GetEntries(), {{"Rocks", 4}, {"Ferns", 9}}, pPrefix));
    // Ticked through the container, not through the entry, so the rebuild has to carry over the
    // property's own state.
    m_box.FindProperty("Generation:Collections:Ferns")->SetBool(true);

    ASSERT_TRUE(RebuildCollectionToggles(&m_box, m_selection.GetEntries(),
                                         {{"Rocks", 4}, {"Ferns", 9}, {"Moss", 12}}, pPrefix));
    std::vector<int32_t> ids;
    m_selection.GetEnabledIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{9});
    EXPECT_FALSE(m_box.FindProperty("Generation:Collections:Moss")->GetBool());
    // Three properties, not 2 + 3: the second rebuild must leave no duplicates of Rocks and Ferns
    // behind.
    EXPECT_EQ(m_box.GetPropertyCount(), 3u);
}
