#include "TestPropertyContainer.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The answer FindProperty must give: the first listed property of that name.
ZelProperty* ScanFor(const ZelPropertyContainer& container, const std::string& strName)
{
    for (ZelProperty* pProperty : container.GetPropertyList())
    {
        if (std::strcmp(pProperty->GetName(), strName.c_str()) == 0)
            return pProperty;
    }
    return nullptr;
}

// Every listed name, and names that are near them but not listed, give the
// front-to-back scan's answer.
void ExpectSameAsScan(const ZelPropertyContainer& container, const char* pStep)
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
        EXPECT_EQ(container.FindProperty(strName.c_str()), ScanFor(container, strName)) << pStep << ": " << strName;
}
} // namespace

TEST(ZelPropertyNameIndex, FindsWhatAScanFindsThroughAddsRenamesDeletesAndMoves)
{
    TestPropertyContainer container;
    std::vector<ZelProperty*> vMade;
    // Byte order puts upper case first; twins and prefixes sit next to each
    // other in the sorted order.
    for (const char* pName : {"Leaf:Size", "Leaf:size", "Leaf:Size", "Leaf:Siz", "Bark:Color", "Bark:Color:Edit", "Z",
                              "a", "Leaf:Size:1", "Bark:Color", "Curve:Shape", "", "Leaf:Size"})
        vMade.push_back(container.CreateProperty(pName, ZEL_TYPE_REAL, true));
    ExpectSameAsScan(container, "made");
    // The first twin is found, not a later one.
    EXPECT_EQ(container.FindProperty("Leaf:Size"), vMade[0]);
    EXPECT_EQ(container.FindProperty("Bark:Color"), vMade[4]);
    EXPECT_EQ(container.FindProperty("Missing"), nullptr);

    container.CreateProperty("Added:Later", ZEL_TYPE_INTEGER, true);
    ExpectSameAsScan(container, "added");
    EXPECT_NE(container.FindProperty("Added:Later"), nullptr);

    ASSERT_TRUE(vMade[3]->SetName("Renamed"));
    ExpectSameAsScan(container, "renamed");
    EXPECT_EQ(container.FindProperty("Leaf:Siz"), nullptr);
    EXPECT_EQ(container.FindProperty("Renamed"), vMade[3]);

    // Deleting the first twin makes the next one the answer.
    container.DeleteProperty(vMade[0]);
    ExpectSameAsScan(container, "deleted");
    EXPECT_EQ(container.FindProperty("Leaf:Size"), vMade[2]);

    // Moving the last twin in front of the others makes it the answer.
    ASSERT_TRUE(container.MovePropertiesAfter(vMade[1], {vMade[12]}));
    ExpectSameAsScan(container, "moved");
    EXPECT_EQ(container.FindProperty("Leaf:Size"), vMade[12]);
}
