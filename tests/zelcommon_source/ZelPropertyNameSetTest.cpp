#include "TestPropertyContainer.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"
#include "ZelPropertyNameSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Listed names, twins, prefixes, near misses and names never listed: the set
// answers as the container's own scan does.
void ExpectSameAsScan(ZelPropertyNameSet& names, const ZelPropertyContainer& container, const char* pStep)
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
    for (const char* pName : {"", "~", "Curve", "undefined", "Leaf:size", "Added:Later"})
        vNames.emplace_back(pName);
    for (const std::string& strName : vNames)
    {
        EXPECT_EQ(names.Contains(strName.c_str()), container.FindProperty(strName.c_str()) != nullptr)
            << pStep << ": '" << strName << "'";
    }
}
} // namespace

TEST(ZelPropertyNameSet, AnswersAsTheScanWhileTheListGrowsBetweenQuestions)
{
    TestPropertyContainer container;
    std::vector<ZelProperty*> vMade;
    // Twins, prefixes of each other, case, and an empty name (read as "undefined").
    for (const char* pName : {"Leaf:Size", "Leaf:size", "Leaf:Size", "Leaf:Siz", "Bark:Color", "Bark:Color:Edit", "Z",
                              "a", "Leaf:Size:1", "Bark:Color", "Curve:Shape", "", "Leaf:Size"})
        vMade.push_back(container.CreateProperty(pName, ZEL_TYPE_REAL, true));
    ZelPropertyNameSet names(container.GetPropertyList());
    ExpectSameAsScan(names, container, "made");
    EXPECT_FALSE(names.Contains(nullptr));

    // A maker asks, then appends: each appended name is known at the next question.
    for (const char* pName : {"Added:Later", "Added:Later", "Curve", "Generation:Frequency"})
    {
        const bool bTaken = names.Contains(pName);
        EXPECT_EQ(bTaken, container.FindProperty(pName) != nullptr) << pName;
        container.CreateProperty(pName, ZEL_TYPE_INTEGER, true);
        EXPECT_TRUE(names.Contains(pName)) << pName;
    }
    ExpectSameAsScan(names, container, "appended");

    // A list that lost entries is taken in afresh.
    container.DeleteProperty(vMade[4]);
    container.DeleteProperty(vMade[9]);
    container.DeleteProperty(vMade[7]);
    ExpectSameAsScan(names, container, "shortened");
    EXPECT_FALSE(names.Contains("Bark:Color"));
    EXPECT_FALSE(names.Contains("a"));
}
