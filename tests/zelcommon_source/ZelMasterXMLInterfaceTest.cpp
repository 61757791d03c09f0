// Document, cursor, value encodings and the serialised text of the XML interface.

#include "DecimalCommaLocale.h"
#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
// Every TEST_F below starts with an open document whose only element is the root Model, with the
// cursor on it. GoogleTest builds a new fixture object per test, so no content, cursor or bookmark
// carries over. Tests that need a closed document or another root use plain TEST and build their
// own object.
class XmlDocument : public ::testing::Test
{
protected:
    void SetUp() override { m_xml.New("Model"); }
    ZelMasterXMLInterface m_xml;
};
} // namespace

// ---- document life and closed documents -------------------------------------------

TEST(ZelMasterXMLInterface, NewOpensWithCursorOnRoot)
{
    ZelMasterXMLInterface xml;
    EXPECT_FALSE(xml.IsOpen());
    xml.New("Settings");
    EXPECT_TRUE(xml.IsOpen());
    EXPECT_EQ(xml.GetTopName(), "Settings");
    EXPECT_EQ(xml.GetCurrentName(), "Settings");
    // New starts over: the earlier content is gone.
    xml.WriteInt("A", 1);
    // Reading "A" with default -1 tells the outcomes apart: 1 would mean the old content survived,
    // -1 that it is gone.
    xml.New("Other");
    EXPECT_EQ(xml.ReadInt("A", -1), -1);
    EXPECT_EQ(xml.GetTopName(), "Other");
}

TEST(ZelMasterXMLInterface, EveryOperationOnAClosedDocumentFails)
{
    ZelMasterXMLInterface xml;
    // The 7s are a marker: the failed ReadBinary further down must leave the first byte as it was.
    unsigned char buffer[2] = {7, 7};
    EXPECT_FALSE(xml.AddChild("A"));
    EXPECT_FALSE(xml.ToChild("A"));
    EXPECT_FALSE(xml.ToFirstChild());
    EXPECT_FALSE(xml.ToNextSibling());
    EXPECT_FALSE(xml.ToParent());
    EXPECT_FALSE(xml.ToTop());
    EXPECT_FALSE(xml.SetBookmark());
    EXPECT_FALSE(xml.ReturnToBookmark());
    EXPECT_FALSE(xml.WriteBool("A", true));
    EXPECT_FALSE(xml.WriteInt("A", 1));
    EXPECT_FALSE(xml.WriteFloat("A", 1.0f));
    EXPECT_FALSE(xml.WriteDouble("A", 1.0));
    EXPECT_FALSE(xml.WriteString("A", "x"));
    EXPECT_FALSE(xml.WriteBinary("A", buffer, 2));
    EXPECT_FALSE(xml.WriteAttributeInt("A", 1));
    EXPECT_FALSE(xml.WriteAttributeString("A", "x"));
    // Readers have no way to report failure and hand back the caller's default. The defaults are
    // non-zero so that a reader answering zero, false or an empty text would be caught.
    EXPECT_TRUE(xml.ReadBool("A", true));
    EXPECT_EQ(xml.ReadInt("A", 5), 5);
    EXPECT_EQ(xml.ReadFloat("A", 2.5f), 2.5f);
    EXPECT_EQ(xml.ReadDouble("A", 3.5), 3.5);
    EXPECT_EQ(xml.ReadString("A", "def"), "def");
    EXPECT_FALSE(xml.ReadBinary("A", buffer, 2));
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(xml.ReadAttributeInt("A", 9), 9);
    EXPECT_EQ(xml.GetTopName(), "");
    EXPECT_EQ(xml.GetCurrentName(), "");
    EXPECT_EQ(xml.GetCurrentText(), "");
    EXPECT_FALSE(xml.SaveFile("/tmp/never_written.xml", false));
    // Checked last, to show that none of the calls above opened a document as a side effect.
    EXPECT_FALSE(xml.IsOpen());
}

TEST(ZelMasterXMLInterface, ClosedDocumentBufferHoldsOnlyTheDeclarationAndDoesNotLoad)
{
    ZelMasterXMLInterface closed;
    EXPECT_EQ(XmlText(closed), "<?xml version=\"1.0\"?>\n");
    int count = 0;
    // SaveToBuffer hands the caller a new array and puts its length into count; the unique_ptr of
    // array type releases it with delete[].
    std::unique_ptr<unsigned char[]> bytes(closed.SaveToBuffer(count));
    ASSERT_TRUE(bytes);
    ZelMasterXMLInterface other;
    // The target is opened first so that the failed load has something to lose: a load that fails
    // leaves the object closed instead of keeping the previous document.
    other.New("Open");
    EXPECT_FALSE(other.LoadFromBuffer(bytes.get(), count));
    EXPECT_FALSE(other.IsOpen());
}

// ---- cursor ----------------------------------------------------------------------------

TEST_F(XmlDocument, ChildNavigationIsExactAndLeavesTheCursorOnFailure)
{
    ASSERT_TRUE(m_xml.AddChild("Node"));
    EXPECT_EQ(m_xml.GetCurrentName(), "Node");
    ASSERT_TRUE(m_xml.ToParent());
    // Names must match in full and in case: "node" differs by one capital and "Nod" is only a
    // prefix.
    EXPECT_FALSE(m_xml.ToChild("node"));
    EXPECT_FALSE(m_xml.ToChild("Nod"));
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
    EXPECT_TRUE(m_xml.ToChild("Node"));
    // Node is empty and the only child of the root, so there is nowhere to go down or sideways,
    // and a refused move must not shift the cursor.
    EXPECT_FALSE(m_xml.ToFirstChild());
    EXPECT_FALSE(m_xml.ToNextSibling());
    EXPECT_EQ(m_xml.GetCurrentName(), "Node");
}

TEST_F(XmlDocument, FirstChildOfAnElementWithTextIsTheTextNode)
{
    m_xml.WriteString("Name", "Oak tree");
    ASSERT_TRUE(m_xml.ToChild("Name"));
    EXPECT_EQ(m_xml.GetCurrentText(), "Oak tree");
    // Text is a child node of its element. Stepping onto it gives an empty name but the same text
    // as the element reported, so code that walks children must expect nodes without a name.
    ASSERT_TRUE(m_xml.ToFirstChild());
    EXPECT_EQ(m_xml.GetCurrentName(), "");
    EXPECT_EQ(m_xml.GetCurrentText(), "Oak tree");
    // A text node takes no children: refused, the cursor stays on the text.
    EXPECT_FALSE(m_xml.AddChild("Inner"));
    EXPECT_FALSE(m_xml.WriteInt("Value", 1));
    EXPECT_EQ(m_xml.GetCurrentText(), "Oak tree");
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Name");
}

TEST_F(XmlDocument, ToParentStopsAtTheRoot)
{
    EXPECT_FALSE(m_xml.ToParent());
    // AddChild moves the cursor onto the new element, so B ends up inside A. Two steps up reach
    // the root and the third is refused.
    m_xml.AddChild("A");
    m_xml.AddChild("B");
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_FALSE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
}

TEST_F(XmlDocument, BookmarkConfinesTheCursorUntilReturnedTo)
{
    m_xml.AddChild("Objects");
    m_xml.AddChild("Object");
    // The mark makes the current element the top, as GetTopName shows, until ReturnToBookmark
    // lifts it.
    ASSERT_TRUE(m_xml.SetBookmark());
    EXPECT_EQ(m_xml.GetTopName(), "Object");
    m_xml.AddChild("Part");
    // A nested object cannot move the mark.
    EXPECT_FALSE(m_xml.SetBookmark());
    // Deep lies in Part, which lies in Object. Two steps up reach the marked Object, and the third
    // is refused although Objects is still above it.
    m_xml.AddChild("Deep");
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_FALSE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Object");
    m_xml.ToChild("Part");
    // With a mark set, ToTop goes to the marked element and not to the document root.
    EXPECT_TRUE(m_xml.ToTop());
    EXPECT_EQ(m_xml.GetCurrentName(), "Object");

    m_xml.ToChild("Part");
    // Returning does two things: it puts the cursor back on Object and clears the mark. That is
    // why the top is Model again, a second return fails, and ToParent can now pass Object.
    ASSERT_TRUE(m_xml.ReturnToBookmark());
    EXPECT_EQ(m_xml.GetCurrentName(), "Object");
    EXPECT_EQ(m_xml.GetTopName(), "Model");
    EXPECT_FALSE(m_xml.ReturnToBookmark());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Objects");
    EXPECT_TRUE(m_xml.ToTop());
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
}

// ToParent has two places to stop, the mark and the root. This covers the route on which the
// cursor never meets the mark on its way up.
TEST_F(XmlDocument, CursorThatLeftTheBookmarkStillStopsAtTheRoot)
{
    m_xml.AddChild("First");
    m_xml.SetBookmark();
    // The cursor stands on the marked element itself, so the first step up is already refused.
    EXPECT_FALSE(m_xml.ToParent());
    m_xml.ReturnToBookmark();
    m_xml.ToParent();
    m_xml.AddChild("Second");
    m_xml.ToParent();
    m_xml.ToChild("First");
    m_xml.SetBookmark();
    // Sideways moves are not confined by the mark: this goes from First to Second, outside the
    // marked element. From there the way up leads to Model without touching First, and the root
    // has to end it.
    ASSERT_TRUE(m_xml.ToNextSibling());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
    EXPECT_FALSE(m_xml.ToParent());
    EXPECT_TRUE(m_xml.AddChild("Third"));
    m_xml.ReturnToBookmark();
    // After the reload the cursor is on the root, and finding Third there proves that it was added
    // to Model, not to the marked First.
    ReloadXml(m_xml);
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
    EXPECT_TRUE(m_xml.ToChild("Third"));
}

TEST_F(XmlDocument, ListIsWalkedWithFirstChildAndSiblings)
{
    m_xml.AddChild("Lights");
    const char* names[] = {"Sun", "Fill", "Rim"};
    // WriteInt leaves the cursor on the light just added, so one ToParent per round brings it back
    // to Lights. Without that step each light would be nested in the one before.
    for (int i = 0; i < 3; ++i)
    {
        m_xml.AddChild(names[i]);
        m_xml.WriteInt("Index", i);
        m_xml.ToParent();
    }
    m_xml.ToParent();
    ReloadXml(m_xml);

    std::vector<std::string> seen;
    ASSERT_TRUE(m_xml.ToChild("Lights"));
    ASSERT_TRUE(m_xml.ToFirstChild());
    // ToFirstChild already stands on the first light, so the body runs before the first sibling
    // step. The failing ToNextSibling leaves the cursor on Rim, and therefore two steps up,
    // through Lights, lead to Model.
    do
    {
        seen.push_back(m_xml.GetCurrentName() + "=" + std::to_string(m_xml.ReadInt("Index", -1)));
    } while (m_xml.ToNextSibling());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_TRUE(m_xml.ToParent());
    EXPECT_EQ(m_xml.GetCurrentName(), "Model");
    EXPECT_EQ(seen, (std::vector<std::string>{"Sun=0", "Fill=1", "Rim=2"}));
}

// ---- value encodings --------------------------------------------------------------------

TEST_F(XmlDocument, ValuesAreWrittenInTheirTextForms)
{
    // Each case carries its write as a function, so writers with different argument types share
    // one table. The name inside the function must equal the name field, which is the key used for
    // reading back.
    struct Case
    {
        const char* name;
        std::function<bool(ZelMasterXMLInterface&)> write;
        const char* text;
    };
    // Numbers keep six significant digits, as with printf's %g: 0.1234567 becomes 0.123457 and
    // 123456789 becomes 1.23457e+08. Exponents below -4 switch to scientific form, so 0.0001 stays
    // but 0.00001 is 1e-05. The smallest int is spelled as a subtraction because 2147483648 does
    // not fit an int. The binary bytes 00 10 are Base64: the six-bit groups 0, 1 and 0 give "ABA",
    // and "=" pads the block.
    const std::vector<Case> cases = {
        {"BoolTrue", [](ZelMasterXMLInterface& x) { return x.WriteBool("BoolTrue", true); }, "true"},
        {"BoolFalse", [](ZelMasterXMLInterface& x) { return x.WriteBool("BoolFalse", false); }, "false"},
        {"Int", [](ZelMasterXMLInterface& x) { return x.WriteInt("Int", -2147483647 - 1); }, "-2147483648"},
        {"Float", [](ZelMasterXMLInterface& x) { return x.WriteFloat("Float", 0.1234567f); }, "0.123457"},
        {"FloatWhole", [](ZelMasterXMLInterface& x) { return x.WriteFloat("FloatWhole", 100.0f); }, "100"},
        {"FloatSmall", [](ZelMasterXMLInterface& x) { return x.WriteFloat("FloatSmall", 0.0001f); }, "0.0001"},
        {"FloatTiny", [](ZelMasterXMLInterface& x) { return x.WriteFloat("FloatTiny", 0.00001f); }, "1e-05"},
        {"DoubleBig", [](ZelMasterXMLInterface& x) { return x.WriteDouble("DoubleBig", 123456789.0); }, "1.23457e+08"},
        {"DoubleNeg", [](ZelMasterXMLInterface& x) { return x.WriteDouble("DoubleNeg", -2.5); }, "-2.5"},
        {"String", [](ZelMasterXMLInterface& x) { return x.WriteString("String", "a<b>&\"c\""); }, "a<b>&\"c\""},
        {"Binary", [](ZelMasterXMLInterface& x) { const unsigned char b[] = {0x00, 0x10}; return x.WriteBinary("Binary", b, 2); }, "ABA="},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.write(m_xml)) << c.name;
        // ReadString works on a value of any type because each is stored as text. It returns
        // strings without escapes, so markup characters compare equal to what was written.
        EXPECT_EQ(m_xml.ReadString(c.name, "missing"), c.text) << c.name;
    }
    // The same texts after a save and load.
    ReloadXml(m_xml);
    for (const Case& c : cases)
        EXPECT_EQ(m_xml.ReadString(c.name, "missing"), c.text) << c.name;
}

// The precision is lost when writing, not when reading. 0.1234567 is stored as "0.123457", and
// parsing that gives exactly the float or double nearest to 0.123457, which is why exact
// comparison is fine here.
TEST_F(XmlDocument, FloatReadsBackAsTheRoundedText)
{
    m_xml.WriteFloat("F", 0.1234567f);
    m_xml.WriteDouble("D", 0.1234567);
    ReloadXml(m_xml);
    EXPECT_EQ(m_xml.ReadFloat("F", 0.0f), 0.123457f);
    EXPECT_NE(m_xml.ReadFloat("F", 0.0f), 0.1234567f);
    EXPECT_EQ(m_xml.ReadDouble("D", 0.0), 0.123457);
}

TEST_F(XmlDocument, ReadersParseTextAsStrtolAndStrtodWould)
{
    struct Case
    {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Leading blanks are skipped and parsing ends at the first character that does not fit, so
    // "1.5e3x" is 1 as an integer but 1500 as a double. Text without digits gives 0, not the
    // default. Integers out of range end at the limits of int, even where long could hold them.
    // For bool the whole text must be the word true, in whichever of the casings listed; "1" and
    // "truex" are false.
    const Case cases[] = {
        {"12", 12, 12.0, false},        {"  -7", -7, -7.0, false},     {"12abc", 12, 12.0, false},
        {"abc", 0, 0.0, false},         {"1.5e3x", 1, 1500.0, false},  {"TRUE", 0, 0.0, true},
        {"True", 0, 0.0, true},         {"true", 0, 0.0, true},        {"1", 1, 1.0, false},
        {"yes", 0, 0.0, false},         {"truex", 0, 0.0, false},      {"99999999999", 2147483647, 99999999999.0, false},
        {"-99999999999", -2147483647 - 1, -99999999999.0, false},
    };
    for (const Case& c : cases)
    {
        // A fresh document per case is needed: writing a name again appends, and readers take the
        // first, so without this each later case would still read "12".
        m_xml.New("Model");
        m_xml.WriteString("V", c.text);
        m_xml.WriteAttributeString("a", c.text);
        EXPECT_EQ(m_xml.ReadInt("V", -1), c.asInt) << c.text;
        EXPECT_EQ(m_xml.ReadDouble("V", -1.0), c.asDouble) << c.text;
        EXPECT_EQ(m_xml.ReadFloat("V", -1.0f), static_cast<float>(c.asDouble)) << c.text;
        // The default is the opposite of the expected answer, so a reader that fell back to it
        // would fail. The -1 defaults above serve the same end, as no case expects -1.
        EXPECT_EQ(m_xml.ReadBool("V", !c.asBool), c.asBool) << c.text;
        EXPECT_EQ(m_xml.ReadAttributeInt("a", -1), c.asInt) << c.text;
        EXPECT_EQ(m_xml.ReadAttributeFloat("a", -1.0f), static_cast<float>(c.asDouble)) << c.text;
        EXPECT_EQ(m_xml.ReadAttributeBool("a", !c.asBool), c.asBool) << c.text;
    }
}

// The default stands for absence only. An element or attribute that exists with empty text is
// parsed like any other text and gives 0, false or an empty string, whatever default was passed.
TEST_F(XmlDocument, MissingElementGivesTheDefaultAndEmptyElementGivesZero)
{
    m_xml.WriteString("Empty", "");
    m_xml.WriteAttributeString("empty", "");
    ReloadXml(m_xml);
    EXPECT_EQ(m_xml.ReadInt("Missing", 42), 42);
    EXPECT_EQ(m_xml.ReadFloat("Missing", 1.5f), 1.5f);
    EXPECT_EQ(m_xml.ReadDouble("Missing", 2.5), 2.5);
    EXPECT_TRUE(m_xml.ReadBool("Missing", true));
    EXPECT_EQ(m_xml.ReadString("Missing", "def"), "def");
    EXPECT_EQ(m_xml.ReadInt("Empty", 42), 0);
    EXPECT_EQ(m_xml.ReadFloat("Empty", 1.5f), 0.0f);
    EXPECT_EQ(m_xml.ReadDouble("Empty", 2.5), 0.0);
    EXPECT_FALSE(m_xml.ReadBool("Empty", true));
    EXPECT_EQ(m_xml.ReadString("Empty", "def"), "");
    EXPECT_EQ(m_xml.ReadAttributeInt("missing", 42), 42);
    EXPECT_EQ(m_xml.ReadAttributeString("missing", "def"), "def");
    EXPECT_EQ(m_xml.ReadAttributeInt("empty", 42), 0);
    EXPECT_FALSE(m_xml.ReadAttributeBool("empty", true));
    EXPECT_EQ(m_xml.ReadAttributeString("empty", "def"), "");
    // An element name is looked up among elements only, never a text node.
    EXPECT_EQ(m_xml.ReadString("", "def"), "def");
}

// Writing appends and never replaces, for elements and attributes alike. Code that wants to change
// a value cannot do it by writing the name again.
TEST_F(XmlDocument, WritingANameTwiceKeepsBothAndReadersSeeTheFirst)
{
    m_xml.WriteInt("Count", 1);
    m_xml.WriteInt("Count", 2);
    m_xml.WriteAttributeInt("n", 3);
    m_xml.WriteAttributeInt("n", 4);
    ReloadXml(m_xml);
    EXPECT_EQ(m_xml.ReadInt("Count", 0), 1);
    EXPECT_EQ(m_xml.ReadAttributeInt("n", 0), 3);
    // The second Count is out of reach for a lookup by name; only a sibling step from the first
    // one gets to it.
    ASSERT_TRUE(m_xml.ToChild("Count"));
    ASSERT_TRUE(m_xml.ToNextSibling());
    EXPECT_EQ(m_xml.GetCurrentName(), "Count");
    EXPECT_EQ(m_xml.GetCurrentText(), "2");
}

// Value reads remember what they saw under the cursor element; whatever the
// order of the reads, each finds the first element of its name, sees
// elements written since, and a missing name still gives the default.
TEST_F(XmlDocument, ReadsInAnyOrderFindTheFirstElementOfTheName)
{
    // More distinct names than the reader's memory has bits, some repeated.
    std::vector<std::pair<std::string, int>> children;
    // The seed is fixed, and the standard defines this generator's sequence, so each run uses the
    // same names and a failure can be repeated.
    std::mt19937 random(7);
    // 120 elements share at most 90 names, so at least 30 are repeats. The value is the element's
    // position, which tells from the result which of several equal names was read.
    for (int i = 0; i < 120; ++i)
        children.emplace_back("N" + std::to_string(random() % 90), i);
    for (const auto& child : children)
        m_xml.WriteInt(child.first.c_str(), child.second);
    ASSERT_TRUE(m_xml.AddChild("Other"));
    // The nested N1 holds -5, a value no child of the root has, so an answer remembered for the
    // wrong element would stand out.
    m_xml.WriteInt("N1", -5);
    ASSERT_TRUE(m_xml.ToParent());
    ReloadXml(m_xml);

    // The reference answer comes from a plain scan in written order. It gives -1 for a name that
    // was never written, the same as the default passed to ReadInt.
    auto firstOf = [&children](const std::string& strName) {
        for (const auto& child : children)
        {
            if (child.first == strName)
                return child.second;
        }
        return -1;
    };
    // In order, backwards, then random names (missing ones included), with
    // visits to another element between reads.
    std::vector<std::string> reads;
    for (const auto& child : children)
        reads.push_back(child.first);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        reads.push_back(it->first);
    // Written names end at N89, so drawing from 100 numbers mixes in N90 to N99, which are certain
    // to be missing.
    for (int i = 0; i < 400; ++i)
        reads.push_back("N" + std::to_string(random() % 100));
    for (size_t i = 0; i < reads.size(); ++i)
    {
        EXPECT_EQ(m_xml.ReadInt(reads[i].c_str(), -1), firstOf(reads[i])) << i << " " << reads[i];
        // Of the 640 reads, those at index 0, 97, 194 and so on are followed by a visit to Other.
        // What is remembered about the root must not answer for Other, nor the reverse after
        // coming back.
        if (i % 97 == 0)
        {
            ASSERT_TRUE(m_xml.ToChild("Other"));
            EXPECT_EQ(m_xml.ReadInt("N1", 0), -5);
            ASSERT_TRUE(m_xml.ToParent());
        }
    }

    // An element written after the reads is found, and a later one of a
    // name already read is not.
    EXPECT_EQ(m_xml.ReadInt("Late", -1), -1);
    m_xml.WriteInt("Late", 500);
    m_xml.WriteInt(children.front().first.c_str(), 501);
    EXPECT_EQ(m_xml.ReadInt("Late", -1), 500);
    EXPECT_EQ(m_xml.ReadInt(children.front().first.c_str(), -1), children.front().second);
    ASSERT_TRUE(m_xml.ToChild("Late"));
    EXPECT_EQ(m_xml.GetCurrentText(), "500");
}

// ReadStringViews fills one slot per requested name in a single call. The reference is
// ReadStringView, asked for one name at a time, and both must agree whatever order the names come
// in.
TEST_F(XmlDocument, OnePassReadsAgreeWithSingleReads)
{
    // Repeated names and an empty element.
    const char* const apChildren[] = {"B", "A", "C", "A", "D", "B", "E"};
    // The suffix is the position, giving B0, A1, an empty C, A3, D4, B5 and E6, so a value shows
    // which of two equal names it came from.
    for (int i = 0; i < 7; ++i)
        m_xml.WriteString(apChildren[i], i == 2 ? std::string() : apChildren[i] + std::to_string(i));
    ReloadXml(m_xml);

    struct Case
    {
        const char* what;
        std::vector<const char*> names;
    };
    const std::vector<Case> cases = {
        {"document order", {"B", "A", "C", "D", "E"}},
        {"reversed", {"E", "D", "C", "A", "B"}},
        {"missing names between", {"Z", "A", "Y", "E", "X"}},
        {"only missing", {"Q", "R"}},
        {"one name", {"D"}},
    };
    for (const Case& c : cases)
    {
        // The slots start out as "stale" so that one left unwritten is noticed, including those
        // for missing names, which must be reset.
        std::vector<std::string_view> values(c.names.size(), std::string_view("stale"));
        m_xml.ReadStringViews(c.names.data(), static_cast<int>(c.names.size()), values.data());
        for (size_t i = 0; i < c.names.size(); ++i)
        {
            const std::string_view single = m_xml.ReadStringView(c.names[i], std::string_view());
            // Comparing two views looks only at length and characters, so a missing value and an
            // empty one would pass as equal. The null data pointer is what marks a missing name.
            EXPECT_EQ(values[i].data() == nullptr, single.data() == nullptr) << c.what << " " << c.names[i];
            EXPECT_EQ(values[i], single) << c.what << " " << c.names[i];
        }
    }
    // Values read in one pass are the first of their names; an empty element
    // reads as an empty text, not as a missing one.
    const char* const apNames[] = {"A", "B", "C"};
    std::string_view astrValues[3];
    m_xml.ReadStringViews(apNames, 3, astrValues);
    EXPECT_EQ(astrValues[0], "A1");
    EXPECT_EQ(astrValues[1], "B0");
    EXPECT_NE(astrValues[2].data(), nullptr);
    EXPECT_TRUE(astrValues[2].empty());
}

TEST_F(XmlDocument, StringsKeepTheirBytesThroughASaveAndLoad)
{
    // These texts are the ones XML handling tends to alter: outer blanks, blanks alone, a CR
    // before an LF, which parsers fold into one line feed, markup characters, non-ASCII UTF-8 and
    // control characters that XML 1.0 does not allow. Each is also tried as an attribute, where
    // parsers usually turn tabs and line breaks into spaces.
    const std::vector<std::string> texts = {
        "  padded  ", "   ", "line1\nline2", "cr\r\nlf", "tab\there", "<&>\"'", "Gr\xC3\xBCn \xE2\x82\xAC", "\x01\x1f",
    };
    for (size_t i = 0; i < texts.size(); ++i)
    {
        m_xml.WriteString(("S" + std::to_string(i)).c_str(), texts[i]);
        m_xml.WriteAttributeString(("a" + std::to_string(i)).c_str(), texts[i]);
    }
    ReloadXml(m_xml);
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(m_xml.ReadString(("S" + std::to_string(i)).c_str(), "?"), texts[i]) << i;
        EXPECT_EQ(m_xml.ReadAttributeString(("a" + std::to_string(i)).c_str(), "?"), texts[i]) << i;
    }
}

TEST_F(XmlDocument, BinaryBlocksRoundTripAndFailWithoutTouchingTheBuffer)
{
    std::vector<unsigned char> data(1000);
    // As 37 is odd, the pattern runs through all 256 byte values before it repeats. The length of
    // 1000 is not a multiple of three, so the encoded text also ends in padding.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 37 + 11);
    m_xml.WriteBinary("Block", data.data(), static_cast<int>(data.size()));
    m_xml.WriteString("Empty", "");
    // "AAAA" is valid Base64 for three zero bytes, fewer than the eight asked for below, so the
    // read must fail for being too short.
    m_xml.WriteString("Short", "AAAA");
    ReloadXml(m_xml);

    std::vector<unsigned char> back(data.size(), 0xEE);
    ASSERT_TRUE(m_xml.ReadBinary("Block", back.data(), static_cast<int>(back.size())));
    EXPECT_EQ(back, data);
    // Fewer bytes than written: the first ones.
    std::vector<unsigned char> head(10, 0xEE);
    ASSERT_TRUE(m_xml.ReadBinary("Block", head.data(), 10));
    EXPECT_TRUE(std::equal(head.begin(), head.end(), data.begin()));

    unsigned char guard[8];
    // The fill value differs from the zeros that "AAAA" decodes to, so even a partial copy before
    // the failure would show up in the check of all eight bytes.
    std::memset(guard, 0xEE, sizeof(guard));
    EXPECT_FALSE(m_xml.ReadBinary("Missing", guard, 8));
    EXPECT_FALSE(m_xml.ReadBinary("Empty", guard, 8));
    EXPECT_FALSE(m_xml.ReadBinary("Short", guard, 8));
    for (unsigned char b : guard)
        EXPECT_EQ(b, 0xEE);
}

// ---- serialised text ----------------------------------------------------------------

TEST(ZelMasterXMLInterface, TextHasTheDeclarationOneTabPerLevelAndLineFeedsOnly)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    xml.WriteInt("Version", 7);
    xml.AddChild("Node");
    xml.WriteAttributeInt("id", 3);
    xml.AddChild("Child");
    xml.WriteString("Text", "a\r\nb");
    xml.WriteString("Nothing", "");
    xml.ToParent();
    xml.ToParent();
    const std::string text = XmlText(xml);
    // An element that holds only text stays on one line, and an empty one closes itself. The CR is
    // written as a character reference because a raw one would be normalised away by a parser,
    // while the LF stays as it is.
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n"
                    "<Model>\n"
                    "\t<Version>7</Version>\n"
                    "\t<Node id=\"3\">\n"
                    "\t\t<Child>\n"
                    "\t\t\t<Text>a&#13;\nb</Text>\n"
                    "\t\t\t<Nothing />\n"
                    "\t\t</Child>\n"
                    "\t</Node>\n"
                    "</Model>\n");
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(ZelMasterXMLInterface, CommentGivenToNewPrecedesTheRoot)
{
    ZelMasterXMLInterface xml;
    // The second argument becomes a comment node ahead of the root, so the root is not the first
    // node of the document here.
    xml.New("Model", "made by a test");
    EXPECT_EQ(XmlText(xml), "<?xml version=\"1.0\"?>\n<!--made by a test-->\n<Model />\n");
    // Comments are not kept on load, so the root is the first node again.
    ReloadXml(xml);
    EXPECT_EQ(xml.GetTopName(), "Model");
}

// ---- locale ---------------------------------------------------------------------------

TEST(ZelMasterXMLInterface, NumbersUseAPointUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    // Without a decimal comma in force the checks would pass without proving anything, so the test
    // is skipped where no such locale can be set.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();

    ZelMasterXMLInterface xml;
    xml.New("Model");
    xml.WriteFloat("F", 1.25f);
    xml.WriteDouble("D", -0.0625);
    xml.WriteFloat("G", 0.1234567f);
    xml.WriteAttributeFloat("a", 2.5f);
    xml.WriteString("Text", "3.75");
    // The stored texts are checked before any number is read back, since a comma both written and
    // parsed under the same locale would survive the round trip unnoticed.
    EXPECT_EQ(xml.ReadString("F", ""), "1.25");
    EXPECT_EQ(xml.ReadString("D", ""), "-0.0625");
    EXPECT_EQ(xml.ReadAttributeString("a", ""), "2.5");
    ReloadXml(xml);
    EXPECT_EQ(xml.ReadFloat("F", 0.0f), 1.25f);
    EXPECT_EQ(xml.ReadDouble("D", 0.0), -0.0625);
    EXPECT_EQ(xml.ReadFloat("G", 0.0f), 0.123457f);
    EXPECT_EQ(xml.ReadAttributeFloat("a", 0.0f), 2.5f);
    // This text did not come from a number writer. A parser following the locale would stop at the
    // point and give 3 instead of 3.75.
    EXPECT_EQ(xml.ReadFloat("Text", 0.0f), 3.75f);
    EXPECT_EQ(XmlText(xml).find(','), std::string::npos);
}

TEST_F(XmlDocument, NamesSharingAHashAreToldApartOutOfOrder)
{
    // "Aa" and "BB" weigh the same in a polynomial string hash, and so do
    // their pairs: the reader's table holds these names under one hash, and
    // the texts decide.
    const char* const apNames[] = {"AaAa", "AaBB", "BBAa", "BBBB", "Other", "Aa"};
    int nValue = 0;
    // Counting starts at 1, so apNames[i] holds i + 1, which is what the backward loop expects.
    for (const char* pName : apNames)
        m_xml.WriteInt(pName, ++nValue);
    m_xml.WriteInt("AaAa", 99); // a later one of a name is never seen
    ReloadXml(m_xml);

    // Backwards, so every read but the first goes through the table.
    for (int i = 5; i >= 0; --i)
        EXPECT_EQ(m_xml.ReadInt(apNames[i], -1), i + 1) << apNames[i];
    // BB was never written, but Aa, with the same hash, was. A lookup that trusted the hash alone
    // would answer 6.
    EXPECT_EQ(m_xml.ReadInt("BB", -1), -1);
    EXPECT_EQ(m_xml.ReadInt("AaAa", -1), 1);
    // In order again after an out-of-order read.
    EXPECT_EQ(m_xml.ReadInt("AaBB", -1), 2);
    EXPECT_EQ(m_xml.ReadInt("BBAa", -1), 3);
}

// Reads that skip a few values find them a few children on; a name that an
// earlier (skipped) child bears, or one sharing its hash, is still its first.
TEST_F(XmlDocument, ReadsThatSkipAheadFindTheFirstElementOfTheName)
{
    // The values are the positions from 1 to 9: A is at 1 and 4, C at 3 and 9, and the colliding
    // AaAa and BBBB at 5 and 7.
    const char* const apNames[] = {"A", "B", "C", "A", "AaAa", "D", "BBBB", "E", "C"};
    int nValue = 0;
    for (const char* pName : apNames)
        m_xml.WriteInt(pName, ++nValue);
    ReloadXml(m_xml);
    struct Case
    {
        // The names to read, separated by blanks, with one expected value for each in the same
        // order.
        const char* m_pReads;
        std::vector<int> m_vExpected;
    };
    // In the first case, after C at 3 the next A ahead is at 4, yet the answer must be 1. In the
    // last, after D at 6 a C lies ahead at 9, but the first is at 3, and X does not exist, so the
    // default -1 comes back.
    const Case cases[] = {
        {"C A D E", {3, 1, 6, 8}},
        {"D A C", {6, 1, 3}},
        {"BBBB AaAa E", {7, 5, 8}},
        {"B D C E X", {2, 6, 3, 8, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pReads);
        ReloadXml(m_xml); // a fresh memory of what was read
        std::istringstream reads(c.m_pReads);
        std::string strName;
        for (int nExpected : c.m_vExpected)
        {
            // Stops the test if a case lists fewer names than expected values, as strName would
            // otherwise not hold a name to read.
            ASSERT_TRUE(reads >> strName);
            EXPECT_EQ(m_xml.ReadInt(strName.c_str(), -1), nExpected) << strName;
        }
    }
}
