/*
 * Exercises how a document writes its objects as XML elements and reads them back, one element per
 * call of WriteObject or ReadObject. Most reader tests build small files from text, walk a group
 * with ReadGroup and compare the returned pointers with the state of the model: a made object is
 * returned, an updated or dropped one gives null. A full load goes through generators, links and
 * nodes in that order, because links look up generators in a map filled by the generator pass and
 * nodes need their generator and parent to exist. The later tests cover lookups, a write and read
 * round trip, and the undo names.
 */
#include "../model/ModelTestFixture.h"
#include "DocumentTestSupport.h"

#include "ZelLight.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "document/LoadNodeIndex.h"
#include "document/TreeDocument.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The text with the contents of the "Properties" element of every element
// with the tag (e.g. "Force") collapsed to the empty element.
std::string WithoutObjectProperties(std::string strText, const std::string& strTag)
{
    // The three tabs fix the depth: root, group, object. The "Properties" of the "Window" element
    // sits one level higher and is never matched. The start tag includes its closing bracket, so
    // "<Force>" does not match the group element "<Forces>".
    const std::string strOpen = "\t\t\t<Properties>\n";
    const std::string strClose = "\t\t\t</Properties>\n";
    const std::string strStart = "<" + strTag + ">";
    const std::string strEndTag = "</" + strTag + ">";
    size_t nObject = 0;
    while ((nObject = strText.find(strStart, nObject)) != std::string::npos)
    {
        const size_t nEnd = strText.find(strEndTag, nObject);
        const size_t nOpen = strText.find(strOpen, nObject);
        // An object whose properties are already empty has no opening line of its own, so the
        // search runs on into a later object or finds nothing. Such an object is left as it is;
        // stepping on by one character keeps the loop from finding the same tag again.
        if (nEnd == std::string::npos || nOpen == std::string::npos || nOpen > nEnd)
        {
            ++nObject;
            continue;
        }
        const size_t nClose = strText.find(strClose, nOpen);
        if (nClose == std::string::npos)
            break;
        // Replaces everything from the opening line through the line break of the closing one. The
        // text before nObject is untouched, so the position stays valid although the string
        // shrinks.
        strText.replace(nOpen, nClose + strClose.size() - nOpen, "\t\t\t<Properties />\n");
        ++nObject;
    }
    return strText;
}


using document_test::Guid;
using document_test::GuidText;

// Kept in one place because the test counts console lines that contain exactly this text.
const char* const kLockMessage = "<error>Serializer should not be used during another serialization.\n";

// The document with its guarded state open to the tests, a persistence hook
// that can try to leave its "Extra" element, and a record of the objects
// handed to the view.
class TestDocument : public CTreeDocument
{
public:
    using CTreeDocument::m_bSerializing;
    using CTreeDocument::m_mapReadGenerators;
    using CTreeDocument::m_vRedo;
    using CTreeDocument::m_vUndo;

    // Called while the object's "Extra" element is being written. With m_bEscape set, it climbs as
    // far up as it can before writing, and the value must still land inside "Extra".
    void WriteXml(ZelMasterXMLInterface& xml) override
    {
        if (!m_bEscape)
            return;
        xml.ToTop();
        xml.ToParent();
        xml.ToParent();
        xml.WriteBool("Escaped", true);
    }
    // Records instead of showing, so a test can check which objects reach the view and in what
    // order.
    void AddDisplayObject(ZelDisplayObject* pObject) override { m_vShown.push_back(pObject); }

    bool m_bEscape = false;
    std::vector<ZelDisplayObject*> m_vShown;
};

// Element texts for hand-made files.
std::string GeneratorXml(const std::string& strType, const std::string& strGuid, const std::string& strName,
                         int nLevel = 1)
{
    // The arguments go into the text unescaped, so callers pass text that is already valid XML.
    // The child elements stand in the order the writer uses for a generator.
    return "<Generator Type=\"" + strType + "\"><Level>" + std::to_string(nLevel) + "</Level><Name>" + strName +
           "</Name><GUID>" + strGuid + "</GUID><Hidden>false</Hidden><Extra/><Properties/></Generator>";
}

// Leaves out the name, the hidden flag and the two trailing elements that a written link has, so
// the link tests also show that the reader does without them.
std::string LinkXml(const std::string& strSource, const std::string& strTarget, const std::string& strGuid)
{
    return "<Link><SourceGUID>" + strSource + "</SourceGUID><TargetGUID>" + strTarget + "</TargetGUID><GUID>" +
           strGuid + "</GUID></Link>";
}

// Takes the generator, the parent and the node's own identifier in this order. All three are plain
// strings, so swapped arguments would compile unnoticed.
std::string NodeXml(const std::string& strType, const std::string& strGenerator, const std::string& strParent,
                    const std::string& strGuid)
{
    return "<Node Type=\"" + strType + "\"><GeneratorGUID>" + strGenerator + "</GeneratorGUID><ParentGUID>" +
           strParent + "</ParentGUID><GUID>" + strGuid + "</GUID><Hidden>false</Hidden></Node>";
}

std::string FileXml(const std::string& strGenerators, const std::string& strLinks, const std::string& strNodes)
{
    // An empty argument leaves its group element out altogether instead of writing an empty one;
    // ReadGroup then returns an empty list for that group.
    std::string strText = "<Verdaxion Version=\"7\">";
    if (!strGenerators.empty())
        strText += "<Generators>" + strGenerators + "</Generators>";
    if (!strLinks.empty())
        strText += "<Links>" + strLinks + "</Links>";
    if (!strNodes.empty())
        strText += "<Nodes>" + strNodes + "</Nodes>";
    return strText + "</Verdaxion>";
}

// Offers the building blocks for the tests: helpers that set up objects directly in the model, and
// helpers that feed parsed XML to the reader as a load would. The tests own the order of calls, so
// state such as the map of read generators has to be cleared by whoever reads repeatedly.
class DocumentObjects : public ::testing::Test
{
protected:
    CTreeModel& Model() { return m_document.GetTreeModel(); }

    CGenerator* MakeSpine(const char* pName)
    {
        // The new generator is registered with the model but has no link yet; tests that need one
        // create it themselves.
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Find("Spine"));
        pGenerator->SetName(pName);
        return pGenerator;
    }

    CNode* AddNode(CGenerator* pGenerator, CNode* pParent)
    {
        // A node is tied in from three sides: its pointer to the generator, the generator's node
        // list and the parent's children. The tests check both the list and the tree, so leaving
        // one out would give a half-connected node.
        CNode* pNode = pGenerator->CreateNode();
        pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        return pNode;
    }

    // Reads every item of the group (children of other names are handed to
    // the reader too); the answers in document order. The cursor ends on the root.
    std::vector<ZelPropertyContainer*> ReadGroup(ZelMasterXMLInterface& xml, const char* pGroup, bool bInPlace,
                                                 bool bKeepGuid, CGenerator* pTarget = nullptr)
    {
        // Starting from the root makes the call independent of where the cursor stands. A missing
        // or empty group gives an empty list.
        std::vector<ZelPropertyContainer*> results;
        xml.ToTop();
        if (xml.ToChild(pGroup) && xml.ToFirstChild())
        {
            // The cursor already stands on the first child here, hence the check at the end.
            // Moving to the next sibling works only if the reader put the cursor back on the
            // element, which the expectation inside verifies.
            do
            {
                const std::string strBefore = xml.GetCurrentName();
                // Null answers are kept, so an index in the result is the position of the element
                // in the file.
                results.push_back(m_document.ReadObject(xml, bInPlace, bKeepGuid, pTarget));
                EXPECT_EQ(strBefore, xml.GetCurrentName()) << "the reader leaves the cursor on the element";
            } while (xml.ToNextSibling());
        }
        xml.ToTop();
        return results;
    }

    // Reads the groups of a file the way a model load does: generators,
    // links, then nodes, all new, identifiers kept, with the node index.
    void LoadGroups(ZelMasterXMLInterface& xml)
    {
        // The index has to exist before the nodes are read, and it ends with this function. A
        // later call of Node() therefore searches the tree itself.
        LoadNodeIndex::Scope index;
        // Entries from an earlier read would join links to generators of that read, or to deleted
        // ones. The map is cleared again at the end so that no pointers outlive the load.
        m_document.m_mapReadGenerators.clear();
        ReadGroup(xml, "Generators", false, true);
        ReadGroup(xml, "Links", false, true);
        m_vNodeResults = ReadGroup(xml, "Nodes", false, true);
        m_document.m_mapReadGenerators.clear();
    }

    // Short forms for identifiers given as small numbers; the answer is null when no object
    // carries that identifier.
    CGenerator* Generator(uint32_t uiGuid) { return m_document.FindGenerator(Guid(uiGuid)); }
    CNode* Node(uint32_t uiGuid) { return m_document.FindNode(Guid(uiGuid)); }

    // Declared before the document, so it is constructed first and destroyed last, and the
    // document has an application around it for its whole life.
    ModelTestApp m_app;
    TestDocument m_document;
    std::vector<ZelPropertyContainer*> m_vNodeResults;
};

// --- writer ------------------------------------------------------------------------------------

TEST_F(DocumentObjects, RootElementCarriesTheModelVersion)
{
    // Writing the root element a second time into the same interface starts over: the second text
    // again holds a single root. The version appears without trailing zeros, 7 as "7" and 6.5 as
    // "6.5".
    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<Verdaxion Version=\"7\" />\n", XmlText(xml));
    Model().SetVersion(6.5f);
    m_document.WriteRootElement(&xml);
    EXPECT_EQ("<?xml version=\"1.0\"?>\n<Verdaxion Version=\"6.5\" />\n", XmlText(xml));
}

TEST_F(DocumentObjects, ElementFrameOfTheDocumentForcesCollisionObjectsAndLinks)
{
    // Fixed names and identifiers make the complete text predictable. Wind alone is hidden, so
    // both values of the flag show up in the output.
    m_document.SetName("Oak");
    m_document.m_guid = Guid(1);
    CForceObject* pForce = CreateForceObject(&Model());
    pForce->SetName("Wind");
    pForce->m_guid = Guid(2);
    pForce->SetHidden(true);
    CCollisionObject* pCollision = CreateCollisionObject(&Model());
    pCollision->SetName("Guard");
    pCollision->m_guid = Guid(3);
    CGenerator* pTree = Model().GetTreeGenerator();
    pTree->m_guid = Guid(4);
    CGenerator* pBranches = MakeSpine("Branches");
    pBranches->m_guid = Guid(5);
    CLink* pLink = CreateLink(&Model(), pTree, pBranches);
    pLink->m_guid = Guid(6);

    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    m_document.WriteObject(&m_document, xml, 0, false);
    m_document.WriteObject(pForce, xml, 0, false);
    m_document.WriteObject(pCollision, xml, 0, false);
    m_document.WriteObject(pLink, xml, 0, false);
    // A second object of a kind joins its container.
    CForceObject* pSecond = CreateForceObject(&Model());
    // Written last, after the links, yet expected next to Wind: a group element is created on
    // first use and found again later, so the groups keep the order in which they first appeared.
    pSecond->SetName("Gust");
    pSecond->m_guid = Guid(7);
    m_document.WriteObject(pSecond, xml, 0, false);
    EXPECT_EQ("Verdaxion", xml.GetCurrentName()) << "the writer leaves the cursor where it was";

    // The document's own "Window" has no hidden flag and no group around it. The link's name joins
    // the names of its two generators, and its angle bracket is escaped in the text.
    const std::string strExpected = "<?xml version=\"1.0\"?>\n"
                                    "<Verdaxion Version=\"7\">\n"
                                    "\t<Window>\n"
                                    "\t\t<Name>Oak</Name>\n"
                                    "\t\t<GUID>" + GuidText(1) + "</GUID>\n"
                                    "\t\t<Extra />\n"
                                    "\t\t<Properties />\n"
                                    "\t</Window>\n"
                                    "\t<Forces>\n"
                                    "\t\t<Force>\n"
                                    "\t\t\t<Name>Wind</Name>\n"
                                    "\t\t\t<GUID>" + GuidText(2) + "</GUID>\n"
                                    "\t\t\t<Hidden>true</Hidden>\n"
                                    "\t\t\t<Extra />\n"
                                    "\t\t\t<Properties />\n"
                                    "\t\t</Force>\n"
                                    "\t\t<Force>\n"
                                    "\t\t\t<Name>Gust</Name>\n"
                                    "\t\t\t<GUID>" + GuidText(7) + "</GUID>\n"
                                    "\t\t\t<Hidden>false</Hidden>\n"
                                    "\t\t\t<Extra />\n"
                                    "\t\t\t<Properties />\n"
                                    "\t\t</Force>\n"
                                    "\t</Forces>\n"
                                    "\t<CollisionObjects>\n"
                                    "\t\t<CollisionObject>\n"
                                    "\t\t\t<Name>Guard</Name>\n"
                                    "\t\t\t<GUID>" + GuidText(3) + "</GUID>\n"
                                    "\t\t\t<Hidden>false</Hidden>\n"
                                    "\t\t\t<Extra />\n"
                                    "\t\t\t<Properties />\n"
                                    "\t\t</CollisionObject>\n"
                                    "\t</CollisionObjects>\n"
                                    "\t<Links>\n"
                                    "\t\t<Link>\n"
                                    "\t\t\t<SourceGUID>" + GuidText(4) + "</SourceGUID>\n"
                                    "\t\t\t<TargetGUID>" + GuidText(5) + "</TargetGUID>\n"
                                    "\t\t\t<Name>Tree-&gt;Branches</Name>\n"
                                    "\t\t\t<GUID>" + GuidText(6) + "</GUID>\n"
                                    "\t\t\t<Hidden>false</Hidden>\n"
                                    "\t\t\t<Extra />\n"
                                    "\t\t\t<Properties />\n"
                                    "\t\t</Link>\n"
                                    "\t</Links>\n"
                                    "</Verdaxion>\n";
    // Forces and collision objects write their properties like every
    // object; the frame around them is what this test pins down (the
    // properties are the objects' own tests').
    const std::string strText = XmlText(xml);
    // These two checks have to come before the collapsing. An object written without any
    // properties would look just like a collapsed one, and the comparison after them could not
    // tell the difference.
    EXPECT_NE(std::string::npos, strText.find("<Name>Force:Type</Name>"));
    EXPECT_NE(std::string::npos, strText.find("<Name>Collision object:Radius</Name>"));
    // Only forces and collision objects are collapsed. The empty "Properties" of the window and
    // the link are what the writer itself produced.
    EXPECT_EQ(strExpected, WithoutObjectProperties(WithoutObjectProperties(strText, "Force"), "CollisionObject"));
}

TEST_F(DocumentObjects, HeadsOfTheLightGeneratorsAndNodes)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    pTree->m_guid = Guid(4);
    Model().m_guid = Guid(8);
    CStartNode* pRoot = Model().GetRootNode();
    pRoot->m_guid = Guid(9);
    CGenerator* pBranches = MakeSpine("Branches");
    // Set to 2 so that the offset of 3 passed to the writer below can be told apart from the level
    // itself: 2 + 3 = 5.
    pBranches->SetLevel(2);
    CNode* pChild = AddNode(pBranches, pRoot);

    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    m_document.WriteObject(pBranches, xml, 3, false);
    m_document.WriteObject(pRoot, xml, 0, false);
    m_document.WriteObject(pChild, xml, 0, false);
    m_document.WriteObject(Model().GetLight(), xml, 0, false);

    // The groups stand in the order of the first write into each, and both nodes share one. The
    // light has no group; its element sits directly under the root.
    EXPECT_EQ((std::vector<std::string>{"Generators", "Nodes", "Light"}), ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("Light"));
    EXPECT_EQ("Name", ChildNames(xml).front());
    EXPECT_EQ(GuidToText(Model().GetLight()->m_guid), xml.ReadString("GUID", ""));
    EXPECT_EQ((std::vector<std::string>{"Name", "GUID", "Hidden", "Extra", "Properties"}), ChildNames(xml));
    xml.ToTop();

    ASSERT_TRUE(xml.ToChild("Generators"));
    ASSERT_TRUE(xml.ToChild("Generator"));
    // The type is the name of the node template the generator was made from, not the generator's
    // own name, "Branches".
    EXPECT_EQ("Spine", xml.ReadAttributeString("Type", ""));
    EXPECT_EQ(5, xml.ReadInt("Level", 0)) << "level offset plus the generator's level";
    EXPECT_EQ((std::vector<std::string>{"Level", "Name", "GUID", "Hidden", "Extra", "Properties"}), ChildNames(xml));
    EXPECT_EQ(GuidToText(pBranches->m_guid), xml.ReadString("GUID", ""));
    EXPECT_EQ("Branches", xml.ReadString("Name", ""));

    xml.ToTop();
    ASSERT_TRUE(xml.ToChild("Nodes"));
    // The first child is the root node, since it was written before the node below it. A reader
    // depends on that order, because a parent must exist when its child is read.
    ASSERT_TRUE(xml.ToFirstChild());
    EXPECT_EQ("Tree", xml.ReadAttributeString("Type", ""));
    EXPECT_EQ(GuidText(4), xml.ReadString("GeneratorGUID", ""));
    // No node element carries this identifier, so a reader cannot look the root's parent up among
    // the nodes. The loading tests use 99 for the same situation.
    EXPECT_EQ(GuidText(8), xml.ReadString("ParentGUID", "")) << "the root node's parent is the model";
    EXPECT_EQ(GuidText(9), xml.ReadString("GUID", ""));
    EXPECT_EQ((std::vector<std::string>{"GeneratorGUID", "ParentGUID", "Name", "GUID", "Hidden", "Extra",
                                        "Properties"}),
              ChildNames(xml));
    ASSERT_TRUE(xml.ToNextSibling());
    EXPECT_EQ("Spine", xml.ReadAttributeString("Type", ""));
    EXPECT_EQ(GuidToText(pBranches->m_guid), xml.ReadString("GeneratorGUID", ""));
    EXPECT_EQ(GuidText(9), xml.ReadString("ParentGUID", ""));
}

// The last argument selects template mode. The document, the light, forces, collision objects and
// nodes are then skipped without a message, so callers can hand over any object and need not
// filter first.
TEST_F(DocumentObjects, TemplateModeWritesOnlyGeneratorsAndLinks)
{
    CGenerator* pBranches = MakeSpine("Branches");
    CLink* pLink = CreateLink(&Model(), Model().GetTreeGenerator(), pBranches);
    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    m_document.WriteObject(&m_document, xml, 0, true);
    m_document.WriteObject(Model().GetLight(), xml, 0, true);
    m_document.WriteObject(CreateForceObject(&Model()), xml, 0, true);
    m_document.WriteObject(CreateCollisionObject(&Model()), xml, 0, true);
    m_document.WriteObject(Model().GetRootNode(), xml, 0, true);
    m_document.WriteObject(pBranches, xml, 0, true);
    m_document.WriteObject(pLink, xml, 0, true);
    // Anything else is no object of a model file.
    m_document.WriteObject(&Model(), xml, 0, false);
    // The model was handed over outside template mode and still left nothing behind.
    EXPECT_EQ((std::vector<std::string>{"Generators", "Links"}), ChildNames(xml));
    EXPECT_FALSE(m_document.IsSerializing());
}

TEST_F(DocumentObjects, SecondSerializerRunIsRefused)
{
    // Set by hand to imitate a serialization in progress. Both entry points, writing an object and
    // setting the folder, have to notice it.
    m_document.m_bSerializing = true;
    ZelMasterXMLInterface xml;
    xml.New("Verdaxion");
    m_document.WriteObject(Model().GetTreeGenerator(), xml, 0, false);
    EXPECT_TRUE(ChildNames(xml).empty());
    m_app.m_strAppDirectory = "/opt/verdaxion";
    m_document.SetAppSerializeFolder();
    EXPECT_EQ("", m_document.GetSerializeFolder());
    // One message for each of the two refused calls; neither left an effect, as the empty element
    // and the empty folder above show.
    EXPECT_EQ(2u, m_app.CountConsole(kLockMessage));
    EXPECT_TRUE(m_document.IsSerializing()) << "the refused call leaves the running one its lock";

    m_document.m_bSerializing = false;
    m_document.SetAppSerializeFolder();
    // The folder is the application's directory with a slash appended. The lock is taken and given
    // back within the call, so the flag is clear afterwards.
    EXPECT_EQ("/opt/verdaxion/", m_document.GetSerializeFolder());
    EXPECT_FALSE(m_document.IsSerializing());
}

TEST_F(DocumentObjects, PersistenceHookCannotLeaveItsExtraElement)
{
    m_document.m_bEscape = true;
    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    m_document.WriteObject(&m_document, xml, 0, false);
    // Had the hook escaped, its value would turn up beside "Window" here or among the children of
    // "Window" in the next check. It is expected inside "Extra" instead.
    EXPECT_EQ((std::vector<std::string>{"Window"}), ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("Window"));
    EXPECT_EQ((std::vector<std::string>{"Name", "GUID", "Extra", "Properties"}), ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("Extra"));
    EXPECT_TRUE(xml.ReadBool("Escaped", false));
}

// --- reader: dispatch, the document and the light ------------------------------------------------

TEST_F(DocumentObjects, UnknownElementIsReported)
{
    // The element is read directly as the root of its text. The name alone decides how an element
    // is handled, and an unknown one gives null and a single message.
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Gadget><Name>x</Name></Gadget>"));
    EXPECT_EQ(nullptr, m_document.ReadObject(xml, false, true, nullptr));
    EXPECT_EQ(1u, m_app.CountConsole("<error>Unknown object [Gadget] found in XML file.\n"));
}

TEST_F(DocumentObjects, DocumentAndLightAreReadInPlaceAndNeverMade)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Verdaxion><Window><Name>Birch</Name></Window>"
                                 "<Light><Name>Sun</Name><Hidden>true</Hidden><IsolateHidden>true</IsolateHidden>"
                                 "</Light><Fan><Name>Fan</Name></Fan><Assets/></Verdaxion>"));
    // The pointer and the number of children are noted first, to show afterwards that the light
    // was updated and neither replaced nor joined by a second one.
    ZelLight* pLight = Model().GetLight();
    const size_t nChildren = Model().GetChildren().size();
    // "Fan" and "Assets" belong to the names the reader accepts without making anything and
    // without reporting an unknown object.
    for (const char* pGroup : {"Window", "Light", "Fan", "Assets"})
    {
        xml.ToTop();
        ASSERT_TRUE(xml.ToChild(pGroup));
        // Null is the regular answer for an update in place, not a sign of failure; the checks
        // after the loop show that the values did arrive.
        EXPECT_EQ(nullptr, m_document.ReadObject(xml, true, true, nullptr)) << pGroup;
#ifdef NDEBUG
        // Reading these elements other than in place is tried only where NDEBUG is defined, the
        // setting that also turns assert off. The answer is null there too, and nothing is made.
        EXPECT_EQ(nullptr, m_document.ReadObject(xml, false, true, nullptr)) << pGroup;
#endif
    }
    EXPECT_STREQ("Birch", m_document.GetName());
    EXPECT_EQ(pLight, Model().GetLight());
    EXPECT_STREQ("Sun", pLight->GetName());
    EXPECT_TRUE(pLight->IsHiddenSelf());
    // The "IsolateHidden" element ends up in the flag that IsHiddenByParent reports, separate from
    // the object's own "Hidden".
    EXPECT_TRUE(pLight->IsHiddenByParent());
    EXPECT_EQ(nChildren, Model().GetChildren().size());
    EXPECT_EQ(0u, m_app.CountConsole("Unknown object"));
}

TEST_F(DocumentObjects, MissingOrMarkedNameLeavesTheName)
{
    m_document.SetName("Keep");
    ZelMasterXMLInterface xml;
    // The second text is the reader's marker for a missing value, escaped for XML. Taken
    // literally, it would become the document's name.
    for (const char* pText : {"<Window/>", "<Window><Name>&amp;$UNKNOWN&amp;$</Name></Window>"})
    {
        ASSERT_TRUE(LoadXmlText(xml, pText));
        m_document.ReadObject(xml, true, true, nullptr);
        EXPECT_STREQ("Keep", m_document.GetName()) << pText;
    }
}

// --- reader: forces and collision objects ---------------------------------------------------------

TEST_F(DocumentObjects, ForcesAndCollisionObjectsAreMadeOrUpdatedAndShown)
{
    // Gets the identifier that the file names, so the read in place can find it. The file asks for
    // a different name and for hidden, so an update is visible.
    CForceObject* pForce = CreateForceObject(&Model());
    pForce->m_guid = Guid(2);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Verdaxion><Forces><Force><Name>Breeze</Name><GUID>" + GuidText(2) +
                                     "</GUID><Hidden>true</Hidden></Force></Forces>"
                                     "<CollisionObjects><CollisionObject><Name>Guard</Name><GUID>" +
                                     GuidText(3) + "</GUID></CollisionObject></CollisionObjects></Verdaxion>"));

    // In place the force is found by its identifier and updated.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{nullptr}), ReadGroup(xml, "Forces", true, true));
    ASSERT_EQ(1u, Model().GetForces().size());
    EXPECT_STREQ("Breeze", pForce->GetName());
    EXPECT_TRUE(pForce->IsHiddenSelf());

    // Otherwise a new one is made; it keeps the identifier it was made with.
    std::vector<ZelPropertyContainer*> made = ReadGroup(xml, "Forces", false, true);
    ASSERT_EQ(2u, Model().GetForces().size());
    EXPECT_EQ(Model().GetForces()[1], made[0]);
    // The identifier in the file is ignored even though the call asks to keep identifiers. For
    // forces and collision objects it serves to find an existing object, not to name a new one.
    EXPECT_NE(Guid(2), Model().GetForces()[1]->m_guid);

    // Not found in place: made as well.
    made = ReadGroup(xml, "CollisionObjects", true, true);
    ASSERT_EQ(1u, Model().GetCollisionObjects().size());
    CCollisionObject* pCollision = Model().GetCollisionObjects()[0];
    EXPECT_EQ(pCollision, made[0]);
    EXPECT_STREQ("Guard", pCollision->GetName());
    EXPECT_NE(Guid(3), pCollision->m_guid);

    // Updated objects are handed to the view just like new ones, in the order of reading: the
    // updated force, the force made by the second read, then the collision object.
    EXPECT_EQ((std::vector<ZelDisplayObject*>{pForce, Model().GetForces()[1], pCollision}), m_document.m_vShown);
}

// --- reader: generators and links -------------------------------------------------------------------

TEST_F(DocumentObjects, KeptAndNewIdentifiersBothLinkUp)
{
    const std::string strFile = FileXml(GeneratorXml("Spine", GuidText(10), "Trunk", 1) +
                                            GeneratorXml("Spine", GuidText(11), "Branches", 2),
                                        LinkXml(GuidText(10), GuidText(11), GuidText(12)), "");
    // With kept identifiers the generators carry 10 and 11 after the read; otherwise they get new
    // ones. The links must come out the same in both rounds.
    for (bool bKeepGuid : {true, false})
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, strFile));
        // In the second round the entries of the first would point to generators that were deleted
        // at the end of it.
        m_document.m_mapReadGenerators.clear();
        ReadGroup(xml, "Generators", false, bKeepGuid);
        const std::vector<CGenerator*>& generators = Model().GetGenerators();
        ASSERT_EQ(3u, generators.size()) << "the Tree generator and the two read";
        CGenerator* pTrunk = generators[1];
        CGenerator* pBranches = generators[2];
        EXPECT_STREQ("Trunk", pTrunk->GetName());
        EXPECT_EQ(1, pTrunk->GetLevel());
        EXPECT_EQ(2, pBranches->GetLevel());
        EXPECT_EQ(bKeepGuid, pTrunk->m_guid == Guid(10)) << bKeepGuid;
        EXPECT_EQ(bKeepGuid, pBranches->m_guid == Guid(11)) << bKeepGuid;
        // The key is the text from the file, not the identifier the generator ended up with. That
        // is how a link can name a generator whose identifier was replaced.
        EXPECT_EQ(pTrunk, m_document.m_mapReadGenerators[GuidText(10)]);

        // The links of the same read find the generators by the texts of
        // their elements, whatever identifiers they received.
        std::vector<ZelPropertyContainer*> links = ReadGroup(xml, "Links", false, bKeepGuid);
        ASSERT_EQ(1u, Model().GetLinks().size());
        CLink* pLink = Model().GetLinks()[0];
        EXPECT_EQ(pLink, links[0]);
        EXPECT_EQ(pTrunk, pLink->GetSource());
        EXPECT_EQ(pBranches, pLink->GetTarget());
        EXPECT_NE(Guid(12), pLink->m_guid) << "a link keeps the identifier it was made with";

        // Brings the model back to the Tree generator alone, so the counts and indices of the next
        // round hold again.
        Model().DeleteObjects({pLink, pTrunk, pBranches}, false);
    }
}

TEST_F(DocumentObjects, GeneratorReadInPlaceIsUpdated)
{
    // Carries the identifier of the element, so it is found and takes over the name and level 4.
    // The count stays at two, the Tree generator and this one.
    CGenerator* pBranches = MakeSpine("Branches");
    pBranches->m_guid = Guid(11);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, FileXml(GeneratorXml("Spine", GuidText(11), "Renamed", 4), "", "")));
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{nullptr}), ReadGroup(xml, "Generators", true, true));
    EXPECT_EQ(2u, Model().GetGenerators().size());
    EXPECT_STREQ("Renamed", pBranches->GetName());
    EXPECT_EQ(4, pBranches->GetLevel());
}

TEST_F(DocumentObjects, GeneratorOfUnknownOrMismatchedTypeIsSkipped)
{
    CGenerator* pTarget = MakeSpine("Target");
    pTarget->SetLevel(3);
    ZelMasterXMLInterface xml;
    // Five elements: an unknown type, no type at all, a known type in the wrong case, a known type
    // that does not fit the target, and a fitting one. The last asks for level 7 so that a changed
    // target level would show.
    ASSERT_TRUE(LoadXmlText(xml, FileXml(GeneratorXml("Fern", GuidText(10), "Fern") +
                                             "<Generator><Name>NoType</Name></Generator>" +
                                             GeneratorXml("spine", GuidText(11), "Lower") +
                                             GeneratorXml("Leaf", GuidText(12), "Leaves") +
                                             GeneratorXml("Spine", GuidText(13), "Poured", 7),
                                         "", "")));
    const size_t nBefore = Model().GetGenerators().size();
    // Into a target only its own kind is read; nothing is made.
    std::vector<ZelPropertyContainer*> results = ReadGroup(xml, "Generators", false, true, pTarget);
    // The fitting element is poured into the target, but since nothing was made, its answer is
    // null like the others.
    EXPECT_EQ(std::vector<ZelPropertyContainer*>(5, nullptr), results);
    EXPECT_EQ(nBefore, Model().GetGenerators().size());
    EXPECT_STREQ("Target", pTarget->GetName()) << "a target keeps its name";
    EXPECT_EQ(3, pTarget->GetLevel()) << "and its level";
    // A read into a target does not register the generator for links.
    EXPECT_TRUE(m_document.m_mapReadGenerators.empty());

    // Without a target only the known types are made.
    results = ReadGroup(xml, "Generators", false, true);
    // The first three fail for their type: unknown, missing, and "spine", since types are compared
    // with regard to case. The last two are made, hence the count of two more.
    EXPECT_EQ(nullptr, results[0]);
    EXPECT_EQ(nullptr, results[1]);
    EXPECT_EQ(nullptr, results[2]);
    EXPECT_NE(nullptr, results[3]);
    EXPECT_NE(nullptr, results[4]);
    EXPECT_EQ(nBefore + 2, Model().GetGenerators().size());
}

TEST_F(DocumentObjects, LinkWithoutBothGeneratorsIsDropped)
{
    CGenerator* pTrunk = MakeSpine("Trunk");
    pTrunk->m_guid = Guid(10);
    // The four links lack an end in different ways: an unknown target, an unknown source, a source
    // given as the marker for a missing value, and no source element at all.
    const std::string strLinks = LinkXml(GuidText(10), GuidText(99), GuidText(20)) +
                                 LinkXml(GuidText(99), GuidText(10), GuidText(21)) +
                                 LinkXml("&amp;$UNKNOWN&amp;$", GuidText(10), GuidText(22)) +
                                 "<Link><TargetGUID>" + GuidText(10) + "</TargetGUID></Link>";
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, FileXml("", strLinks, "")));
    // Not in place, the empty map finds no generator, not even Trunk. In place, Trunk is found by
    // its identifier but the other end is not. One missing end is enough to drop the link.
    for (bool bInPlace : {false, true})
    {
        EXPECT_EQ(std::vector<ZelPropertyContainer*>(4, nullptr), ReadGroup(xml, "Links", bInPlace, true));
        EXPECT_TRUE(Model().GetLinks().empty()) << "the links made for them are deleted again";
    }
}

TEST_F(DocumentObjects, InPlaceLinkEndsAreFoundByIdentifier)
{
    CGenerator* pTrunk = MakeSpine("Trunk");
    pTrunk->m_guid = Guid(10);
    CGenerator* pBranches = MakeSpine("Branches");
    pBranches->m_guid = Guid(11);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, FileXml("", LinkXml(GuidText(10), GuidText(11), GuidText(20)), "")));
    // Not in place the map alone names generators: nothing is linked.
    EXPECT_EQ(std::vector<ZelPropertyContainer*>(1, nullptr), ReadGroup(xml, "Links", false, true));
    EXPECT_TRUE(Model().GetLinks().empty());
    // The same text now succeeds, because a read in place looks for the ends in the model itself.
    // No link with this identifier exists yet, so one is made and returned.
    std::vector<ZelPropertyContainer*> results = ReadGroup(xml, "Links", true, true);
    ASSERT_EQ(1u, Model().GetLinks().size());
    EXPECT_EQ(Model().GetLinks()[0], results[0]);
    EXPECT_EQ(pTrunk, Model().GetLinks()[0]->GetSource());
    EXPECT_EQ(pBranches, Model().GetLinks()[0]->GetTarget());
}

TEST_F(DocumentObjects, LinkClosingACycleIsDropped)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    pTree->m_guid = Guid(1);
    CGenerator* pTrunk = MakeSpine("Trunk");
    pTrunk->m_guid = Guid(10);
    CGenerator* pBranches = MakeSpine("Branches");
    pBranches->m_guid = Guid(11);
    // Lays out the chain Tree - Trunk - Branches that the first two links of the file would close
    // into a loop.
    CreateLink(&Model(), pTree, pTrunk);
    CLink* pExisting = CreateLink(&Model(), pTrunk, pBranches);
    pExisting->m_guid = Guid(20);
    ZelMasterXMLInterface xml;
    // The first link runs from Branches back to Tree, the second joins Trunk to itself. The third
    // is the existing one; a check that counted the link against itself would wrongly reject it.
    ASSERT_TRUE(LoadXmlText(xml, FileXml("",
                                         LinkXml(GuidText(11), GuidText(1), GuidText(30)) +
                                             LinkXml(GuidText(10), GuidText(10), GuidText(31)) +
                                             // The existing link read again, unchanged: no cycle.
                                             LinkXml(GuidText(10), GuidText(11), GuidText(20)),
                                         "")));
    std::vector<ZelPropertyContainer*> results = ReadGroup(xml, "Links", true, true);
    // Null has two meanings here: the first two links were dropped, the third was updated. The
    // number of links and the two messages below tell them apart.
    EXPECT_EQ(std::vector<ZelPropertyContainer*>(3, nullptr), results);
    ASSERT_EQ(2u, Model().GetLinks().size());
    EXPECT_EQ(pExisting, Model().GetLinks()[1]);
    EXPECT_EQ(pBranches, pExisting->GetTarget());
    EXPECT_EQ(2u, m_app.CountConsole("would close a cycle of generators"));
}

// --- reader: nodes -------------------------------------------------------------------------------

// Tree generator 1, Spine generator 2; root node 100.
class DocumentNodes : public DocumentObjects
{
protected:
    // Empties the model of the Tree generator and root node it starts with. The ones in the files
    // are then the first of their kind, and a list of generators begins with those from the file.
    void SetUp() override { Model().Clear(true, false); }

    std::string Generators() const
    {
        return GeneratorXml("Tree", GuidText(1), "Tree", 0) + GeneratorXml("Spine", GuidText(2), "Branches", 1);
    }
    std::string Links() const { return LinkXml(GuidText(1), GuidText(2), GuidText(3)); }
};

TEST_F(DocumentNodes, TreeIsRebuiltWithItsIdentifiers)
{
    ZelMasterXMLInterface xml;
    // The root names 99 as its parent, which no element carries; a root node is hung under the
    // model regardless. Nodes 101 and 102 go below the root and 103 below 101, each listed after
    // its parent.
    ASSERT_TRUE(LoadXmlText(xml, FileXml(Generators(), Links(),
                                         NodeXml("Tree", GuidText(1), GuidText(99), GuidText(100)) +
                                             NodeXml("Spine", GuidText(2), GuidText(100), GuidText(101)) +
                                             NodeXml("Spine", GuidText(2), GuidText(100), GuidText(102)) +
                                             NodeXml("Spine", GuidText(2), GuidText(101), GuidText(103)))));
    LoadGroups(xml);
    CStartNode* pRoot = Model().GetRootNode();
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(Guid(100), pRoot->m_guid);
    EXPECT_EQ(&Model(), pRoot->GetParent());
    EXPECT_EQ(Generator(1), pRoot->GetGenerator());
    EXPECT_EQ(m_vNodeResults[0], pRoot);
    CNode* pFirst = Node(101);
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(pRoot, pFirst->GetParent());
    EXPECT_EQ(pFirst, Node(103)->GetParent());
    EXPECT_EQ(pRoot, Node(102)->GetParent());
    // The generator lists its nodes in the order of the file, whatever their depth in the tree.
    EXPECT_EQ((std::vector<CNode*>{Node(101), Node(102), Node(103)}), Generator(2)->GetNodes());
    EXPECT_EQ((std::vector<CNode*>{pRoot}), Generator(1)->GetNodes());
}

TEST_F(DocumentNodes, NodeWithoutParentIsDroppedWithItsSubtree)
{
    ZelMasterXMLInterface xml;
    // Node 102 names the unknown parent 98 and is dropped. Node 103 names 102 and falls with it,
    // because its parent was never made, while 104 below 101 comes after both and is kept.
    ASSERT_TRUE(LoadXmlText(xml, FileXml(Generators(), Links(),
                                         NodeXml("Tree", GuidText(1), GuidText(99), GuidText(100)) +
                                             NodeXml("Spine", GuidText(2), GuidText(100), GuidText(101)) +
                                             NodeXml("Spine", GuidText(2), GuidText(98), GuidText(102)) +
                                             NodeXml("Spine", GuidText(2), GuidText(102), GuidText(103)) +
                                             NodeXml("Spine", GuidText(2), GuidText(101), GuidText(104)))));
    LoadGroups(xml);
    ASSERT_EQ(5u, m_vNodeResults.size());
    EXPECT_EQ(nullptr, m_vNodeResults[2]);
    EXPECT_EQ(nullptr, m_vNodeResults[3]);
    EXPECT_EQ(nullptr, Node(102));
    EXPECT_EQ(nullptr, Node(103));
    EXPECT_EQ((std::vector<CNode*>{Node(101), Node(104)}), Generator(2)->GetNodes());
    EXPECT_EQ(Node(101), Node(104)->GetParent());
}

TEST_F(DocumentNodes, NodeWithoutItsGeneratorOrOfAnotherKindIsDropped)
{
    ZelMasterXMLInterface xml;
    // Below a good root stand four nodes that fail: an unknown generator, a Leaf for the Spine
    // generator, a Spine for the Tree generator, and an unknown type. A node needs an existing
    // generator of its own kind.
    ASSERT_TRUE(LoadXmlText(xml, FileXml(Generators(), Links(),
                                         NodeXml("Tree", GuidText(1), GuidText(99), GuidText(100)) +
                                             NodeXml("Spine", GuidText(97), GuidText(100), GuidText(101)) +
                                             NodeXml("Leaf", GuidText(2), GuidText(100), GuidText(102)) +
                                             NodeXml("Spine", GuidText(1), GuidText(100), GuidText(103)) +
                                             NodeXml("Fern", GuidText(2), GuidText(100), GuidText(104)))));
    LoadGroups(xml);
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{Model().GetRootNode(), nullptr, nullptr, nullptr, nullptr}),
              m_vNodeResults);
    // The dropped nodes must leave no trace on either side, neither among the root's children nor
    // in the generator's list.
    EXPECT_TRUE(Model().GetRootNode()->GetChildren().empty());
    EXPECT_TRUE(Generator(2)->GetNodes().empty());
}

TEST_F(DocumentNodes, SecondRootNeverReplacesTheFirst)
{
    ZelMasterXMLInterface xml;
    // Node 101 is a second root. Node 102 is well formed but hangs below it, so refusing the
    // second root takes 102 away as well.
    ASSERT_TRUE(LoadXmlText(xml, FileXml(Generators(), Links(),
                                         NodeXml("Tree", GuidText(1), GuidText(99), GuidText(100)) +
                                             NodeXml("Tree", GuidText(1), GuidText(99), GuidText(101)) +
                                             NodeXml("Spine", GuidText(2), GuidText(101), GuidText(102)))));
    LoadGroups(xml);
    CStartNode* pRoot = Model().GetRootNode();
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(Guid(100), pRoot->m_guid);
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{pRoot, nullptr, nullptr}), m_vNodeResults);
    // The refused root must not stay in the node list of the Tree generator either.
    EXPECT_EQ((std::vector<CNode*>{pRoot}), Generator(1)->GetNodes());
    EXPECT_EQ(1u, m_app.CountConsole("<error>A second root node found in XML file; it is ignored.\n"));

    // In place the same holds for a root node the tree does not have.
    ZelMasterXMLInterface again;
    ASSERT_TRUE(LoadXmlText(again, FileXml("", "", NodeXml("Tree", GuidText(1), GuidText(99), GuidText(105)))));
    // Root 105 is not in the tree, so a read in place would have to make it; the root already
    // present prevents that.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{nullptr}), ReadGroup(again, "Nodes", true, true));
    EXPECT_EQ(pRoot, Model().GetRootNode());
}

TEST_F(DocumentNodes, RootNodeReadInPlaceIsUpdated)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, FileXml(Generators(), Links(), NodeXml("Tree", GuidText(1), GuidText(99), GuidText(100)))));
    LoadGroups(xml);
    CStartNode* pRoot = Model().GetRootNode();
    // The same file is read once more. The root is now found by its identifier, so it is updated
    // and the answer is null.
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{nullptr}), ReadGroup(xml, "Nodes", true, true));
    EXPECT_EQ(pRoot, Model().GetRootNode());
    EXPECT_EQ((std::vector<CNode*>{pRoot}), Generator(1)->GetNodes()) << "not added to its generator twice";
    // Counts the pointer among the model's children: a second attachment during the update would
    // give 2.
    EXPECT_EQ(1u, std::count(Model().GetChildren().begin(), Model().GetChildren().end(), pRoot));
}

TEST_F(DocumentNodes, UndecodableOrTakenIdentifiersAreReplacedByFreshOnes)
{
    const std::string strZero = "AAAAAAAAAAAAAAAAAAAAAA==";
    ZelMasterXMLInterface xml;
    // Two generators share the same undecodable text, and Twin repeats the identifier of Branches.
    // The root's identifier cannot be decoded either, yet none of these objects may be dropped for
    // that.
    ASSERT_TRUE(LoadXmlText(
        xml, FileXml(Generators() + GeneratorXml("Spine", "not base64!", "Bad1") +
                         GeneratorXml("Spine", "not base64!", "Bad2") + GeneratorXml("Spine", strZero, "Zero") +
                         GeneratorXml("Spine", GuidText(2), "Twin"),
                     "", NodeXml("Tree", GuidText(1), GuidText(99), "short"))));
    // Lives to the end of the test, since the last check asks the index for a node.
    LoadNodeIndex::Scope index;
    ReadGroup(xml, "Generators", false, true);
    ReadGroup(xml, "Nodes", false, true);
    CStartNode* pRoot = Model().GetRootNode();
    ASSERT_NE(nullptr, pRoot);
    // Nodes below the root: a good identifier, two null ones and the good one again.
    for (const std::string& strGuid : {GuidText(101), strZero, strZero, GuidText(101)})
    {
        ZelMasterXMLInterface single;
        // The parent is addressed by the identifier the root really has; the text in the file was
        // replaced by a fresh one. Each node is read from a document of its own, into the same
        // model.
        ASSERT_TRUE(LoadXmlText(single, NodeXml("Spine", GuidText(2), GuidToText(pRoot->m_guid), strGuid)));
        m_vNodeResults.push_back(m_document.ReadObject(single, false, true, nullptr));
    }

    std::vector<ZelGuid> guids;
    for (CGenerator* pGenerator : Model().GetGenerators())
        guids.push_back(pGenerator->m_guid);
    guids.push_back(pRoot->m_guid);
    for (ZelPropertyContainer* pResult : m_vNodeResults)
    {
        ASSERT_NE(nullptr, pResult);
        guids.push_back(static_cast<CNode*>(pResult)->m_guid);
    }
    // Six generators, the two from Generators() and the four added above, one root and four nodes,
    // 11 in all. None of them was lost over a bad identifier.
    ASSERT_EQ(6u + 1u + 4u, guids.size());
    // Compares each pair once. Generators and nodes go into the same list, so identifiers must
    // differ across both kinds too.
    for (size_t i = 0; i < guids.size(); ++i)
    {
        EXPECT_FALSE(guids[i].IsNull()) << i;
        for (size_t j = i + 1; j < guids.size(); ++j)
            EXPECT_NE(guids[i], guids[j]) << i << " and " << j;
    }
    EXPECT_EQ(Guid(2), Model().GetGenerators()[1]->m_guid) << "the first bearer keeps the identifier";
    // Of the two nodes that asked for 101, the one read first has it, and the index leads to that
    // node.
    EXPECT_EQ(Guid(101), static_cast<CNode*>(m_vNodeResults[0])->m_guid);
    EXPECT_EQ(m_vNodeResults[0], LoadNodeIndex::Get()->Find(Guid(101)));
}

// --- lookups -------------------------------------------------------------------------------------------

TEST_F(DocumentObjects, NodeTemplatesAreFoundByExactTypeName)
{
    for (const char* pName : {"Tree", "Spine", "Leaf", "Zone", "Proxy", "Cage", "SubDiv"})
    {
        CNode* pTemplate = Model().GetNodeTemplates().Find(pName);
        ASSERT_NE(nullptr, pTemplate) << pName;
        EXPECT_STREQ(pName, pTemplate->GetTypeName());
    }
    // Neither a different case nor a trailing space is forgiven. An empty, an unknown and a null
    // name give null as well.
    for (const char* pName : {"spine", "Spine ", "", "Fern"})
        EXPECT_EQ(nullptr, Model().GetNodeTemplates().Find(pName)) << pName;
    EXPECT_EQ(nullptr, Model().GetNodeTemplates().Find(nullptr));
}

TEST_F(DocumentObjects, LookupsByIdentifierText)
{
    CForceObject* pForce = CreateForceObject(&Model());
    CCollisionObject* pCollision = CreateCollisionObject(&Model());
    // A link without ends is still in the model's list and can be found by its identifier.
    CLink* pLink = CreateLink(&Model(), nullptr, nullptr);
    EXPECT_EQ(pForce, m_document.FindForceByGuidText(GuidToText(pForce->m_guid)));
    EXPECT_EQ(pCollision, m_document.FindCollisionObjectByGuidText(GuidToText(pCollision->m_guid)));
    EXPECT_EQ(pLink, m_document.FindLinkByGuidText(GuidToText(pLink->m_guid)));
    EXPECT_EQ(Model().GetRootNode(), m_document.FindNodeByGuidText(GuidToText(Model().GetRootNode()->m_guid)));
    // An empty text, the marker for a missing value and a text that is no identifier find nothing,
    // in any of the four lookups.
    for (const char* pText : {"", "&$UNKNOWN&$", "short"})
    {
        EXPECT_EQ(nullptr, m_document.FindForceByGuidText(pText));
        EXPECT_EQ(nullptr, m_document.FindCollisionObjectByGuidText(pText));
        EXPECT_EQ(nullptr, m_document.FindLinkByGuidText(pText));
        EXPECT_EQ(nullptr, m_document.FindNodeByGuidText(pText));
    }
    // Each list answers only for its own objects.
    EXPECT_EQ(nullptr, m_document.FindForce(pCollision->m_guid));
    EXPECT_EQ(nullptr, m_document.FindGenerator(pLink->m_guid));
}

TEST_F(DocumentObjects, NodeLookupFillsTheLoadIndex)
{
    CStartNode* pRoot = Model().GetRootNode();
    CNode* pChild = AddNode(MakeSpine("Branches"), pRoot);
    EXPECT_EQ(pChild, m_document.FindNode(pChild->m_guid)) << "without an index the tree is searched";
    // From here on an index exists, and it starts empty: nodes already in the tree are not entered
    // on their own.
    LoadNodeIndex::Scope index;
    LoadNodeIndex* pIndex = LoadNodeIndex::Get();
    EXPECT_EQ(nullptr, pIndex->Find(pChild->m_guid));
    // The index does not know the node, so the lookup falls back on the tree and enters what it
    // finds, as the next line shows.
    EXPECT_EQ(pChild, m_document.FindNode(pChild->m_guid));
    EXPECT_EQ(pChild, pIndex->Find(pChild->m_guid));
    // A failed lookup gives null and leaves no entry behind.
    EXPECT_EQ(nullptr, m_document.FindNode(Guid(77)));
    EXPECT_FALSE(pIndex->Contains(Guid(77)));
}

// --- round trip ------------------------------------------------------------------------------------------

TEST_F(DocumentObjects, WrittenTreeReadsBackWithItsIdentifiers)
{
    // Builds a root with a chain of two nodes, the lower one hidden, so that parents, generators
    // and the flag can all be compared after reading.
    CGenerator* pBranches = MakeSpine("Branches");
    pBranches->SetLevel(1);
    CLink* pLink = CreateLink(&Model(), Model().GetTreeGenerator(), pBranches);
    CNode* pA = AddNode(pBranches, Model().GetRootNode());
    CNode* pB = AddNode(pBranches, pA);
    pB->SetHidden(true);

    ZelMasterXMLInterface xml;
    m_document.WriteRootElement(&xml);
    // Writes generators, then the link, then the nodes from the top down. The reader below needs
    // parents ahead of their children.
    for (CGenerator* pGenerator : Model().GetGenerators())
        m_document.WriteObject(pGenerator, xml, 0, false);
    m_document.WriteObject(pLink, xml, 0, false);
    for (CNode* pNode : std::vector<CNode*>{Model().GetRootNode(), pA, pB})
        m_document.WriteObject(pNode, xml, 0, false);

    TestDocument copy;
    // A new document already has a Tree generator and a root node. With them in place, the root
    // from the file would be a second one and be refused.
    copy.GetTreeModel().Clear(true, false);
    {
        // Covers all three groups, the way a load does, and ends before the lookups below, which
        // then search the tree.
        LoadNodeIndex::Scope index;
        for (const char* pGroup : {"Generators", "Links", "Nodes"})
        {
            xml.ToTop();
            ASSERT_TRUE(xml.ToChild(pGroup) && xml.ToFirstChild());
            do
                EXPECT_NE(nullptr, copy.ReadObject(xml, false, true, nullptr)) << pGroup;
            while (xml.ToNextSibling());
        }
    }
    CTreeModel& model = copy.GetTreeModel();
    ASSERT_EQ(2u, model.GetGenerators().size());
    CGenerator* pCopyBranches = copy.FindGenerator(pBranches->m_guid);
    ASSERT_NE(nullptr, pCopyBranches);
    EXPECT_STREQ("Branches", pCopyBranches->GetName());
    EXPECT_EQ(1, pCopyBranches->GetLevel());
    ASSERT_EQ(1u, model.GetLinks().size());
    // Compares against the copy's own generator with the same identifier, so the link must join
    // objects of the copy and not point into the first model.
    EXPECT_EQ(copy.FindGenerator(Model().GetTreeGenerator()->m_guid), model.GetLinks()[0]->GetSource());
    EXPECT_EQ(pCopyBranches, model.GetLinks()[0]->GetTarget());
    ASSERT_NE(nullptr, model.GetRootNode());
    EXPECT_EQ(Model().GetRootNode()->m_guid, model.GetRootNode()->m_guid);
    CNode* pCopyB = copy.FindNode(pB->m_guid);
    ASSERT_NE(nullptr, pCopyB);
    EXPECT_EQ(copy.FindNode(pA->m_guid), pCopyB->GetParent());
    EXPECT_TRUE(pCopyB->IsHiddenSelf());
    // The upper node stays visible: the flag is the node's own and is not spread to its parent.
    EXPECT_FALSE(copy.FindNode(pA->m_guid)->IsHiddenSelf());
    EXPECT_EQ(pCopyBranches, pCopyB->GetGenerator());
}

// --- undo names -------------------------------------------------------------------------------------------

TEST_F(DocumentObjects, UndoAndRedoNamesAreTheNewestRecords)
{
    // Without records both names are empty, so they can be asked for at any time.
    EXPECT_EQ("", m_document.GetUndoName());
    EXPECT_EQ("", m_document.GetRedoName());
    for (const char* pName : {"older", "newest"})
    {
        SUndoRecord record;
        record.m_strName = pName;
        // Records are appended, so the newest is the last one, and the undo name must come from
        // the back of the list.
        m_document.m_vUndo.push_back(std::move(record));
    }
    SUndoRecord redo;
    redo.m_strName = "undone";
    // The redo record gets a snapshot, an object it owns, and is therefore moved into the list.
    redo.m_pSnapshot = std::make_unique<ZelMasterXMLInterface>();
    m_document.m_vRedo.push_back(std::move(redo));
    EXPECT_EQ("newest", m_document.GetUndoName());
    EXPECT_EQ("undone", m_document.GetRedoName());
    EXPECT_STREQ("TreeDocument", m_document.GetTypeName());
    // The class identifier does not differ between two documents of the same class.
    EXPECT_EQ(m_document.GetClassId(), TestDocument().GetClassId());
}

} // namespace
