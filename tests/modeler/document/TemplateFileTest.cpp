// Templates: generator subgraphs saved to a file and hung under the selected
// generator on loading.

#include "SceneClipboardFixture.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// One generator as a template file states it. The comparison and the printer below belong to it,
// so whole vectors of elements can go into EXPECT_EQ and a failure shows readable pairs.
struct TemplateElement
{
    int m_nLevel;
    std::string m_strName;
};

// The "Generator" elements of a template file: level and name, in order.
std::vector<TemplateElement> GeneratorsOf(const std::string& strPath)
{
    // The list stays empty when the file cannot be loaded or has no "Generators" element, so a
    // comparison with a non-empty expectation fails instead of stopping the run.
    std::vector<TemplateElement> elements;
    ZelMasterXMLInterface xml;
    if (!xml.LoadFile(strPath.c_str()) || !xml.ToChild("Generators"))
        return elements;
    // ToFirstChild answers false for an empty group, and the loop body then never runs. The
    // fallbacks -1 and "?" make a missing child element stand out in the comparison.
    for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        elements.push_back({xml.ReadInt("Level", -1), xml.ReadString("Name", "?")});
    return elements;
}

// Stands in the same namespace as the type, because std::vector's own comparison finds it by
// argument-dependent lookup.
bool operator==(const TemplateElement& a, const TemplateElement& b)
{
    return a.m_nLevel == b.m_nLevel && a.m_strName == b.m_strName;
}

// GoogleTest finds this printer through the argument's namespace and uses it in failure messages:
// level 1 and name "Branch" read as "Branch@1" rather than as a dump of bytes.
void PrintTo(const TemplateElement& element, std::ostream* pOut)
{
    *pOut << element.m_strName << "@" << element.m_nLevel;
}
} // namespace

// A trunk with a chain of branches: Tree (0) - Trunk (1) - Limb (2) -
// Branch (3) - Twig (4), and a Leaf generator (5) on the twig.
class TemplateFileTest : public SceneClipboardTest
{
protected:
    // The order matters: the base fixture is set up first, and each generator is the parent
    // argument of the next call, so a swapped line would pass a null parent.
    void SetUp() override
    {
        SceneClipboardTest::SetUp();
        m_pTrunk = AddGenerator("Trunk", Model().GetTreeGenerator());
        m_pLimb = AddGenerator("Limb", m_pTrunk);
        m_pBranch = AddGenerator("Branch", m_pLimb);
        m_pTwig = AddGenerator("Twig", m_pBranch);
        m_pLeaves = AddGenerator("Leaves", m_pTwig, CTreeModel::kTemplateLeaf);
    }

    // Branch and Twig (levels 3 and 4) saved as a template.
    std::string SaveBranchTemplate()
    {
        // Replaces the current selection with Branch and Twig, so a test selects its intended
        // parent after this call, not before. A failed save is recorded without ending the test,
        // since an ASSERT cannot be used in a function that returns a value; the path is returned
        // either way.
        const std::string strPath = m_dir.File("branch.vtp");
        Select({m_pBranch, m_pTwig});
        EXPECT_TRUE(m_doc.SaveAsTemplate(strPath).Report(ZelSysApp::Instance()));
        return strPath;
    }

    // The generators the template load added: the ones made after the fixture's.
    std::vector<CGenerator*> Added(size_t nBefore) const
    {
        // Relies on the model appending new generators at the end of its list. The count must be
        // taken right before the load, and nothing may be deleted in between, or the start
        // iterator would point at the wrong place or past the end.
        const std::vector<CGenerator*>& all = m_doc.GetTreeModel().GetGenerators();
        return std::vector<CGenerator*>(all.begin() + static_cast<long>(nBefore), all.end());
    }

    // Searches the added generators alone, because the fixture has a "Branch" and a "Twig" of its
    // own that would be found first in the full list. The answer is null when the load added none
    // of that name.
    CGenerator* AddedNamed(size_t nBefore, const char* pName) const
    {
        for (CGenerator* pGenerator : Added(nBefore))
        {
            if (std::string(pGenerator->GetName()) == pName)
                return pGenerator;
        }
        return nullptr;
    }

    CGenerator* m_pTrunk = nullptr;
    CGenerator* m_pLimb = nullptr;
    CGenerator* m_pBranch = nullptr;
    CGenerator* m_pTwig = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

// Levels in the file count from the shallowest saved generator: Branch at 3 becomes 1 and Twig at
// 4 becomes 2. The Tree generator at level 0 is selected too but must not count as the shallowest,
// or Branch would come out as 4.
TEST_F(TemplateFileTest, TheShallowestSavedGeneratorsGetLevelOne)
{
    // The Tree generator is never saved, selected or not.
    const std::string strPath = m_dir.File("branch.vtp");
    Select({Model().GetTreeGenerator(), m_pBranch, m_pTwig});
    ASSERT_TRUE(m_doc.SaveAsTemplate(strPath).Report(ZelSysApp::Instance()));
    EXPECT_EQ((std::vector<TemplateElement>{{1, "Branch"}, {2, "Twig"}}), GeneratorsOf(strPath));

    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(strPath.c_str()));
    EXPECT_EQ("Verdaxion", xml.GetCurrentName());
    EXPECT_EQ((std::vector<std::string>{"Generators", "Links"}), ChildNames(xml));
    ASSERT_TRUE(xml.ToChild("Links"));
    // Of the links Limb-Branch, Branch-Twig and Twig-Leaves, just the middle one has both ends in
    // the selection.
    EXPECT_EQ((std::vector<std::string>{"Link"}), ChildNames(xml)) << "only the link between saved generators";
    ASSERT_TRUE(xml.ToChild("Link"));
    EXPECT_EQ((std::vector<std::string>{"SourceGUID", "TargetGUID", "Name", "GUID", "Hidden", "Extra", "Properties"}),
              ChildNames(xml));
    // The file holds the identifiers of the model's own generators, which is why a load into the
    // same model has to hand out new ones.
    EXPECT_EQ(GuidToText(m_pBranch->m_guid), xml.ReadString("SourceGUID", "?"));

    // The shift of levels happens in the written text alone. The checks after this one make sure
    // that the save also resets the folder and both state flags, which would otherwise hold up the
    // next save or load.
    EXPECT_EQ(3, m_pBranch->GetLevel()) << "the model keeps its levels";
    EXPECT_EQ("", m_doc.GetSerializeFolder());
    EXPECT_FALSE(m_doc.IsSaving());
    EXPECT_FALSE(m_doc.IsSerializing());
}

TEST_F(TemplateFileTest, AWrittenTemplateIsGzipCompressed)
{
    // Reads the raw bytes, unlike GeneratorsOf, which goes through the XML interface. The size is
    // asserted first because the two gzip signature bytes are then accessed by index.
    const std::string strBytes = ZelTestScratchDir::Read(SaveBranchTemplate());
    ASSERT_GE(strBytes.size(), 2u);
    EXPECT_EQ('\x1f', strBytes[0]);
    EXPECT_EQ('\x8b', strBytes[1]);
}

// A loaded level is the file's level plus the parent's: 1 + 5 = 6 for Branch and 2 + 5 = 7 for
// Twig.
TEST_F(TemplateFileTest, UnderALevelFiveGeneratorTheRootsLoadLinkedAtSixAndTheRestAtSeven)
{
    const std::string strPath = SaveBranchTemplate();
    CGenerator* pParent = AddGenerator("Parent", m_pTwig);
    // The level is set outright, so the sums checked below do not hang on the depth at which
    // Parent was added.
    pParent->SetLevel(5);
    Select({pParent});
    // Both counts are taken after Parent was added, so that it is neither among the added
    // generators nor part of the link difference.
    const size_t nBefore = Model().GetGenerators().size();
    const size_t nLinks = Model().GetLinks().size();
    // Closes the step that may still be open, so that the newest undo record checked below belongs
    // to the load.
    m_doc.EndUndoStep();
    ASSERT_TRUE(m_doc.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance()));

    ASSERT_EQ(2u, Added(nBefore).size());
    CGenerator* pRoot = AddedNamed(nBefore, "Branch");
    CGenerator* pChild = AddedNamed(nBefore, "Twig");
    ASSERT_NE(nullptr, pRoot);
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ(6, pRoot->GetLevel());
    EXPECT_EQ(7, pChild->GetLevel());
    ASSERT_NE(nullptr, LinkInto(Model(), pRoot));
    EXPECT_EQ(pParent, LinkInto(Model(), pRoot)->GetSource());
    EXPECT_TRUE(pRoot->GetLinkRoles().HasEverBeenLinked());
    ASSERT_NE(nullptr, LinkInto(Model(), pChild));
    EXPECT_EQ(pRoot, LinkInto(Model(), pChild)->GetSource()) << "the template's own link joins the copies";
    // One of the two new links comes from the file, Branch to Twig; the load makes the other, from
    // Parent to the new Branch.
    EXPECT_EQ(nLinks + 2, Model().GetLinks().size());
    // The saved Branch still stands in this model, so its copy must not share the identifier.
    EXPECT_NE(m_pBranch->m_guid, pRoot->m_guid);

    // The load moves the selection from the parent to the copies, listed in the order of the
    // model.
    EXPECT_EQ((std::vector<CGenerator*>{pRoot, pChild}), SelectedGenerators(Model()));
    EXPECT_FALSE(pParent->IsSelected());

    EXPECT_EQ("load template", m_doc.GetUndoName());
    EXPECT_EQ(4u, m_doc.GetUndoRecords().back().m_vCreated.size()) << "two generators and two links";
    // The load leaves its step open. Once it is closed, a single Undo takes back generators and
    // links together.
    m_doc.EndUndoStep();
    m_doc.Undo();
    EXPECT_EQ(nBefore, Model().GetGenerators().size());
    EXPECT_EQ(nLinks, Model().GetLinks().size());
}

// The template is loaded the same way under each kind of parent. Leaf and proxy generators refuse
// the link, yet the load succeeds and the roots stay in the model without a parent.
TEST_F(TemplateFileTest, OnlyKindsThatCarryChildGeneratorsTakeTheTemplatesRoots)
{
    struct KindCase
    {
        const char* m_pLabel;
        CTreeModel::NodeTemplate m_eKind;
        bool m_bLinked;
    };
    const KindCase cases[] = {
        {"leaf", CTreeModel::kTemplateLeaf, false},
        {"proxy", CTreeModel::kTemplateProxy, false},
        {"cage", CTreeModel::kTemplateCage, true},
        {"subdivision", CTreeModel::kTemplateSubDiv, true},
        {"tree", CTreeModel::kTemplateTree, true},
    };
    const std::string strPath = SaveBranchTemplate();
    for (const KindCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // The model already has its Tree generator, so that case selects it; the other kinds are
        // added under Twig. Parents and copies pile up from case to case, which is why the count
        // is taken anew for each load.
        CGenerator* pParent = test.m_eKind == CTreeModel::kTemplateTree ? Model().GetTreeGenerator()
                                                                          : AddGenerator("Parent", m_pTwig, test.m_eKind);
        Select({pParent});
        const size_t nBefore = Model().GetGenerators().size();
        ASSERT_TRUE(m_doc.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance()));
        CGenerator* pRoot = AddedNamed(nBefore, "Branch");
        ASSERT_NE(nullptr, pRoot);
        EXPECT_EQ(test.m_bLinked, LinkInto(Model(), pRoot) != nullptr);
        EXPECT_EQ(test.m_bLinked, pRoot->GetLinkRoles().HasEverBeenLinked());
        // Unlinked roots keep the raised level.
        EXPECT_EQ(1 + pParent->GetLevel(), pRoot->GetLevel());
        // Ends this load's undo step so that the next case begins its own.
        m_doc.EndUndoStep();
    }
}

// With several generators selected, the load hangs the roots under one of them, and that one also
// supplies the level: Bare at level 1 gives 2 and 3, Limb at level 2 gives 3 and 4.
TEST_F(TemplateFileTest, OfSeveralSelectedParentsOneWithoutVisibleChildGeneratorsTakesTheTemplate)
{
    const std::string strPath = SaveBranchTemplate();
    CGenerator* pBare = AddGenerator("Bare", Model().GetTreeGenerator());
    struct ParentCase
    {
        const char* m_pLabel;
        std::vector<CGenerator*> m_vSelected;
        // Hides the fixture's Branch, which is the child Limb has from SetUp, so that Limb counts
        // as having no visible child generator.
        bool m_bHideBranch;
        CGenerator* m_pExpected;
    };
    const ParentCase cases[] = {
        {"the other has visible children", {m_pLimb, pBare}, false, pBare},
        {"both without: the higher level", {m_pLimb, pBare}, true, m_pLimb},
        // Neither qualifies: each in turn, and a generator keeps one parent link.
        {"both with visible children: the last", {m_pTrunk, m_pLimb}, false, m_pLimb},
    };
    for (const ParentCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        m_pBranch->SetHidden(test.m_bHideBranch);
        // The previous load left its copies selected. They have to be deselected first, or they
        // would compete with the parents of this case.
        Model().GetEditTools().SelectAll(false);
        for (CGenerator* pGenerator : test.m_vSelected)
            pGenerator->SetSelected(true);
        const size_t nBefore = Model().GetGenerators().size();
        ASSERT_TRUE(m_doc.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance()));
        CGenerator* pRoot = AddedNamed(nBefore, "Branch");
        ASSERT_NE(nullptr, pRoot);
        ASSERT_NE(nullptr, LinkInto(Model(), pRoot));
        EXPECT_EQ(test.m_pExpected, LinkInto(Model(), pRoot)->GetSource());
        EXPECT_EQ(test.m_pExpected->GetLevel() + 1, pRoot->GetLevel());
        EXPECT_EQ(test.m_pExpected->GetLevel() + 2, AddedNamed(nBefore, "Twig")->GetLevel());
        m_doc.EndUndoStep();
    }
}

// What a load leaves behind for each pair of flags. Going by the table, the quiet flag decides on
// the link and the undo record, while the other flag decides on the selection alone.
struct SelectionCase
{
    const char* m_pLabel;
    bool m_bQuiet;
    bool m_bLeaveUnselected;
    size_t m_nSelected;
    bool m_bLinked;
    bool m_bUndo;
};

TEST_F(TemplateFileTest, QuietAndUnselectedLoadsLeaveTheirMarks)
{
    const SelectionCase cases[] = {
        {"interactive", false, false, 2, true, true},
        {"leave unselected", false, true, 0, true, true},
        {"quiet: no parents, no undo", true, false, 2, false, false},
        {"hand-drawn conversion", true, true, 0, false, false},
    };
    const std::string strPath = SaveBranchTemplate();
    for (const SelectionCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Empties the history so that the count checked after the load is this load's record or
        // none.
        m_doc.ClearUndoHistory(true, true);
        Select({m_pTwig});
        const size_t nBefore = Model().GetGenerators().size();
        ASSERT_TRUE(m_doc.LoadTemplate(strPath, test.m_bQuiet, test.m_bLeaveUnselected).Report(ZelSysApp::Instance()));
        EXPECT_EQ(test.m_nSelected, SelectedGenerators(Model()).size());
        // The former selection is dropped in each case, also when the copies are left unselected.
        EXPECT_FALSE(m_pTwig->IsSelected());
        CGenerator* pRoot = AddedNamed(nBefore, "Branch");
        ASSERT_NE(nullptr, pRoot);
        EXPECT_EQ(test.m_bLinked, LinkInto(Model(), pRoot) != nullptr);
        EXPECT_EQ(test.m_bUndo ? 1u : 0u, m_doc.GetUndoCount());
        EXPECT_FALSE(m_doc.IsLoading());
        EXPECT_FALSE(m_doc.IsSerializing());
        m_doc.EndUndoStep();
    }
}

TEST_F(TemplateFileTest, ATemplateSetsTheModelsVersion)
{
    const std::string strPath = m_dir.File("versioned.vtp");
    // Plain text is accepted as well as the gzip form that a save produces, and an empty generator
    // list is a valid template.
    ZelTestScratchDir::Write(strPath, "<Verdaxion Version=\"6.5\"><Generators/></Verdaxion>");
    ASSERT_TRUE(m_doc.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance()));
    EXPECT_FLOAT_EQ(6.5f, Model().GetVersion());

    // Comes after the load of 6.5 on purpose: the result 7 shows that a missing attribute sets the
    // version rather than leaving the former one in place.
    ZelTestScratchDir::Write(strPath, "<Verdaxion/>");
    ASSERT_TRUE(m_doc.LoadTemplate(strPath, false, false).Report(ZelSysApp::Instance()));
    EXPECT_FLOAT_EQ(7.0f, Model().GetVersion()) << "7 when the attribute is missing";
}

// --- messages ---------------------------------------------------------------------------------------

struct MessageCase
{
    const char* m_pLabel;
    // 0 save, 1 load, 2 quiet load
    int m_nOperation;
    // "" missing file; "locked" with the serializer held; else the file's content
    std::string m_strFile;
    // The complete console output in order, compared line for line. It is empty in the row for the
    // missing folder, because the loop fills it in from a different path.
    std::vector<std::string> m_vMessages;
};

TEST_F(TemplateFileTest, EveryRefusalPrintsItsMessagesAndFails)
{
    m_bErrorsExpected = true;
    const std::string strPath = m_dir.File("t.vtp");
    const std::string strLock = "<error>Serializer should not be used during another serialization.\n";
    const std::string strSaveError = "<alert>There was an error saving to the file [" + strPath + "]\n";
    // An interactive load reports a held lock or a missing file as an alert, a quiet one as an
    // error. Content that is no template is reported as an alert in both modes.
    const MessageCase cases[] = {
        {"save while locked", 0, "locked", {strLock, strSaveError}},
        {"save into a missing folder", 0, "", {}},
        {"load while locked", 1, "locked", {strLock, "<alert>File [" + strPath + "] is invalid or corrupt.\n"}},
        {"quiet load while locked", 2, "locked", {strLock, "<error>File [" + strPath + "] is invalid or corrupt.\n"}},
        {"load of a missing file", 1, "", {"<alert>File [" + strPath + "] cannot be found.\n"}},
        {"quiet load of a missing file", 2, "", {"<error>File [" + strPath + "] cannot be found.\n"}},
        {"load of no XML", 1, "not xml <", {"<alert>File [" + strPath + "] is not a valid Verdaxion template file.\n"}},
        {"quiet load of another root", 2, "<Other/>",
         {"<alert>File [" + strPath + "] is not a valid Verdaxion template file.\n"}},
    };
    Select({m_pTwig});
    for (const MessageCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Removes what the previous case wrote, so that the rows with an empty file text really
        // find no file.
        std::remove(strPath.c_str());
        std::string strTarget = strPath;
        std::vector<std::string> expected = test.m_vMessages;
        if (test.m_nOperation == 0 && test.m_strFile.empty())
        {
            strTarget = m_dir.File("missing/t.vtp");
            expected = {"<alert>There was an error saving to the file [" + strTarget + "]\n"};
        }
        else if (!test.m_strFile.empty() && test.m_strFile != "locked")
        {
            ZelTestScratchDir::Write(strPath, test.m_strFile);
        }
        m_app.ClearRecords();
        // Plays the part of another serialization in progress for the "locked" rows and makes sure
        // that the lock is free for the others.
        m_doc.SetSerializing(test.m_strFile == "locked");
        const size_t nGenerators = Model().GetGenerators().size();
        const bool bResult =
            test.m_nOperation == 0
                ? m_doc.SaveAsTemplate(strTarget).Report(ZelSysApp::Instance())
                : m_doc.LoadTemplate(strTarget, test.m_nOperation == 2, false).Report(ZelSysApp::Instance());
        // The state has to be read before the next line frees the lock, otherwise the check that a
        // refused operation leaves it held would say nothing.
        const bool bWasLocked = m_doc.IsSerializing();
        m_doc.SetSerializing(false);
        EXPECT_FALSE(bResult);
        EXPECT_EQ(expected, m_app.ConsoleLines());
        EXPECT_EQ(test.m_strFile == "locked", bWasLocked) << "a refused operation keeps the other's lock";
        EXPECT_EQ(nGenerators, Model().GetGenerators().size());
        EXPECT_FALSE(m_doc.IsLoading());
        EXPECT_FALSE(m_doc.IsSaving());
        if (test.m_nOperation != 0)
        {
            EXPECT_TRUE(SelectedGenerators(Model()).empty()) << "a failed load still clears the selection";
            EXPECT_GT(m_app.RecomputeRequests(), 0);
        }
        // A failed load clears the selection; without selecting Twig again, the check for an empty
        // selection would pass in the next case for no reason.
        Select({m_pTwig});
    }
}

// An empty path is refused with a single message, in which the brackets for the file name stay
// empty.
TEST_F(TemplateFileTest, ASaveToAnEmptyPathFailsAtOnce)
{
    m_bErrorsExpected = true;
    EXPECT_FALSE(m_doc.SaveAsTemplate("").Report(ZelSysApp::Instance()));
    EXPECT_EQ((std::vector<std::string>{"<alert>There was an error saving to the file []\n"}), m_app.ConsoleLines());
}
