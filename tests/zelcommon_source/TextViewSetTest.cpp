#include "TextViewSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Texts are equal by their characters wherever they lie; the set grows past
// its first size and keeps every text, the empty one included.
TEST(TextViewSet, FindsEqualTextsAcrossGrowth)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("AQDtXgAAAAA" + std::to_string(i) + "p7AAAA==");
    texts.push_back("");
    TextViewSet set(4);
    for (const std::string& strText : texts)
        set.Insert(strText);
    EXPECT_EQ(texts.size(), set.GetCount());

    const std::vector<std::string> copies = texts;
    for (const std::string& strText : copies)
    {
        EXPECT_TRUE(set.Contains(strText)) << strText;
        set.Insert(strText);
    }
    EXPECT_EQ(texts.size(), set.GetCount());
    EXPECT_FALSE(set.Contains("AQDtXgAAAAA3000p7AAAA=="));
    // A hash worked out beforehand finds what the text alone finds.
    const std::string strLate = "AQDtXgAAAAA3001p7AAAA==";
    set.Insert(strLate, TextViewSet::Hash(strLate));
    EXPECT_TRUE(set.Contains(strLate));
    EXPECT_TRUE(set.Contains(texts[17], TextViewSet::Hash(texts[17])));
    EXPECT_FALSE(set.Contains("AQDtXgAAAAA1p7AAAA="));

    EXPECT_EQ(texts.size() + 1, set.GetCount());

    TextViewSet empty(0);
    EXPECT_FALSE(empty.Contains(""));
    empty.Insert(std::string_view());
    EXPECT_TRUE(empty.Contains(""));
    EXPECT_EQ(1u, empty.GetCount());
}

} // namespace
