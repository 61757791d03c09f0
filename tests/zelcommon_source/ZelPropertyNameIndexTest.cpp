#include "TestPropertyContainer.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelPropertyNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every listed name, and names near them that are not listed, give the
// container's own front-to-back answer.
void ExpectSameAsScan(ZelPropertyNameIndex& index, const ZelPropertyContainer& container, const char* pStep)
{
    std::vector<std::string> vNames;
    for (const ZelProperty* pProperty : container.GetPropertyList())
    {
        const std::string strName = pProperty->GetName();
        vNames.push_back(strName);
        vNames.push_back(strName + " ");
        vNames.push_back(strName.substr(0, strName.size() - 1));
        vNames.push_back("a" + strName);
    }
    for (const char* pName : {"", "~", "Curve", "undefined", "Leaf:size"})
        vNames.emplace_back(pName);
    for (const std::string& strName : vNames)
        EXPECT_EQ(index.Find(strName.c_str()), container.FindProperty(strName.c_str())) << pStep << ": " << strName;
}
} // namespace

TEST(ZelPropertyNameIndex, FindsWhatTheContainerFindsThroughAddsDeletesRenamesAndMoves)
{
    TestPropertyContainer container;
    std::vector<ZelProperty*> vMade;
    // Byte order puts upper case first; twins and prefixes sit next to each
    // other in the sorted order; an empty name reads as "undefined".
    for (const char* pName : {"Leaf:Size", "Leaf:size", "Leaf:Size", "Leaf:Siz", "Bark:Color", "Bark:Color:Edit", "Z",
                              "a", "Leaf:Size:1", "Bark:Color", "Curve:Shape", "", "Leaf:Size"})
        vMade.push_back(container.CreateProperty(pName, ZEL_TYPE_REAL, true));
    ZelPropertyNameIndex index(container.GetPropertyList());
    ExpectSameAsScan(index, container, "made");
    // The first twin is found, not a later one.
    EXPECT_EQ(index.Find("Leaf:Size"), vMade[0]);
    EXPECT_EQ(index.Find("Bark:Color"), vMade[4]);
    EXPECT_EQ(index.Find("Missing"), nullptr);
    EXPECT_EQ(index.Find(nullptr), nullptr);

    // A longer or shorter list is noticed by itself.
    container.CreateProperty("Added:Later", ZEL_TYPE_INTEGER, true);
    ExpectSameAsScan(index, container, "added");
    container.DeleteProperty(vMade[0]);
    ExpectSameAsScan(index, container, "deleted");
    EXPECT_EQ(index.Find("Leaf:Size"), vMade[2]);

    // Renames and moves are announced.
    ASSERT_TRUE(vMade[3]->SetName("Renamed"));
    index.Forget();
    ExpectSameAsScan(index, container, "renamed");
    EXPECT_EQ(index.Find("Renamed"), vMade[3]);
    ASSERT_TRUE(container.MovePropertiesAfter(vMade[1], {vMade[12]}));
    index.Forget();
    ExpectSameAsScan(index, container, "moved");
    EXPECT_EQ(index.Find("Leaf:Size"), vMade[12]);
}
