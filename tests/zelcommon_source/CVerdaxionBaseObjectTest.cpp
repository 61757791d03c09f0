/*
 * Checks the interface through which an object tells the property bar which properties and groups
 * to list. Two test objects inherit both a property container and the interface: one overrides its
 * answers, the other keeps the defaults. The tests put their questions through base references and
 * pointers, so virtual dispatch and the cast from container to interface are exercised along with
 * the answers.
 */
#include "CVerdaxionBaseObject.h"
#include "RecordingSysApp.h"
#include "TestPropertyContainer.h"
#include "ZelProperty.h"

#include <gtest/gtest.h>

namespace
{

// An object the property bar edits: its container rule decides what the bar lists.
class EditableObject : public TestPropertyContainer, public CVerdaxionBaseObject
{
public:
    // One override answers both bases: the bar's question and the container's.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override { return pProperty != m_pHidden; }
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override
    {
        groups.push_back({"Wind", "Global Motion:|Settings:Scalars", "wind.png"});
    }

    // Null hides nothing, since no created property compares equal to it. This class only compares
    // the pointer and never deletes it.
    ZelProperty* m_pHidden = nullptr;
};

// An object that keeps every default of the interface.
class PlainObject : public TestPropertyContainer, public CVerdaxionBaseObject
{
};

TEST(CVerdaxionBaseObject, DefaultsShowEverythingWithoutButtonsOrTabs)
{
    RecordingSysApp app;
    PlainObject object;
    ZelProperty* pProperty = object.CreateProperty("Wind:Strength", ZEL_TYPE_REAL, true);
    const CVerdaxionBaseObject& base = object;
    EXPECT_TRUE(base.IsPropertyEnabled(pProperty));
    EXPECT_FALSE(base.HasRandomizeButton(pProperty));
    EXPECT_FALSE(base.ReservedQuery(pProperty));
    // The list starts with one entry because an empty one could not tell a default that clears it
    // from one that leaves it alone.
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups = {{"Kept", "x", "y"}};
    base.GetPropertyGroups(groups);
    ASSERT_EQ(groups.size(), 1u) << "the list is left as it was";
    EXPECT_EQ(groups[0].strLabel, "Kept");
}

TEST(CVerdaxionBaseObject, ReachedFromAContainerByCastAndAnsweredByTheObjectsRule)
{
    RecordingSysApp app;
    EditableObject object;
    ZelProperty* pShown = object.CreateProperty("Shown", ZEL_TYPE_REAL, true);
    object.m_pHidden = object.CreateProperty("Hidden", ZEL_TYPE_REAL, true);
    ZelPropertyContainer* pContainer = &object;

    // The cast goes sideways, from one base of EditableObject to the other, so it depends on the
    // runtime type of the whole object.
    const CVerdaxionBaseObject* pBase = dynamic_cast<const CVerdaxionBaseObject*>(pContainer);
    ASSERT_NE(pBase, nullptr);
    EXPECT_TRUE(pBase->IsPropertyEnabled(pShown));
    EXPECT_FALSE(pBase->IsPropertyEnabled(object.m_pHidden));
    // The container must give the same answer. If the two base signatures drifted apart, the
    // override would still compile with a single match, and one of the two bases would fall back
    // to its own rule.
    EXPECT_FALSE(pContainer->IsPropertyEnabled(object.m_pHidden));
    std::vector<CVerdaxionBaseObject::PropertyGroup> groups;
    pBase->GetPropertyGroups(groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].strFilter, "Global Motion:|Settings:Scalars");

    // An object without the interface (the asset library, framework objects).
    TestPropertyContainer library;
    EXPECT_EQ(dynamic_cast<const CVerdaxionBaseObject*>(static_cast<ZelPropertyContainer*>(&library)), nullptr);
}

} // namespace
