/*
 * Checks how a property container keeps its derived state current and how it owns, finds, orders
 * and destroys its properties. An edit only marks the container; the next value read runs the
 * recomputation once and clears the marks, while an action property calls DoAction instead of
 * marking. The Container class counts both kinds of call, so the tests compare counters before and
 * after. Tests of marking start with UpdateProperties to clear what construction left behind. The
 * last test covers reordering with a plain test container.
 */
#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A container whose recomputation reads its own properties (re-entrant
// reads) and whose "Reset" property is an action.
class Container : public ZelPropertyContainer
{
public:
    // The order of these calls is the order in which the unsorted listings and the list of changed
    // names are expected.
    Container()
    {
        m_pWidth = CreateProperty("Size:Width", ZEL_TYPE_REAL, true);
        m_pHeight = CreateProperty("Size:Height", ZEL_TYPE_REAL, true);
        m_pReset = CreateProperty("Size:Reset", ZEL_TYPE_BOOLEAN, false);
    }

    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{1, 1, 1, 1}}; }
    const char* GetTypeName() const override { return "Container"; }

    // Runs when a marked container is brought up to date. The changed bits are still set at this
    // point, so they can be collected here; they are cleared only after it returns.
    void UpdateFromProperties() override
    {
        ++m_nUpdates;
        // Emptied on each run, so the list describes the latest recomputation alone.
        m_vChangedDuringUpdate.clear();
        for (ZelProperty* pProperty : GetPropertyList())
        {
            if (pProperty->IsChanged())
                m_vChangedDuringUpdate.push_back(pProperty->GetName());
        }
        // Reads inside the recomputation must not start another one.
        m_dArea = m_pWidth->GetFloat() * m_pHeight->GetFloat();
        // Simulates an object that corrects its own input while recomputing; off by default so the
        // other tests see unaltered values.
        if (m_bEditDuringUpdate)
            m_pWidth->SetFloat(m_pWidth->GetFloat() + 1.0);
    }

    // Decides by identity and not by name or type, so another boolean property would be an
    // ordinary value.
    bool IsActionProperty(ZelProperty* pProperty) const override { return pProperty == m_pReset; }
    void DoAction(ZelProperty* pProperty) override
    {
        ++m_nActions;
        m_pLastAction = pProperty;
    }

    ZelProperty* m_pWidth;
    ZelProperty* m_pHeight;
    ZelProperty* m_pReset;
    int m_nUpdates = 0;
    int m_nActions = 0;
    ZelProperty* m_pLastAction = nullptr;
    double m_dArea = 0.0;
    bool m_bEditDuringUpdate = false;
    std::vector<std::string> m_vChangedDuringUpdate;
};

// A compound property that brought two companions into its container.
class CompoundProperty : public ZelProperty
{
public:
    // The companions enter the container here, but the compound property itself does not. The
    // caller still has to pass it to AddProperty.
    CompoundProperty(const char* pName, ZelPropertyContainer* pContainer)
        : ZelProperty(pName, pContainer, ZEL_TYPE_COLOR, true)
    {
        SetCompound(true);
        m_pLow = pContainer->CreateProperty((std::string(pName) + ":Low color").c_str(), ZEL_TYPE_COLOR, true);
        m_pHigh = pContainer->CreateProperty((std::string(pName) + ":High color").c_str(), ZEL_TYPE_COLOR, true);
    }
    // Replaces whatever the list held. The container needs this answer to remove the companions
    // along with the property.
    void GetCompanionProperties(std::vector<ZelProperty*>& companions) const override
    {
        companions = {m_pLow, m_pHigh};
    }
    // Plain pointers without ownership; both companions belong to the container.
    ZelProperty* m_pLow;
    ZelProperty* m_pHigh;
};

// Refuses every property.
class RefusingContainer : public Container
{
public:
    // Answers false without storing the property, so the caller keeps the duty of destroying it.
    bool AddProperty(ZelProperty* pProperty) override
    {
        (void)pProperty;
        return false;
    }
};

class ZelPropertyContainerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_container.SetName("Box"); }

    // Declared ahead of the container so that the host is there before the container is built and
    // is destroyed after it.
    RecordingSysApp m_app;
    Container m_container;
};

TEST_F(ZelPropertyContainerTest, ADirtyContainerUpdatesExactlyOnceAlsoOnReentrantReads)
{
    // Construction may leave the container marked, so it is brought up to date before the counter
    // is read.
    m_container.UpdateProperties();
    const int nBefore = m_container.m_nUpdates;
    m_container.m_pWidth->SetFloat(2.0);
    m_container.m_pHeight->SetFloat(3.0);
    EXPECT_EQ(m_container.m_nUpdates, nBefore); // nothing recomputed inside the edits
    EXPECT_TRUE(m_container.NeedsUpdate());

    // Any read brings the container up to date, once.
    EXPECT_DOUBLE_EQ(m_container.m_pHeight->GetFloat(), 3.0);
    // Two edits lead to one recomputation, and the reads of width and height inside it have not
    // started another.
    EXPECT_EQ(m_container.m_nUpdates, nBefore + 1);
    EXPECT_DOUBLE_EQ(m_container.m_dArea, 6.0);
    // "Size:Reset" is absent because it was not edited; the other two appear in list order.
    EXPECT_EQ(m_container.m_vChangedDuringUpdate, (std::vector<std::string>{"Size:Width", "Size:Height"}));

    // Further reads are free; every changed bit is clear.
    EXPECT_DOUBLE_EQ(m_container.m_pWidth->GetFloat(), 2.0);
    EXPECT_FALSE(m_container.m_pReset->GetBool());
    EXPECT_EQ(m_container.m_nUpdates, nBefore + 1);
    for (ZelProperty* pProperty : m_container.GetPropertyList())
        EXPECT_FALSE(pProperty->IsChanged()) << pProperty->GetName();
    EXPECT_FALSE(m_container.NeedsUpdate());
}

TEST_F(ZelPropertyContainerTest, EditsDuringTheRecomputationAreAbsorbed)
{
    m_container.UpdateProperties();
    // From here on each recomputation adds 1.0 to the width.
    m_container.m_bEditDuringUpdate = true;
    m_container.m_pWidth->SetFloat(1.0);
    const int nBefore = m_container.m_nUpdates;
    // The read triggers the update first, which raises 1.0 to 2.0, and returns the corrected
    // value.
    EXPECT_DOUBLE_EQ(m_container.m_pWidth->GetFloat(), 2.0);
    EXPECT_EQ(m_container.m_nUpdates, nBefore + 1);
    // The marks have to be cleared after the recomputation. If the inner edit left one behind,
    // every further read would recompute and add another 1.0.
    EXPECT_FALSE(m_container.NeedsUpdate());
    EXPECT_FALSE(m_container.m_pWidth->IsChanged());
}

TEST_F(ZelPropertyContainerTest, AnActionRunsOnceWithoutMarkingTheContainer)
{
    m_container.UpdateProperties();
    const int nUpdates = m_container.m_nUpdates;
    EXPECT_TRUE(m_container.m_pReset->IsAction());
    EXPECT_FALSE(m_container.m_pWidth->IsAction());

    // Changes the value from false to true, which for an action calls DoAction on the spot.
    m_container.m_pReset->SetBool(true);

    EXPECT_EQ(m_container.m_nActions, 1);
    EXPECT_EQ(m_container.m_pLastAction, m_container.m_pReset);
    EXPECT_FALSE(m_container.NeedsUpdate());
    // The property keeps its own changed bit, because no update follows that would clear it.
    EXPECT_TRUE(m_container.m_pReset->IsChanged());
    // This read would recompute if the action had marked the container.
    m_container.m_pWidth->GetFloat();
    EXPECT_EQ(m_container.m_nUpdates, nUpdates);

    m_container.m_pReset->SetBool(true); // same value: not pressed again
    EXPECT_EQ(m_container.m_nActions, 1);
}

TEST_F(ZelPropertyContainerTest, PropagateChangeKinds)
{
    struct Case
    {
        int nFlags;
        bool bMarked;
        bool bChanged;
        int nActions;
    };
    // Flag 1 marks the container and sets the changed bit of the property, and 2 marks the
    // container only. Flag 3 combines them and gives the same as 1. Flag 4 touches neither mark
    // and only runs an action.
    const Case cases[] = {{1, true, true, 0}, {2, true, false, 0}, {3, true, true, 0}, {4, false, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFlags);
        // Clears the marks of the previous case; otherwise the case with flag 4 would still see
        // them.
        m_container.UpdateProperties();
        ZelPropertyContainer::PropagateChange(&m_container, c.nFlags, m_container.m_pWidth);
        EXPECT_EQ(m_container.NeedsUpdate(), c.bMarked);
        EXPECT_EQ(m_container.m_pWidth->IsChanged(), c.bChanged);
        EXPECT_EQ(m_container.m_nActions, c.nActions); // Width is no action
    }
    // The same flag that did nothing for the width runs the action here, because the container
    // recognises this property as one.
    ZelPropertyContainer::PropagateChange(&m_container, 4, m_container.m_pReset);
    EXPECT_EQ(m_container.m_nActions, 1);
    ZelPropertyContainer::PropagateChange(nullptr, 3, nullptr); // nothing to do, no crash
}

TEST_F(ZelPropertyContainerTest, FindPropertyMatchesExactly)
{
    EXPECT_EQ(m_container.FindProperty("Size:Width"), m_container.m_pWidth);
    // Covers a prefix, other letter case, a trailing space, the empty name and a bare group name;
    // none is accepted as near enough.
    for (const char* pName : {"Size:Wid", "size:width", "Size:Width ", "", "Size"})
        EXPECT_EQ(m_container.FindProperty(pName), nullptr) << pName;
    EXPECT_EQ(m_container.FindProperty(nullptr), nullptr);
    // Creation does not check names: the first one is found.
    ZelProperty* pTwin = m_container.CreateProperty("Size:Width", ZEL_TYPE_INTEGER, true);
    EXPECT_NE(pTwin, nullptr);
    EXPECT_EQ(m_container.FindProperty("Size:Width"), m_container.m_pWidth);
    // The name is taken by the other property, not by the twin itself. A property's own current
    // name, as in the next check, does not count against it.
    EXPECT_FALSE(m_container.IsPropertyNameFree(pTwin, "Size:Width"));
    EXPECT_TRUE(m_container.IsPropertyNameFree(m_container.m_pHeight, "Size:Height"));
}

TEST_F(ZelPropertyContainerTest, GetPropertiesInCreationOrSortedOrder)
{
    Container container;
    container.CreateProperty("Z", ZEL_TYPE_INTEGER, true);
    container.CreateProperty("A:c", ZEL_TYPE_INTEGER, true);
    container.CreateProperty("A:b", ZEL_TYPE_INTEGER, true);
    container.CreateProperty("a:a", ZEL_TYPE_INTEGER, true);

    // The list starts with a null entry to prove that GetProperties replaces the content. If it
    // only appended, the loop below would call GetName on null.
    std::vector<ZelProperty*> properties = {nullptr};
    container.GetProperties(properties, false);
    std::vector<std::string> names;
    for (ZelProperty* pProperty : properties)
        names.push_back(pProperty->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Size:Width", "Size:Height", "Size:Reset", "Z", "A:c", "A:b", "a:a"}));

    // The same vector is passed again, so the old seven entries have to be dropped before the
    // sorted ones go in.
    container.GetProperties(properties, true);
    names.clear();
    for (ZelProperty* pProperty : properties)
        names.push_back(pProperty->GetName());
    // Byte order: upper-case before lower-case.
    EXPECT_EQ(names, (std::vector<std::string>{"A:b", "A:c", "Size:Height", "Size:Reset", "Size:Width", "Z", "a:a"}));
}

TEST_F(ZelPropertyContainerTest, DeletePropertyRemovesAndDestroys)
{
    ZelProperty* pExtra = m_container.CreateProperty("Extra", ZEL_TYPE_STRING, true);
    pExtra->SetString("bytes that must be freed");
    const size_t nCount = m_container.GetPropertyCount();
    m_container.DeleteProperty(pExtra);
    EXPECT_EQ(m_container.GetPropertyCount(), nCount - 1);
    EXPECT_EQ(m_container.FindProperty("Extra"), nullptr);

    m_container.DeleteProperty(nullptr);
    const std::vector<std::string> lines = m_app.ConsoleLines();
    // One line in total also means that deleting "Extra" earlier was silent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<warning> ZelPropertyContainer - NULL passed to DeleteProperty\n");
}

TEST_F(ZelPropertyContainerTest, APropertyOfAnotherContainerIsNotDestroyed)
{
    Container other;
    other.SetName("Other");
    ZelProperty* pForeign = other.m_pWidth;
    // The container has to recognise that the property is not its own and leave it untouched,
    // apart from reporting it.
    m_container.DeleteProperty(pForeign);
    EXPECT_EQ(other.FindProperty("Size:Width"), pForeign); // still alive and listed
    EXPECT_FALSE(pForeign->IsDeleted());
    EXPECT_EQ(m_app.CountConsole("belongs to another container"), 1u);
}

TEST_F(ZelPropertyContainerTest, DeletingACompoundPropertyRemovesItsCompanions)
{
    // The constructor has already added two companions, so the count taken below includes three
    // properties of this group.
    auto* pCompound = new CompoundProperty("Tint", &m_container);
    ASSERT_TRUE(m_container.AddProperty(pCompound));
    ASSERT_NE(m_container.FindProperty("Tint:Low color"), nullptr);
    const size_t nCount = m_container.GetPropertyCount();

    m_container.DeleteProperty(pCompound);

    // One call removes the compound property and both companions.
    EXPECT_EQ(m_container.GetPropertyCount(), nCount - 3);
    EXPECT_EQ(m_container.FindProperty("Tint"), nullptr);
    EXPECT_EQ(m_container.FindProperty("Tint:Low color"), nullptr);
    EXPECT_EQ(m_container.FindProperty("Tint:High color"), nullptr);
}

TEST_F(ZelPropertyContainerTest, ARefusedPropertyIsDestroyedAndNullReturned)
{
    RefusingContainer refusing; // refuses from its own constructor on
    // While the Container constructor runs, the refusing override is not yet in effect, so the
    // three built-in properties get in. The count is therefore taken here and not assumed to be
    // zero.
    const size_t nCount = refusing.GetPropertyCount();
    EXPECT_EQ(refusing.CreateProperty("Any", ZEL_TYPE_STRING, true), nullptr);
    EXPECT_EQ(refusing.GetPropertyCount(), nCount);
    EXPECT_EQ(refusing.FindProperty("Any"), nullptr);
    // No leak report from ASan means the refused properties were freed.
}

TEST_F(ZelPropertyContainerTest, NullPropertyIsRefusedWithAReport)
{
    EXPECT_FALSE(m_container.AddProperty(nullptr));
    EXPECT_EQ(m_app.CountConsole("pProperty"), 1u);
}

// Delete only sets flags. The property objects remain listed and readable until they are
// destroyed.
TEST_F(ZelPropertyContainerTest, DeleteMarksPropertiesDeletedButKeepsThem)
{
    m_container.Delete();
    EXPECT_TRUE(m_container.IsDeleted());
    EXPECT_EQ(m_container.GetPropertyCount(), 3u);
    for (ZelProperty* pProperty : m_container.GetPropertyList())
        EXPECT_TRUE(pProperty->IsDeleted());
}

TEST_F(ZelPropertyContainerTest, HelpFilterEnabledAndDefaultColour)
{
    ZelProperty* pThis = m_container.CreateProperty("Reserved:This", ZEL_TYPE_CONTAINER_OBJECT, false);
    // The help text goes with this particular reserved property; an ordinary one gets an empty
    // text.
    EXPECT_EQ(m_container.GetPropertyHelp(pThis), "Object pointer to this object");
    EXPECT_EQ(m_container.GetPropertyHelp(m_container.m_pWidth), "");
    EXPECT_EQ(m_container.GetFileFilter(m_container.m_pWidth), "");
    EXPECT_TRUE(m_container.IsPropertyEnabled(m_container.m_pWidth));
    EXPECT_EQ(m_container.GetDefaultColor(), 0xFF000000u);
}

TEST_F(ZelPropertyContainerTest, DestructionSilencesPropertyNotices)
{
    // A property that edits itself while being destroyed must not reach the
    // container that is going away.
    class SelfEditing : public ZelProperty
    {
    public:
        using ZelProperty::ZelProperty;
        ~SelfEditing() override
        {
            // On a live container this edit would send a change notice to it.
            SetInt(99);
            *m_pRenamed = SetName("Size:Width"); // no uniqueness check any more
            *m_pSawNoContainer = (GetContainer() == nullptr);
        }
        // The property no longer exists when the results are checked, so its destructor writes
        // them through pointers to locals of the test.
        bool* m_pRenamed = nullptr;
        bool* m_pSawNoContainer = nullptr;
    };
    bool bRenamed = false, bSawNoContainer = false;
    // Created with new so that the test decides when destruction happens and can look at the
    // results afterwards.
    auto* pContainer = new Container();
    auto* pProperty = new SelfEditing("Self", pContainer, ZEL_TYPE_INTEGER, true);
    pProperty->m_pRenamed = &bRenamed;
    pProperty->m_pSawNoContainer = &bSawNoContainer;
    pContainer->AddProperty(pProperty);
    delete pContainer; // ASan catches any access to freed container state
    // The container already has a "Size:Width", so the rename succeeds only because the container
    // is no longer asked.
    EXPECT_TRUE(bRenamed);
    EXPECT_TRUE(bSawNoContainer);
}
} // namespace

TEST(ZelPropertyContainerMove, PropertiesMoveAfterTheAnchorInTheirOrder)
{
    RecordingSysApp app;
    TestPropertyContainer box("Box");
    // Keeps the creation order, so made[0] stays "A" wherever the property moves in the box.
    std::vector<ZelProperty*> made;
    for (const char* pName : {"A", "B", "C", "D", "E"})
        made.push_back(box.CreateProperty(pName, ZEL_TYPE_INTEGER, true));
    // Reads the box again on each call, so it shows the order after the latest move.
    const auto names = [&box] {
        std::string strNames;
        for (const ZelProperty* pProperty : box.GetPropertyList())
            strNames += pProperty->GetName();
        return strNames;
    };

    // The moved properties follow the order of the argument and not their order in the box: E and
    // C go behind A, which turns ABCDE into AECBD.
    EXPECT_TRUE(box.MovePropertiesAfter(made[0], {made[4], made[2]}));
    EXPECT_EQ("AECBD", names());
    // Moving towards the end works as well: A leaves the front and lands behind D.
    EXPECT_TRUE(box.MovePropertiesAfter(made[3], {made[0]}));
    EXPECT_EQ("ECBDA", names());

    // Nothing moves for an anchor among the moved, or a property of another box.
    EXPECT_FALSE(box.MovePropertiesAfter(made[1], {made[1]}));
    TestPropertyContainer other("Other");
    ZelProperty* pForeign = other.CreateProperty("X", ZEL_TYPE_INTEGER, true);
    // One foreign property refuses the whole call, so "A" stays where it is even though it could
    // have moved. A foreign anchor is refused in the same way.
    EXPECT_FALSE(box.MovePropertiesAfter(made[1], {made[0], pForeign}));
    EXPECT_FALSE(box.MovePropertiesAfter(pForeign, {made[0]}));
    EXPECT_EQ("ECBDA", names());
}
