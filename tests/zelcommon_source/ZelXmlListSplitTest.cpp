/*
 * Holds a parser that cuts one long list out of an XML text, and reads its items on several
 * threads, to the result of an ordinary pugixml parse. Texts go through both ways, each result is
 * turned into a string by the same dump function, and the strings are compared. Parse reports
 * whether it split: on success Main and Items together stand for the whole text, on refusal Items
 * must be empty. Further cases fix which texts have to be refused, and that lists from two items
 * up split.
 */
#include "ZelXmlListSplit.h"
#include "ZelXMLInterfaceDef.h"

#include "XmlTreeDump.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Both ways of parsing use these same options, so a difference between the dumps can only come
// from the split.
const unsigned kOptions = ZelXMLInterfaceDef::kParseOptions;
// The container's name, then the name of the items in it. ManyItems and the refusal cases spell
// out the same tags and must change with it.
const ZelXmlListSplit::List kList{"Nodes", "Node"};

std::string WholeDump(const std::string& strText)
{
    pugi::xml_document document;
    // A text pugixml rejects gives this fixed string instead of a dump, so a split that accepted
    // it would show up as a mismatch.
    if (!document.load_buffer(strText.data(), strText.size(), kOptions, pugi::encoding_utf8))
        return "not well formed";
    return XmlTreeDump(document);
}

std::string SplitDump(const ZelXmlListSplit& split)
{
    // The container is looked up directly below the root element; the items are held apart from
    // the main document, so they are passed along for the dump to cover both.
    return XmlTreeDump(split.Main(), split.Main().document_element().child(kList.m_pContainer), &split.Items());
}

// A list of many items with what a model file's node holds: attributes,
// nested values, escapes, an empty item, a self-closing one.
std::string ManyItems(const std::string& strLineEnd, int nItems)
{
    std::string strText = "<?xml version=\"1.0\"?>" + strLineEnd + "<Root Version=\"7\">" + strLineEnd +
                          "\t<Generators><Generator>g</Generator></Generators>" + strLineEnd + "\t<Nodes>" +
                          strLineEnd;
    for (int i = 0; i < nItems; ++i)
    {
        // The remainder by 7 mixes three shapes: of 200 items, 29 are self-closing (3, 10, up to
        // 199), 28 are empty pairs (5 up to 194) and 143 have nested values. The index in GUID and
        // Name makes a full item out of its place show in the dump.
        if (i % 7 == 3)
            strText += "\t\t<Node Type=\"Leaf\" />" + strLineEnd;
        else if (i % 7 == 5)
            strText += "\t\t<Node></Node>" + strLineEnd;
        else
            strText += "\t\t<Node Type=\"Spine\">" + strLineEnd + "\t\t\t<GUID>id" + std::to_string(i) +
                       "</GUID>" + strLineEnd + "\t\t\t<Name>a &amp; b &lt;" + std::to_string(i) + "&gt;</Name>" +
                       strLineEnd + "\t\t\t<Extra><LOD Level=\"0\"> </LOD></Extra>" + strLineEnd + "\t\t</Node>" +
                       strLineEnd;
    }
    return strText + "\t</Nodes>" + strLineEnd + "\t<Tail>t</Tail>" + strLineEnd + "</Root>" + strLineEnd;
}
} // namespace

// Split on any number of threads, a list reads exactly as the whole text does.
TEST(ZelXmlListSplitTest, SplitListsReadAsTheWholeText)
{
    // With the empty line end the items are separated by tabs alone.
    for (const std::string& strLineEnd : {std::string("\n"), std::string("\r\n"), std::string("")})
    {
        const std::string strText = ManyItems(strLineEnd, 200);
        for (const int nThreads : {2, 3, 8})
        {
            SCOPED_TRACE("threads " + std::to_string(nThreads) + ", line end of " +
                         std::to_string(strLineEnd.size()));
            ZelXmlListSplit split;
            ASSERT_TRUE(split.Parse(strText, kList, kOptions, 64, nThreads));
            EXPECT_EQ(split.Items().size(), 200u);
            EXPECT_EQ(SplitDump(split), WholeDump(strText));
        }
    }
}

// Whatever the text, a split either reads as the whole or is refused; the
// cases marked refused must be (a cut there would read otherwise, or the
// list is no plain run of items).
TEST(ZelXmlListSplitTest, TextsThatMightReadOtherwiseAreRefused)
{
    const std::string strItems = "<Node><A>1</A></Node><Node><A>2</A></Node><Node><A>3</A></Node>";
    struct Case
    {
        const char* m_pWhat;
        std::string m_strText;
        bool m_bRefused; // else either
    };
    const Case aCases[] = {
        {"the list's start tag first seen in a comment",
         "<R><!-- <Nodes> --><Nodes>" + strItems + "</Nodes></R>", true},
        {"the list's start tag first seen in a value", "<R><V a=\"<Nodes>\"/><Nodes>" + strItems + "</Nodes></R>",
         true},
        {"its end tag last seen in a comment after it", "<R><Nodes>" + strItems + "</Nodes><!-- </Nodes> --></R>",
         true},
        {"an earlier list of the name", "<R><Nodes/><Nodes>" + strItems + "</Nodes></R>", true},
        {"the list below another element", "<R><X><Nodes>" + strItems + "</Nodes></X></R>", true},
        {"text among the items", "<R><Nodes>" + strItems + "words" + strItems + "</Nodes></R>", true},
        {"another element among the items", "<R><Nodes>" + strItems + "<Other/>" + strItems + "</Nodes></R>",
         true},
        {"items' closing tags in comments",
         "<R><Nodes><Node><!-- </Node> x </Node> y --></Node>" + strItems + "</Nodes></R>", false},
        {"items' closing tags in a CDATA section",
         "<R><Nodes><Node><![CDATA[ </Node><Node> ]]></Node>" + strItems + "</Nodes></R>", false},
        {"items inside items", "<R><Nodes><Node><Node>a</Node><Node>b</Node></Node>" + strItems + "</Nodes></R>",
         false},
        {"an item left open", "<R><Nodes><Node><A>1</A>" + strItems + "</Nodes></R>", true},
        {"a broken tag after the list", "<R><Nodes>" + strItems + "</Nodes><Tail></Tai></R>", true},
        {"no list", "<R><Other>" + strItems + "</Other></R>", true},
        {"an empty list", "<R><Nodes>            </Nodes></R>", true},
    };
    for (const Case& c : aCases)
    {
        for (const int nThreads : {2, 5})
        {
            SCOPED_TRACE(std::string(c.m_pWhat) + ", threads " + std::to_string(nThreads));
            ZelXmlListSplit split;
            // A fourth argument of 1 keeps these short texts from being turned down for their
            // size.
            const bool bSplit = split.Parse(c.m_strText, kList, kOptions, 1, nThreads);
            if (c.m_bRefused)
            {
                EXPECT_FALSE(bSplit);
            }
            if (bSplit)
                EXPECT_EQ(SplitDump(split), WholeDump(c.m_strText));
            else
                EXPECT_TRUE(split.Items().empty());
        }
    }
}

// However the pieces fall (a cut may land on the last item, leaving only
// the space before the list's end tag), a list of two items or more splits.
TEST(ZelXmlListSplitTest, EveryListOfSeveralItemsSplits)
{
    // Small counts matter because eight threads then outnumber the items: two items must still
    // split.
    for (int nItems = 2; nItems <= 40; ++nItems)
    {
        const std::string strText = ManyItems("\n", nItems);
        for (const int nThreads : {2, 3, 4, 8})
        {
            SCOPED_TRACE(std::to_string(nItems) + " items, threads " + std::to_string(nThreads));
            ZelXmlListSplit split;
            ASSERT_TRUE(split.Parse(strText, kList, kOptions, 1, nThreads));
            EXPECT_EQ(split.Items().size(), static_cast<size_t>(nItems));
        }
    }
}

// Too little text, or one thread, parses whole.
TEST(ZelXmlListSplitTest, SmallListsAndOneThreadAreNotSplit)
{
    const std::string strText = ManyItems("\n", 50);
    ZelXmlListSplit split;
    // The text's whole length as the fourth argument blocks the split even with eight threads. The
    // last call splits the same text with 1 and two threads, so neither earlier refusal comes from
    // its content.
    EXPECT_FALSE(split.Parse(strText, kList, kOptions, strText.size(), 8));
    EXPECT_FALSE(split.Parse(strText, kList, kOptions, 1, 1));
    EXPECT_TRUE(split.Parse(strText, kList, kOptions, 1, 2));
    // Clear has a successful split to drop here, as the call before it returned true. Afterwards
    // the main document has no root, and the null node tests false.
    split.Clear();
    EXPECT_TRUE(split.Items().empty());
    EXPECT_FALSE(split.Main().document_element());
}
