/*
 * Checks how CRawXmlLoad uses the size of the input file to bound the counts that the file claims.
 * EntriesToReserve limits a single reservation by the shortest element that could hold an entry
 * and leaves the load as it is. ReadListCount adds up the counts of all lists read through one
 * load object and makes the load fail once their sum passes the file size.
 */
#include "raw/RawXmlLoad.h"

#include <Formats/RawTreeSchema.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
TEST(RawXmlLoadTest, ReservationsStayWithinWhatTheFileHasRoomFor)
{
    struct Case
    {
        int64_t m_nFileBytes;
        int m_nCount;
        const char* m_strEntry;
        size_t m_nExpected;
    };
    // "<Bone/>" takes 7 bytes, "<CollisionObject/>" 18.
    const Case aCases[] = {
        {1'000'000, 10, RawTreeElement::kBone, 10},
        {1'000'000, 1'000'000, RawTreeElement::kBone, 142'857},
        {1'000'000, 1'000'000, RawTreeElement::kCollisionObject, 55'555},
        {70, 10, RawTreeElement::kBone, 10},
        {69, 10, RawTreeElement::kBone, 9},
        {6, 1, RawTreeElement::kBone, 0},
        {1'000'000, -5, RawTreeElement::kBone, 0},
        {0, 0, RawTreeElement::kBone, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.m_nFileBytes) + " bytes, count " + std::to_string(c.m_nCount));
        const CRawXmlLoad load(c.m_nFileBytes);
        EXPECT_EQ(load.EntriesToReserve(c.m_nCount, c.m_strEntry), c.m_nExpected);
    }
}

TEST(RawXmlLoadTest, ListCountsTogetherStayWithinTheFile)
{
    struct Case
    {
        const char* m_strName;
        int64_t m_nFileBytes;
        std::vector<const char*> m_vLists;
        // The count each list reads as; -1 where the load stops.
        std::vector<int> m_vCounts;
    };
    // A list holds its count whatever its text gives; only the file's size
    // bounds the counts, and it bounds all lists of the load together.
    const Case aCases[] = {
        {"short text", 1000, {"<Indices Count=\"6\">0 1 2</Indices>"}, {6}},
        {"no text", 1000, {"<Vertices Count=\"3\"/>"}, {3}},
        {"one field of many", 1000, {"<Vertices Count=\"3\"><AnchorX>0 0 0</AnchorX></Vertices>"}, {3}},
        {"no count", 1000, {"<Indices>0 1 2</Indices>", "<Indices Count=\"-4\"/>"}, {0, 0}},
        {"the whole file", 1000, {"<Vertices Count=\"600\"/>", "<Indices Count=\"400\"/>"}, {600, 400}},
        {"past the file together", 1000,
         {"<Vertices Count=\"600\"/>", "<Indices Count=\"401\"/>"}, {600, -1}},
        {"past the file alone", 1000, {"<Vertices Count=\"2000000000\"><X>1</X></Vertices>"}, {-1}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strName);
        // One load object serves all lists of a case, because the running sum lives in it; a new
        // one for each list would never see the lists together.
        CRawXmlLoad load(c.m_nFileBytes);
        for (size_t nList = 0; nList < c.m_vLists.size(); ++nList)
        {
            pugi::xml_document document;
            ASSERT_TRUE(document.load_string(c.m_vLists[nList]));
            // Starts at -1 to show that ReadListCount always sets the count, to 0 when it fails.
            int nCount = -1;
            const bool bRead = load.ReadListCount(document.document_element(), nCount);
            EXPECT_EQ(bRead, c.m_vCounts[nList] >= 0) << c.m_vLists[nList];
            EXPECT_EQ(nCount, std::max(c.m_vCounts[nList], 0)) << c.m_vLists[nList];
        }
        // Looking at the last list is enough, since -1 only ever stands at the end of a case.
        EXPECT_EQ(load.Failed(), c.m_vCounts.back() < 0);
        if (load.Failed())
        {
            EXPECT_NE(load.Fault().find(" entries, more than the file has room for"), std::string::npos) << load.Fault();
        }
    }
}
} // namespace
