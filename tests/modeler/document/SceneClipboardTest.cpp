// Copy, cut, paste, duplicate and paste into through the program-wide scene
// clipboard.

#include "SceneClipboardFixture.h"

#include "ZelProperty.h"
#include "forces/CCollisionObject.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Names in the order given, so a comparison with a literal list checks order as well as content.
std::vector<std::string> NamesOf(const std::vector<CGenerator*>& generators)
{
    std::vector<std::string> names;
    for (const CGenerator* pGenerator : generators)
        names.push_back(pGenerator->GetName());
    return names;
}

// Compares addresses, not names: a pasted copy carries the name of its original, so only the
// pointer tells the two apart.
bool Contains(const std::vector<CGenerator*>& generators, const CGenerator* pGenerator)
{
    return std::find(generators.begin(), generators.end(), pGenerator) != generators.end();
}
} // namespace

// The first copy fills the clipboard and raises the flag, so the second one can show its two
// effects apart: the text stays as it was while the flag drops.
TEST_F(SceneClipboardTest, CopyWithNothingSelectedKeepsTheClipboardAndClearsTheSingleGeneratorFlag)
{
    CGenerator* pBranch = AddGenerator("Branch", Model().GetTreeGenerator());
    Select({pBranch});
    m_doc.WriteSelection(nullptr, false);
    // Has to hold before going on: SetUp leaves the flag false, so the later check for false would
    // prove nothing if this copy had not raised it.
    ASSERT_TRUE(XmlClipboardSingleGenerator);
    const std::string strCopied = ClipboardText();
    ASSERT_NE(std::string::npos, strCopied.find("Branch"));

    // A selected link or node alone copies nothing either.
    Select({LinkInto(Model(), pBranch)});
    m_doc.WriteSelection(nullptr, false);
    EXPECT_FALSE(XmlClipboardSingleGenerator);
    EXPECT_EQ(strCopied, ClipboardText());
}

// One selection and what the copy must make of it. Trunk has no field of its own, because the loop
// selects it in every case without the collision object.
struct CopyCase
{
    const char* m_pLabel;
    bool m_bForce;
    bool m_bCollision;
    // Adds Branch, which hangs below Trunk, so the link between the two falls inside the
    // selection.
    bool m_bSecondGenerator;
    // Names of the root's child elements, in the order they are written; a group without objects
    // is expected to be absent, not empty.
    std::vector<std::string> m_vGroups;
    bool m_bSingleGenerator;
};

TEST_F(SceneClipboardTest, ACopyHoldsTheSelectionInGroupsAndFlagsASingleGenerator)
{
    // The flag needs exactly one generator and nothing beside it: Trunk alone gives true, Trunk
    // with a force gives false, and so does a selection without generators. In the second case the
    // Links group appears although the test never selects the link itself.
    const CopyCase cases[] = {
        {"one generator", false, false, false, {"Generators"}, true},
        {"two linked generators", false, false, true, {"Generators", "Links"}, false},
        {"a generator and a force", true, false, false, {"Generators", "Forces"}, false},
        {"a force and a collision object", true, true, false, {"Forces", "CollisionObjects"}, false},
    };
    CGenerator* pTrunk = AddGenerator("Trunk", Model().GetTreeGenerator());
    CGenerator* pBranch = AddGenerator("Branch", pTrunk);
    // The fixture's AddGenerator suspends undo by itself; these two create calls go straight to
    // the model, so the test has to do it around them.
    m_app.m_bUndoSuspended = true;
    CForceObject* pForce = CreateForceObject(&Model());
    CCollisionObject* pCollision = CreateCollisionObject(&Model());
    m_app.m_bUndoSuspended = false;
    for (const CopyCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // The objects are shared by all cases, so whatever the previous case selected has to go
        // first. Trunk in particular is only ever switched on below, never off.
        Model().GetEditTools().SelectAll(false);
        if (!test.m_bCollision)
            pTrunk->SetSelected(true);
        pBranch->SetSelected(test.m_bSecondGenerator);
        pForce->SetSelected(test.m_bForce);
        pCollision->SetSelected(test.m_bCollision);
        m_doc.WriteSelection(nullptr, false);

        EXPECT_EQ(test.m_bSingleGenerator, XmlClipboardSingleGenerator);
        ZelMasterXMLInterface& xml = XmlClipboard();
        // The checks below read the root element, so the cursor has to stand there first.
        xml.ToTop();
        EXPECT_EQ("Verdaxion", xml.GetCurrentName());
        EXPECT_EQ("7", xml.ReadAttributeString("Version", "?"));
        EXPECT_EQ(test.m_vGroups, ChildNames(xml)) << "a new copy replaces the whole content";
    }
    // Each write above passed false as its second argument, which makes it a copy; true would make
    // it a cut and end in DeleteSelection, which this counter records.
    EXPECT_EQ(0, m_doc.m_nDeletions);
    EXPECT_EQ("/verdaxion/app/", m_doc.GetSerializeFolder()) << "the copy leaves the folder set";
}

TEST_F(SceneClipboardTest, TwoLinkedGeneratorsPasteAsNewSelectedCopiesThatOneUndoRemoves)
{
    CGenerator* pTrunk = AddGenerator("Trunk", Model().GetTreeGenerator());
    CGenerator* pBranch = AddGenerator("Branch", pTrunk);
    Select({pTrunk, pBranch});
    m_doc.WriteSelection(nullptr, false);
    EXPECT_FALSE(XmlClipboardSingleGenerator);

    // Taken before the paste and used twice: to show that the selected generators are new objects,
    // and to show after the undo that the list is back with the same pointers in the same order.
    const std::vector<CGenerator*> before = Model().GetGenerators();
    const size_t nLinks = Model().GetLinks().size();
    m_doc.PasteObjects(nullptr);

    const std::vector<CGenerator*> selected = SelectedGenerators(Model());
    ASSERT_EQ(2u, selected.size());
    // SelectedGenerators walks the model's list, so this also fixes the order in which the copies
    // were added: parent first, then child.
    EXPECT_EQ((std::vector<std::string>{"Trunk", "Branch"}), NamesOf(selected));
    for (CGenerator* pCopy : selected)
    {
        EXPECT_FALSE(Contains(before, pCopy));
        EXPECT_NE(pTrunk->m_guid, pCopy->m_guid);
        EXPECT_NE(pBranch->m_guid, pCopy->m_guid);
    }
    EXPECT_FALSE(pTrunk->IsSelected());
    // Two links become three. Trunk to Branch is copied because both ends were selected; the link
    // from the Tree generator into Trunk is not, as its source was left out.
    ASSERT_EQ(nLinks + 1, Model().GetLinks().size());
    CLink* pNewLink = Model().GetLinks().back();
    EXPECT_EQ(selected[0], pNewLink->GetSource()) << "the copies are joined, not the originals";
    EXPECT_EQ(selected[1], pNewLink->GetTarget());
    EXPECT_TRUE(pNewLink->IsSelected());
    EXPECT_EQ(nullptr, LinkInto(Model(), selected[0])) << "the copied root hangs nowhere";

    EXPECT_EQ("paste", m_doc.GetUndoName());
    // Two generators and one link, all in the one record, which is why a single Undo is enough
    // below.
    EXPECT_EQ(3u, m_doc.GetUndoRecords().back().m_vCreated.size());
    EXPECT_GT(m_app.RecomputeRequests(), 0);
    m_doc.EndUndoStep();
    m_doc.Undo();
    EXPECT_EQ(before, Model().GetGenerators());
    EXPECT_EQ(nLinks, Model().GetLinks().size());
}

TEST_F(SceneClipboardTest, ACutDeletesTheSelectionAfterCopyingIt)
{
    CGenerator* pBranch = AddGenerator("Branch", Model().GetTreeGenerator());
    Select({pBranch});
    m_doc.WriteSelection(nullptr, true);
    EXPECT_EQ(1, m_doc.m_nDeletions);
    EXPECT_TRUE(XmlClipboardSingleGenerator);
    EXPECT_EQ(1u, Model().GetGenerators().size()) << "only the Tree generator stays";

    // The original is gone by now, so the paste can only draw on what the cut wrote to the
    // clipboard before deleting. The count goes from one back to two.
    m_doc.PasteObjects(nullptr);
    ASSERT_EQ(2u, Model().GetGenerators().size());
    EXPECT_STREQ("Branch", Model().GetGenerators().back()->GetName());
}

// The clipboard is filled with two generators first and then only Branch is duplicated. Both
// outcomes are thus visible: the text would change if the duplicate went through the clipboard,
// and the flag moves from false to true.
TEST_F(SceneClipboardTest, DuplicateCopiesTheSelectionWithoutTouchingTheClipboard)
{
    CGenerator* pTrunk = AddGenerator("Trunk", Model().GetTreeGenerator());
    CGenerator* pBranch = AddGenerator("Branch", pTrunk);
    Select({pTrunk, pBranch});
    m_doc.WriteSelection(nullptr, false);
    const std::string strClipboard = ClipboardText();

    Select({pBranch});
    m_doc.DuplicateSelection();
    EXPECT_EQ(strClipboard, ClipboardText());
    EXPECT_TRUE(XmlClipboardSingleGenerator) << "the duplicate's write sets the flag";
    const std::vector<CGenerator*> selected = SelectedGenerators(Model());
    ASSERT_EQ(1u, selected.size());
    EXPECT_NE(pBranch, selected[0]);
    EXPECT_STREQ("Branch", selected[0]->GetName());
    EXPECT_EQ("paste", m_doc.GetUndoName());
}

TEST_F(SceneClipboardTest, AGeneratorAndAForceCopiedFromOneDocumentPasteIntoAnother)
{
    CGenerator* pBranch = AddGenerator("Branch", Model().GetTreeGenerator());
    m_app.m_bUndoSuspended = true;
    CForceObject* pForce = CreateForceObject(&Model());
    m_app.m_bUndoSuspended = false;
    pForce->SetName("Gravity");
    Select({pBranch, pForce});
    m_doc.WriteSelection(nullptr, false);

    ClipboardTestDocument other;
    // Makes the second document the app's current one for the paste, while the clipboard keeps
    // what the first one wrote.
    m_app.m_pDocument = &other;
    other.PasteObjects(nullptr);
    CTreeModel& model = other.GetTreeModel();
    ASSERT_EQ(2u, model.GetGenerators().size());
    EXPECT_STREQ("Branch", model.GetGenerators().back()->GetName());
    EXPECT_TRUE(model.GetGenerators().back()->IsSelected());
    ASSERT_EQ(1u, model.GetForces().size());
    EXPECT_STREQ("Gravity", model.GetForces()[0]->GetName());
    EXPECT_TRUE(model.GetForces()[0]->IsSelected());
    EXPECT_EQ("paste", other.GetUndoName());
    EXPECT_EQ(0u, m_doc.GetUndoCount()) << "the source document records nothing";
    // The local document is destroyed when the test body ends, so the app is pointed back at the
    // fixture's document before that.
    m_app.m_pDocument = &m_doc;
}

TEST_F(SceneClipboardTest, TheTreeGeneratorIsNeverPastedButTheRestIs)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    Select({pTree});
    m_doc.WriteSelection(nullptr, false);
    EXPECT_TRUE(XmlClipboardSingleGenerator) << "the Tree generator alone counts as one generator";

    CGenerator* pBranch = AddGenerator("Branch", pTree);
    Select({pTree, pBranch});
    m_doc.WriteSelection(nullptr, false);
    // Empties the console record, so the comparison below sees just what the paste prints. It is a
    // warning, which TearDown's count of error lines does not include.
    m_app.ClearRecords();
    m_doc.PasteObjects(nullptr);

    EXPECT_EQ((std::vector<std::string>{
                  "<warning> The 'Tree' generator cannot be pasted or duplicated - use 'Paste into' instead.\n"}),
              m_app.ConsoleLines());
    // The Tree generator, the original Branch and its copy; a pasted second Tree generator would
    // make four.
    ASSERT_EQ(3u, Model().GetGenerators().size());
    EXPECT_EQ(pTree, Model().GetTreeGenerator());
    EXPECT_EQ((std::vector<std::string>{"Branch"}), NamesOf(SelectedGenerators(Model())));
    EXPECT_EQ(1u, Model().GetLinks().size()) << "the link from the Tree generator is not pasted";
}

// --- paste into ---------------------------------------------------------------------------------

namespace
{
// The first two values are expected to travel with a paste into, the last two to stay as the
// target had them.
struct PastedValues
{
    std::string m_strUserData;
    int m_nLodCount;
    int m_nSeed;
    int m_nMode;
};

// Each lookup is dereferenced unchecked, so this suits only generators that have all four
// properties, as the Tree generator does here.
PastedValues ValuesOf(CGenerator& generator)
{
    return {generator.FindProperty("Custom:User data 1")->GetString(),
            generator.FindProperty("Level of Detail:Count")->GetInt(),
            generator.FindProperty("Random Seeds:Generation")->GetInt(),
            generator.FindProperty("Generation:Mode")->GetInt()};
}
} // namespace

TEST_F(SceneClipboardTest, PasteIntoGivesTheTreeGeneratorsSettingsButNotItsSeedsOrGeneration)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    pTree->SetName("Oak");
    pTree->FindProperty("Custom:User data 1")->SetString("copied");
    pTree->FindProperty("Level of Detail:Count")->SetInt(2);
    pTree->FindProperty("Random Seeds:Generation")->SetInt(11);
    // Differs from the 0 the target is expected to keep, just as seed 11 differs from the target's
    // 22, so a value wrongly carried over would show.
    pTree->FindProperty("Generation:Mode")->SetInt(2);
    Select({pTree});
    m_doc.WriteSelection(nullptr, false);

    ClipboardTestDocument other;
    m_app.m_pDocument = &other;
    CGenerator* pTarget = other.GetTreeModel().GetTreeGenerator();
    pTarget->SetName("Elm");
    pTarget->FindProperty("Random Seeds:Generation")->SetInt(22);
    const ZelGuid guid = pTarget->m_guid;
    Select(other.GetTreeModel(), {pTarget});
    other.PasteInto();

    const PastedValues values = ValuesOf(*pTarget);
    EXPECT_EQ("copied", values.m_strUserData);
    EXPECT_EQ(2, values.m_nLodCount);
    EXPECT_EQ(22, values.m_nSeed);
    EXPECT_EQ(0, values.m_nMode);
    EXPECT_STREQ("Elm", pTarget->GetName());
    EXPECT_EQ(guid, pTarget->m_guid);
    EXPECT_EQ(0, pTarget->GetLevel());
    EXPECT_EQ("Paste into", other.GetUndoName());
    EXPECT_FALSE(other.IsLoading());
    m_app.m_pDocument = &m_doc;
}

struct PasteIntoCase
{
    const char* m_pLabel;
    CTreeModel::NodeTemplate m_eSecondKind;
    bool m_bSecondTakesValues;
};

TEST_F(SceneClipboardTest, PasteIntoAppliesTheFirstCopiedGeneratorToEverySelectedOneInOneStep)
{
    const PasteIntoCase cases[] = {
        {"two spine generators", CTreeModel::kTemplateSpine, true},
        {"a spine and a leaf generator", CTreeModel::kTemplateLeaf, false},
    };
    for (const PasteIntoCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Both cases run on the same document, and the check for exactly one undo step needs an
        // empty history at the start of each.
        m_doc.ClearUndoHistory(true, true);
        CGenerator* pSource = AddGenerator("Source", Model().GetTreeGenerator());
        CGenerator* pOther = AddGenerator("Other", Model().GetTreeGenerator());
        // Different values on the two sources show which one was applied: 1 means the first copied
        // generator, 2 the other.
        pSource->FindProperty("Texture Coordinates:Base:Style")->SetInt(1);
        pOther->FindProperty("Texture Coordinates:Base:Style")->SetInt(2);
        Select({pSource, pOther});
        m_doc.WriteSelection(nullptr, false);
        ASSERT_FALSE(XmlClipboardSingleGenerator);

        CGenerator* pFirst = AddGenerator("First", Model().GetTreeGenerator());
        CGenerator* pSecond = AddGenerator("Second", Model().GetTreeGenerator(), test.m_eSecondKind);
        ZelProperty* pSecondStyle = pSecond->FindProperty("Texture Coordinates:Base:Style");
        // A kind may lack this property, in which case the lookup gives null. The -1 is then just
        // a filler that is never compared, since the check below is skipped too.
        const int nSecondStyle = pSecondStyle != nullptr ? pSecondStyle->GetInt() : -1;
        Select({pFirst, pSecond});
        m_app.ClearRecords();
        m_doc.PasteInto();

        EXPECT_EQ(1, pFirst->FindProperty("Texture Coordinates:Base:Style")->GetInt()) << "the first copied one";
        if (test.m_bSecondTakesValues)
        {
            EXPECT_EQ(1, pSecondStyle->GetInt());
        }
        else if (pSecondStyle != nullptr)
        {
            EXPECT_EQ(nSecondStyle, pSecondStyle->GetInt());
        }
        EXPECT_STREQ("Second", pSecond->GetName());
        // Both generators are pushed in selection order, the leaf included although it takes no
        // values from a spine source.
        EXPECT_EQ((std::vector<ZelPropertyContainer*>{pFirst, pSecond}), m_app.UndoPushesOf("Paste into"))
            << "recorded even where nothing is read";
        EXPECT_EQ(1u, m_doc.GetUndoCount());
        EXPECT_EQ("Paste into", m_doc.GetUndoName());
        EXPECT_TRUE(Model().GetDrawState().IsSelectionChangeMarked());
        m_doc.EndUndoStep();
    }
}

TEST_F(SceneClipboardTest, PasteIntoWithAnEmptyClipboardDoesNothing)
{
    CGenerator* pBranch = AddGenerator("Branch", Model().GetTreeGenerator());
    Select({pBranch});
    m_doc.PasteInto();
    m_doc.PasteObjects(nullptr);
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_EQ(0u, m_doc.GetUndoCount());
    EXPECT_TRUE(pBranch->IsSelected());
    EXPECT_EQ(2u, Model().GetGenerators().size());
}

TEST_F(SceneClipboardTest, ACopyWhileTheSerializerRunsIsRefusedAndKeepsTheClipboard)
{
    // The refusal prints an error line, which TearDown would otherwise count as a failure.
    m_bErrorsExpected = true;
    CGenerator* pBranch = AddGenerator("Branch", Model().GetTreeGenerator());
    Select({pBranch});
    m_doc.SetSerializing(true);
    // Asked for as a cut, so the test covers both halves: a refused write must also keep the
    // delete from running. SetUp closed the clipboard, and it has to be still closed afterwards.
    m_doc.WriteSelection(nullptr, true);
    m_doc.SetSerializing(false);
    EXPECT_EQ((std::vector<std::string>{"<error>Serializer should not be used during another serialization.\n"}),
              m_app.ConsoleLines());
    EXPECT_FALSE(XmlClipboard().IsOpen());
    EXPECT_EQ(0, m_doc.m_nDeletions) << "nothing copied, nothing cut";
}
