#include "raw/RawXmlLoad.h"

#include <Formats/RawTreeSchema.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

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

TEST(RawXmlLoadTest, ListCountsBeyondTheListTextAreRefused)
{
    struct Case
    {
        const char* m_strXml;
        bool m_bAccepted;
        int m_nCount;
    };
    // Every number takes at least one character of text, wherever the list's
    // fields put it; the file itself (a megabyte here) has room for them all.
    const Case aCases[] = {
        {"<Indices Count=\"3\">0 1 2</Indices>", true, 3},
        {"<Indices Count=\"3\">---</Indices>", true, 3},
        {"<Indices Count=\"3\"><![CDATA[0 1]]></Indices>", true, 3},
        {"<Indices Count=\"6\">0 1 2</Indices>", false, 0},
        {"<Indices Count=\"0\"/>", true, 0},
        {"<Indices/>", true, 0},
        {"<Vertices Count=\"4\"><X>1 2</X><Y>3</Y></Vertices>", true, 4},
        {"<Vertices Count=\"4\"><X>1</X><Y><Z>2 3</Z></Y></Vertices>", true, 4},
        {"<Vertices Count=\"5\"><X>1</X><Y><Z>2 3</Z></Y></Vertices>", false, 0},
        {"<Vertices Count=\"100000\"/>", false, 0},
        {"<Vertices Count=\"2000000000\"><X>1</X></Vertices>", false, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strXml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.m_strXml));
        CRawXmlLoad load(1'000'000);
        int nCount = -1;
        EXPECT_EQ(load.ReadListCount(document.document_element(), nCount), c.m_bAccepted);
        EXPECT_EQ(nCount, c.m_nCount);
        EXPECT_EQ(load.Failed(), !c.m_bAccepted);
        if (!c.m_bAccepted)
        {
            EXPECT_NE(load.Fault().find(" declares "), std::string::npos) << load.Fault();
        }
    }
}
TEST(RawXmlLoadTest, RecordListsNeedTextForEveryFieldOfEveryRecord)
{
    struct Case
    {
        const char* m_strXml;
        int m_nNumbersPerEntry;
        bool m_bAccepted;
    };
    // One character of text per number of each record: a list of records
    // with many fields cannot be sized by the text of one field.
    const Case aCases[] = {
        {"<Vertices Count=\"2\"><X>1 2</X><Y>3 4</Y></Vertices>", 2, true},
        {"<Vertices Count=\"2\"><X>1 2</X><Y>3</Y></Vertices>", 2, true},
        {"<Vertices Count=\"3\"><X>1 2 3</X></Vertices>", 2, false},
        {"<Vertices Count=\"4\"><X>1 2</X><Y>3</Y></Vertices>", 2, false},
        {"<Vertices Count=\"3\"><X>0 0 0</X></Vertices>", 33, false},
        {"<Vertices Count=\"0\"/>", 33, true},
        {"<Vertices Count=\"400000\"><X>1</X></Vertices>", 33, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_strXml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.m_strXml));
        CRawXmlLoad load(1'000'000);
        int nCount = -1;
        EXPECT_EQ(load.ReadListCount(document.document_element(), nCount, c.m_nNumbersPerEntry), c.m_bAccepted);
        EXPECT_EQ(load.Failed(), !c.m_bAccepted);
        if (!c.m_bAccepted)
        {
            EXPECT_EQ(nCount, 0);
            EXPECT_NE(load.Fault().find(" declares "), std::string::npos) << load.Fault();
        }
    }
}
} // namespace
