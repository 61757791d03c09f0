// The XML parser's pages from slabs: documents larger than many pages parse,
// change and free as before, one after another, and memory the parser took
// from the general allocator is freed there.

#include "ZelXmlPages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <string>

namespace
{
// A document of nElements elements, each with an attribute and a text.
std::string ManyElements(int nElements)
{
    std::string strText = "<root>";
    for (int i = 0; i < nElements; ++i)
        strText += "<e n=\"" + std::to_string(i) + "\">v" + std::to_string(i) + "</e>";
    return strText + "</root>";
}
} // namespace

TEST(ZelXmlPages, DocumentsOfManyPagesParseOneAfterAnother)
{
    ZelXmlPages::Install();
    ASSERT_EQ(pugi::get_memory_allocation_function(), &ZelXmlPages::Allocate);
    ASSERT_EQ(pugi::get_memory_deallocation_function(), &ZelXmlPages::Free);
    // Each pass frees the last document's pages and fills them again; the
    // second document overlaps the first while both are alive.
    for (int nPass = 0; nPass < 3; ++nPass)
    {
        const int nElements = 20000 + 10000 * nPass;
        pugi::xml_document first;
        ASSERT_TRUE(first.load_string(ManyElements(nElements).c_str()));
        pugi::xml_document second;
        ASSERT_TRUE(second.load_string(ManyElements(nElements / 2).c_str()));
        // A value longer than a page gets a page of its own.
        const std::string strLong(100000, 'x');
        first.child("root").first_child().text().set(strLong.c_str());
        int nCount = 0;
        for (pugi::xml_node e : first.child("root").children("e"))
        {
            if (nCount > 0)
            {
                ASSERT_EQ(std::string(e.text().get()), "v" + std::to_string(nCount));
            }
            ASSERT_EQ(e.attribute("n").as_int(), nCount);
            ++nCount;
        }
        EXPECT_EQ(nCount, nElements);
        EXPECT_EQ(std::string(first.child("root").first_child().text().get()), strLong);
        EXPECT_EQ(second.child("root").last_child().attribute("n").as_int(), nElements / 2 - 1);
    }
}

TEST(ZelXmlPages, BlocksOfTheGeneralAllocatorAreFreedThere)
{
    // As memory the parser took before the install: freeing it through the
    // pages goes to the general allocator (a sanitizer build sees a wrong free).
    for (const size_t nBytes : {size_t(100), size_t(32808), size_t(1) << 20})
    {
        void* pBlock = std::malloc(nBytes);
        ASSERT_NE(pBlock, nullptr);
        ZelXmlPages::Free(pBlock);
    }
    for (const size_t nBytes : {size_t(100), size_t(32808), size_t(40000), size_t(1) << 20})
    {
        void* pBlock = ZelXmlPages::Allocate(nBytes);
        ASSERT_NE(pBlock, nullptr);
        static_cast<char*>(pBlock)[nBytes - 1] = 'x';
        ZelXmlPages::Free(pBlock);
    }
    ZelXmlPages::Free(nullptr);
    EXPECT_TRUE(ZelXmlPages::Pooled(32808));
    EXPECT_FALSE(ZelXmlPages::Pooled(4096));
    EXPECT_FALSE(ZelXmlPages::Pooled(size_t(1) << 20));
}
