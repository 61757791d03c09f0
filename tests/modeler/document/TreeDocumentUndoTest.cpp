/*
 * Drives the document's undo and redo stacks through the test fixture: a test records an object,
 * changes it, closes the step and checks what undo, redo or cancel puts back. A change is recorded
 * before it is made, because the record must hold the state to return to, while a created object
 * is recorded after it exists. Applying a record also builds its inverse for the opposite stack,
 * which is why many tests go back and forth more than once. After a deletion the tests find
 * objects by guid, since the old pointers no longer count. The last tests follow the modified flag
 * along both stacks.
 */
#include "UndoTestHost.h"

#include "assets/CAssets.h"
#include "forces/CCollisionObject.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <string>
#include <vector>

namespace
{

// --- recording a step ------------------------------------------------------------------------------

struct RecordCall
{
    int m_nObject; // 0 = A, 1 = B
    const char* m_pAction;
    bool m_bCreated;
};

struct StepCase
{
    const char* m_pLabel;
    std::vector<RecordCall> m_vCalls;
    const char* m_pExpectedName;
    std::vector<std::string> m_vSnapshotGenerators; // names as recorded
    // Objects recorded as created are listed by reference and stay out of the snapshot, so the
    // last case expects no generator names and one reference.
    size_t m_nCreated;
};

TEST_F(UndoTest, OneStepCollectsEveryRecordingUntilItCloses)
{
    // The step's name depends on the action names, not on the number of objects: "rename" for A
    // and "randomize" for B give "multiple actions", while "rename" for both stays "rename".
    const StepCase cases[] = {
        {"same object and name three times", {{0, "rename", false}, {0, "rename", false}, {0, "rename", false}},
         "rename", {"A"}, 0},
        {"two action names", {{0, "rename", false}, {1, "randomize", false}}, "multiple actions", {"A", "B"}, 0},
        {"one name for two objects", {{0, "rename", false}, {1, "rename", false}}, "rename", {"A", "B"}, 0},
        {"created, then changed", {{0, "paste", true}, {0, "paste", false}}, "paste", {}, 1},
    };
    for (const StepCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Starts each case with empty stacks, so the check for exactly one undo entry below holds
        // for every row.
        m_doc.ClearUndoHistory(true, true);
        CGenerator* apObjects[] = {MakeGenerator("A"), MakeGenerator("B")};
        int nChange = 0;
        for (const RecordCall& call : test.m_vCalls)
        {
            m_app.PushUndo(apObjects[call.m_nObject], call.m_pAction, call.m_bCreated);
            EXPECT_TRUE(m_doc.IsUndoStepOpen());
            // Every change renames: the snapshot must keep the first state.
            apObjects[call.m_nObject]->SetName(("changed " + std::to_string(++nChange)).c_str());
        }
        m_doc.EndUndoStep();
        EXPECT_FALSE(m_doc.IsUndoStepOpen());
        ASSERT_EQ(1u, m_doc.GetUndoCount());
        EXPECT_EQ(test.m_pExpectedName, m_doc.GetUndoName());
        // The newest step is at the back of the list and the oldest at the front.
        const SUndoRecord& record = m_doc.GetUndoRecords().back();
        EXPECT_FALSE(record.m_pSnapshot) << "a closed step keeps only its compressed bytes";
        ASSERT_TRUE(record.m_pCompressed);
        auto pXml = Unpack(record);
        ASSERT_TRUE(pXml->IsOpen());
        EXPECT_EQ("Verdaxion", pXml->GetTopName());
        // The snapshot lists "A" and not "changed 1" or "changed 2": a repeated recording of the
        // same object in an open step must not overwrite its first state.
        EXPECT_EQ(test.m_vSnapshotGenerators, ItemNames(*pXml, "Generators", "Generator"));
        // The dialog values are part of the record whatever objects were recorded.
        EXPECT_TRUE(pXml->ToChild("AmbientOcclusionDialog"));
        ASSERT_EQ(test.m_nCreated, record.m_vCreated.size());
        // The second "paste" call comes with the created flag off and must neither add a second
        // reference nor turn the object into a snapshot entry.
        if (test.m_nCreated == 1)
        {
            EXPECT_EQ(CTreeDocument::kObjectGenerator, record.m_vCreated[0].m_nKind);
            EXPECT_EQ(apObjects[0]->m_guid, record.m_vCreated[0].m_guid);
        }
        EXPECT_TRUE(m_doc.IsModified());
    }
}

TEST_F(UndoTest, CreatedObjectsAreNamedByKind)
{
    CGenerator* pGenerator = MakeGenerator("A");
    // MakeGenerator also links the new generator into the model, so its link is the last one here.
    CLink* pLink = Model().GetLinks().back();
    CNode* pNode = AddNode(pGenerator);
    // Keeps the two creation calls from recording anything themselves, so that the six AddToUndo
    // calls below are the step's whole content.
    m_app.m_bUndoSuspended = true;
    CForceObject* pForce = CreateForceObject(&Model());
    CCollisionObject* pCollision = CreateCollisionObject(&Model());
    m_app.m_bUndoSuspended = false;

    // The order is part of the test: each object's position must equal its kind number, from 0 for
    // the generator to 5 for the document. Reordering the list or the kinds breaks the comparison
    // below.
    ZelPropertyContainer* apObjects[] = {pGenerator, pLink, pForce, pNode, pCollision, &m_doc};
    for (ZelPropertyContainer* pObject : apObjects)
        m_doc.AddToUndo(pObject, "paste", true);
    m_doc.EndUndoStep();

    const std::vector<ObjectRef>& created = m_doc.GetUndoRecords().back().m_vCreated;
    ASSERT_EQ(6u, created.size());
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(i, created[i].m_nKind) << i;
        EXPECT_EQ(apObjects[i]->m_guid, created[i].m_guid) << i;
    }
}

TEST_F(UndoTest, TheHundredAndFirstStepDropsTheOldest)
{
    CGenerator* pGenerator = MakeGenerator("A");
    // Runs 101 times, for "step 0" to "step 100". With room for 100 steps the last one pushes out
    // "step 0", leaving "step 1" at the front.
    for (int i = 0; i <= 100; ++i)
    {
        const std::string strAction = "step " + std::to_string(i);
        RenameStep(pGenerator, strAction.c_str(), strAction.c_str());
        // Checked after every step, so the limit must hold all along and not just at the end.
        EXPECT_LE(m_doc.GetUndoCount(), size_t(CTreeDocument::kUndoDepth));
    }
    ASSERT_EQ(100u, m_doc.GetUndoCount());
    EXPECT_EQ("step 1", m_doc.GetUndoRecords().front().m_strName);
    EXPECT_EQ("step 100", m_doc.GetUndoName());
}

TEST_F(UndoTest, ANewStepEmptiesTheRedoStack)
{
    CGenerator* pGenerator = MakeGenerator("A");
    RenameStep(pGenerator, "A2");
    m_doc.Undo();
    ASSERT_EQ(1u, m_doc.GetRedoCount());
    EXPECT_EQ("rename", m_doc.GetRedoName());

    // The step is left open on purpose: the redo stack must be empty as soon as recording starts,
    // not only when the step closes.
    m_app.PushUndo(pGenerator, "hide", false);
    EXPECT_EQ(0u, m_doc.GetRedoCount());
    // With an empty stack the name is an empty string.
    EXPECT_EQ("", m_doc.GetRedoName());
}

struct RefusalCase
{
    const char* m_pLabel;
    bool m_bNullObject;
    const char* m_pMessage;
};

TEST_F(UndoTest, NothingIsRecordedWhileTheSerializerRuns)
{
    const RefusalCase cases[] = {
        {"named object", false, "<error> Object [A] tried to be added to the undo buffer during a save or load.\n"},
        {"null object", true, "<error> Null object tried to be added to the undo buffer during a save or load.\n"},
    };
    // Both refusals write error lines to the console, so the fixture is told to expect them.
    m_bErrorsExpected = true;
    CGenerator* pGenerator = MakeGenerator("A");
    for (const RefusalCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        // Drops the lines of the previous case, because the comparison below demands exactly one
        // line.
        m_app.ClearRecords();
        // Puts the document into the state of a running save or load for just the one call; the
        // refusal must come before a step is opened.
        m_doc.SetSerializing(true);
        m_doc.AddToUndo(test.m_bNullObject ? nullptr : pGenerator, "rename", false);
        m_doc.SetSerializing(false);
        EXPECT_EQ(std::vector<std::string>{test.m_pMessage}, m_app.ConsoleLines());
        EXPECT_FALSE(m_doc.IsUndoStepOpen());
        EXPECT_EQ(0u, m_doc.GetUndoCount());
    }
    // Outside a save a null object is ignored without a word.
    m_app.ClearRecords();
    m_doc.AddToUndo(nullptr, "rename", false);
    EXPECT_FALSE(m_doc.IsUndoStepOpen());
    EXPECT_EQ(0u, m_doc.GetUndoCount());
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}

// --- applying records ---------------------------------------------------------------------------------

TEST_F(UndoTest, UndoAndRedoRestoreAChangedObjectInPlace)
{
    CGenerator* pGenerator = MakeGenerator("A");
    const ZelGuid guid = pGenerator->m_guid;
    // One recording covers both changes that follow, since the snapshot holds the object's name as
    // well as its hidden state.
    m_app.PushUndo(pGenerator, "rename", false);
    pGenerator->SetName("A2");
    pGenerator->SetHidden(true);
    m_doc.EndUndoStep();

    m_doc.Undo();
    ASSERT_EQ(pGenerator, m_doc.FindGenerator(guid)) << "an update keeps the object";
    EXPECT_STREQ("A", pGenerator->GetName());
    EXPECT_FALSE(pGenerator->IsHiddenSelf());
    ASSERT_EQ(1u, m_doc.GetRedoCount());
    EXPECT_TRUE(m_doc.GetRedoRecords().back().m_vCreated.empty()) << "updated objects are not named as created";
    // Applying a record uses a temporary folder and several state flags. All must be back at rest
    // afterwards, as a document still marked as saving or loading would refuse the next recording.
    EXPECT_TRUE(m_doc.GetSerializeFolder().empty());
    EXPECT_FALSE(m_doc.IsApplyingUndo());
    EXPECT_FALSE(m_doc.IsLoading());
    EXPECT_FALSE(m_doc.IsSaving());

    m_doc.Redo();
    ASSERT_EQ(pGenerator, m_doc.FindGenerator(guid));
    EXPECT_STREQ("A2", pGenerator->GetName());
    EXPECT_TRUE(pGenerator->IsHiddenSelf());
    EXPECT_EQ(1u, m_doc.GetUndoCount());
    EXPECT_EQ(0u, m_doc.GetRedoCount());

    // Undoes a second time, now from the record that the redo produced, to show that the inverse
    // of an inverse still works.
    m_doc.Undo();
    EXPECT_STREQ("A", pGenerator->GetName());
}

TEST_F(UndoTest, UndoOfADeletionBringsBackGeneratorsLinksAndNodesWithTheirGuids)
{
    // A node of A and the generator B (whose link goes with it) in one step.
    CGenerator* pA = MakeGenerator("A");
    CNode* pNode = AddNode(pA);
    CGenerator* pB = MakeGenerator("B");
    CLink* pLink = Model().GetLinks().back();
    const ZelGuid generatorGuid = pB->m_guid;
    const ZelGuid linkGuid = pLink->m_guid;
    const ZelGuid nodeGuid = pNode->m_guid;
    // Both counts are taken before the deletion: undo must reach them exactly, and redo must end
    // one lower in each.
    const size_t nGenerators = Model().GetGenerators().size();
    const size_t nLinks = Model().GetLinks().size();

    // Passing true makes the deletion record its own step, named "object deletion"; no PushUndo
    // call is needed here.
    ASSERT_TRUE(Model().DeleteObjects({pNode, pB}, true));
    m_doc.EndUndoStep();
    // Confirms that the objects are really gone, without which finding them after the undo would
    // prove nothing.
    ASSERT_EQ(nullptr, m_doc.FindGenerator(generatorGuid));
    ASSERT_EQ(nullptr, m_doc.FindNode(nodeGuid));
    ASSERT_EQ("object deletion", m_doc.GetUndoName());

    // The second round undoes the record written by the first redo, so guids and connections have
    // to survive repeated trips through both stacks.
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        SCOPED_TRACE(nRound);
        m_doc.Undo();
        CGenerator* pBack = m_doc.FindGenerator(generatorGuid);
        ASSERT_NE(nullptr, pBack);
        EXPECT_STREQ("B", pBack->GetName());
        EXPECT_EQ(nGenerators, Model().GetGenerators().size());
        EXPECT_EQ(nLinks, Model().GetLinks().size());
        CLink* pLinkBack = m_doc.FindLink(linkGuid);
        ASSERT_NE(nullptr, pLinkBack);
        EXPECT_EQ(Model().GetTreeGenerator(), pLinkBack->GetSource());
        // The link must point to the re-created generator and not to the deleted one that pB still
        // names.
        EXPECT_EQ(pBack, pLinkBack->GetTarget());
        CNode* pNodeBack = m_doc.FindNode(nodeGuid);
        ASSERT_NE(nullptr, pNodeBack);
        // A was never deleted, so its old pointer is still valid and the restored node has to be
        // attached to that same object.
        EXPECT_EQ(pA, pNodeBack->GetGenerator());
        EXPECT_EQ(static_cast<ZelDisplayObject*>(Model().GetRootNode()), pNodeBack->GetParent());

        m_doc.Redo();
        EXPECT_EQ(nullptr, m_doc.FindGenerator(generatorGuid));
        EXPECT_EQ(nullptr, m_doc.FindLink(linkGuid));
        EXPECT_EQ(nullptr, m_doc.FindNode(nodeGuid));
        EXPECT_EQ(nGenerators - 1, Model().GetGenerators().size());
        EXPECT_EQ(nLinks - 1, Model().GetLinks().size());
    }
}

// Nodes deleted deepest first come back parents first.
TEST_F(UndoTest, RestoredChildNodesWaitForTheirParents)
{
    CGenerator* pA = MakeGenerator("A");
    CNode* pParent = AddNode(pA);
    CNode* pChild = pA->CreateNode();
    // The child is put together by hand: it needs its generator, a place in that generator's list
    // and a parent node.
    pChild->m_pGenerator = pA;
    pA->AddNode(pChild);
    pParent->AddChild(pChild, true);
    const ZelGuid parentGuid = pParent->m_guid;
    const ZelGuid childGuid = pChild->m_guid;

    // The child is recorded before its parent so that the record names it first. Restoring then
    // meets a node whose parent does not exist yet and has to put it off.
    m_app.PushUndo(pChild, "object deletion", false);
    m_app.PushUndo(pParent, "object deletion", false);
    // The child goes with its parent. Recording is off because both nodes were recorded by hand
    // above.
    ASSERT_TRUE(Model().DeleteObjects({pParent}, false));
    m_doc.EndUndoStep();
    ASSERT_EQ(nullptr, m_doc.FindNode(childGuid));

    m_doc.Undo();
    CNode* pParentBack = m_doc.FindNode(parentGuid);
    CNode* pChildBack = m_doc.FindNode(childGuid);
    ASSERT_NE(nullptr, pParentBack);
    ASSERT_NE(nullptr, pChildBack);
    EXPECT_EQ(static_cast<ZelDisplayObject*>(pParentBack), pChildBack->GetParent());
}

TEST_F(UndoTest, UndoOfCreationDeletesAndRedoBringsBackTheSameObjects)
{
    // The parent must stay outside the step: it has to survive the undo so that the redone link
    // can be attached to it again.
    m_app.m_bUndoSuspended = true;
    CGenerator* pParent = MakeGenerator("P");
    m_app.m_bUndoSuspended = false;

    // A pasted generator with its link, recorded as created.
    CGenerator* pPasted = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pPasted->SetName("pasted");
    CLink* pLink = CreateLink(&Model(), pParent, pPasted);
    // Generator and link share one action name and one open step, so a single undo removes both.
    m_app.PushUndo(pPasted, "paste", true);
    m_app.PushUndo(pLink, "paste", true);
    m_doc.EndUndoStep();
    const ZelGuid generatorGuid = pPasted->m_guid;
    const ZelGuid linkGuid = pLink->m_guid;

    // The step holds only references to the created objects, so undo must write their full state
    // into the redo record before it deletes them.
    m_doc.Undo();
    EXPECT_EQ(nullptr, m_doc.FindGenerator(generatorGuid));
    EXPECT_EQ(nullptr, m_doc.FindLink(linkGuid));

    m_doc.Redo();
    CGenerator* pBack = m_doc.FindGenerator(generatorGuid);
    ASSERT_NE(nullptr, pBack);
    EXPECT_STREQ("pasted", pBack->GetName());
    CLink* pLinkBack = m_doc.FindLink(linkGuid);
    ASSERT_NE(nullptr, pLinkBack);
    EXPECT_EQ(pParent, pLinkBack->GetSource());
    EXPECT_EQ(pBack, pLinkBack->GetTarget());
    // The redo's inverse names the re-created objects, so undo deletes them.
    ASSERT_EQ(1u, m_doc.GetUndoCount());
    EXPECT_EQ(2u, m_doc.GetUndoRecords().back().m_vCreated.size());

    m_doc.Undo();
    EXPECT_EQ(nullptr, m_doc.FindGenerator(generatorGuid));
    EXPECT_EQ(nullptr, m_doc.FindLink(linkGuid));
}

TEST_F(UndoTest, UndoOfACreatedGeneratorTakesLinksTheStepDidNotName)
{
    CGenerator* pParent = MakeGenerator("P");
    CGenerator* pCreated = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    m_app.PushUndo(pCreated, "add", true);
    // Closes the step before the link below is made, so the record knows of the generator alone.
    m_doc.EndUndoStep();
    // A link the step did not record (a cancelled later step leaves such).
    m_app.m_bUndoSuspended = true;
    CLink* pStray = CreateLink(&Model(), pParent, pCreated);
    m_app.m_bUndoSuspended = false;
    const ZelGuid strayGuid = pStray->m_guid;
    const size_t nLinks = Model().GetLinks().size();

    m_doc.Undo();
    EXPECT_EQ(nullptr, m_doc.FindLink(strayGuid)) << "no link may keep the deleted generator";
    EXPECT_EQ(nLinks - 1, Model().GetLinks().size());
    // A link that outlived its generator would show up here with a null target.
    for (CLink* pLink : Model().GetLinks())
        EXPECT_NE(nullptr, pLink->GetTarget());

    // The link comes back too, so the redo record must include what undo deleted beyond the
    // objects named in the step.
    m_doc.Redo();
    ASSERT_NE(nullptr, m_doc.FindLink(strayGuid));
    EXPECT_EQ(pParent, m_doc.FindLink(strayGuid)->GetSource());
}

// The ambient-occlusion command closes its step before the new values come.
TEST_F(UndoTest, TheDialogValuesOfAStepComeBackWithIt)
{
    // A reference into the model, so the checks below read the restored values directly.
    AmbientOcclusionSettings& settings = Model().GetBakeTools().GetAmbientOcclusionSettings();
    settings.m_nSamples = 12;
    // The root node merely serves to open a step; what matters is that the record also takes the
    // dialog values, with 12 samples.
    m_app.PushUndo(Model().GetRootNode(), "ambient occlusion", false);
    m_doc.EndUndoStep();
    settings.m_nSamples = 40;
    settings.m_fSkyInfluence = 0.5f;

    m_doc.Undo();
    EXPECT_EQ(12, settings.m_nSamples);
    // The test never set 0.25: it is the value the setting had when the step was recorded.
    EXPECT_FLOAT_EQ(0.25f, settings.m_fSkyInfluence);
    m_doc.Redo();
    // The values 40 and 0.5 were set after the step had closed, so they can only come from the
    // state that undo saved before applying the record.
    EXPECT_EQ(40, settings.m_nSamples);
    EXPECT_FLOAT_EQ(0.5f, settings.m_fSkyInfluence);
}

struct ArrangeCase
{
    const char* m_pLabel;
    bool m_bCreate;
    int m_nExpected;
};

TEST_F(UndoTest, OnlyAChangedGeneratorCountRearrangesTheEditor)
{
    // Undoing a rename leaves the number of generators alone and expects 0 arrangements; undoing a
    // creation removes one generator and expects 1.
    const ArrangeCase cases[] = {{"rename", false, 0}, {"creation", true, 1}};
    for (const ArrangeCase& test : cases)
    {
        SCOPED_TRACE(test.m_pLabel);
        CGenerator* pGenerator = MakeGenerator("A");
        if (test.m_bCreate)
        {
            m_app.PushUndo(pGenerator, "add", true);
            m_doc.EndUndoStep();
        }
        else
        {
            RenameStep(pGenerator, "A2");
        }
        // Reset after the preparation, so only arrangements caused by the undo are counted.
        m_app.m_nArrangements = 0;
        m_doc.Undo();
        EXPECT_EQ(test.m_nExpected, m_app.m_nArrangements);
    }
}

TEST_F(UndoTest, UndoWithAStepStillOpenAppliesThatStep)
{
    CGenerator* pGenerator = MakeGenerator("A");
    RenameStep(pGenerator, "A2", "first");
    // This snapshot holds "A2", the name left by the first step.
    m_app.PushUndo(pGenerator, "second", false);
    pGenerator->SetName("A3");

    // Undo first closes the open step and then applies it, going from "A3" to "A2"; "first" stays
    // on the undo stack.
    m_doc.Undo();
    EXPECT_FALSE(m_doc.IsUndoStepOpen());
    EXPECT_STREQ("A2", pGenerator->GetName());
    EXPECT_EQ("first", m_doc.GetUndoName());
    EXPECT_EQ("second", m_doc.GetRedoName());
    m_doc.Redo();
    EXPECT_STREQ("A3", pGenerator->GetName());
}

TEST_F(UndoTest, CancelRollsTheNewestStepBackAndKeepsNothing)
{
    CGenerator* pGenerator = MakeGenerator("A");
    RenameStep(pGenerator, "A2", "first");
    m_doc.Undo();
    m_doc.Redo();
    // Leaves the name at "A" with one entry to redo, so the check after the cancel can tell
    // whether that branch is gone.
    m_doc.Undo();
    ASSERT_EQ(1u, m_doc.GetRedoCount());

    // Open step: rolled back at once.
    m_app.PushUndo(pGenerator, "second", false);
    pGenerator->SetName("A3");
    // Unlike an undo, a cancel writes no redo entry, so both stacks end up empty.
    m_doc.CancelUndoStep();
    EXPECT_STREQ("A", pGenerator->GetName());
    EXPECT_FALSE(m_doc.IsUndoStepOpen());
    EXPECT_EQ(0u, m_doc.GetUndoCount());
    EXPECT_EQ(0u, m_doc.GetRedoCount());

    // No step open: the previous closed step goes.
    RenameStep(pGenerator, "B", "third");
    RenameStep(pGenerator, "C", "fourth");
    // The names ran "A", "B", "C"; only "fourth" is taken back, which leaves "B" and the step
    // "third".
    m_doc.CancelUndoStep();
    EXPECT_STREQ("B", pGenerator->GetName());
    EXPECT_EQ("third", m_doc.GetUndoName());
    EXPECT_EQ(0u, m_doc.GetRedoCount());

    // Objects the step created are rolled back as well, with their links.
    CGenerator* pCreated = MakeGenerator("new");
    const ZelGuid guid = pCreated->m_guid;
    // Counted with the new generator's link included. That link is not recorded, yet it must go
    // when the generator does.
    const size_t nLinks = Model().GetLinks().size();
    m_app.PushUndo(pCreated, "add", true);
    m_doc.CancelUndoStep();
    EXPECT_EQ(nullptr, m_doc.FindGenerator(guid));
    EXPECT_EQ(nLinks - 1, Model().GetLinks().size());
    EXPECT_EQ("third", m_doc.GetUndoName());
}

// An asset step brings back the library's own colour sets (the model file
// holds only "None") with their values, and each material's set: undo
// restores them, redo the change.
TEST_F(UndoTest, AnAssetStepKeepsEveryColourSetAndEachMaterialsSet)
{
    CAssets& assets = Model().GetAssets();
    const int nKept = assets.AddDefaultColorSet("Kept");
    const int nEdited = assets.AddDefaultColorSet("Edited");
    // These values and the later 0.5 and 0.75 are exact in binary, which suits the plain equality
    // checks on floats below.
    assets.GetColorSet(nEdited)->LightScalar = 1.75f;
    assets.GetColorSet(nEdited)->Contrast = 0.125f;
    // AddMaterial's result is used as a position; the ID read from the material there is what the
    // later lookups need.
    const int nMaterial = assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID;
    assets.GetMaterial(nMaterial)->ColorID = nEdited;

    struct Snapshot
    {
        std::vector<std::string> m_vNames;
        float m_fLightScalar, m_fContrast;
        int m_nMaterialSet;
    };
    // Looks everything up by ID on each call, so no pointer into the library is kept across an
    // undo or redo.
    auto snapshot = [&]() {
        Snapshot shot{{}, 0.0f, 0.0f, assets.GetMaterial(nMaterial)->ColorID};
        for (const SColorSetAsset& colorSet : assets.GetColorSets())
            shot.m_vNames.push_back(colorSet.Name);
        // If the edited set is missing, both values stay 0 and differ from those in either
        // expected state.
        if (const SColorSetAsset* pEdited = assets.GetColorSet(nEdited))
        {
            shot.m_fLightScalar = pEdited->LightScalar;
            shot.m_fContrast = pEdited->Contrast;
        }
        return shot;
    };
    auto expectSame = [](const Snapshot& a, const Snapshot& b) {
        EXPECT_EQ(a.m_vNames, b.m_vNames);
        EXPECT_EQ(a.m_fLightScalar, b.m_fLightScalar);
        EXPECT_EQ(a.m_fContrast, b.m_fContrast);
        EXPECT_EQ(a.m_nMaterialSet, b.m_nMaterialSet);
    };
    const Snapshot before = snapshot();

    // Recording the library as one object must cover all that follows: edited values, the
    // material's switch to another set and an added set.
    m_app.PushUndo(&assets, "colour sets", false);
    assets.GetColorSet(nEdited)->LightScalar = 0.5f;
    assets.GetColorSet(nEdited)->Contrast = 0.75f;
    assets.SetMaterialColorSet(nMaterial, nKept);
    assets.AddDefaultColorSet("Added");
    m_doc.EndUndoStep();
    const Snapshot after = snapshot();
    // Makes sure the two states differ by the added set, so the undo must really remove it and the
    // redo bring it back.
    ASSERT_EQ(before.m_vNames.size() + 1, after.m_vNames.size());

    m_doc.Undo();
    expectSame(before, snapshot());
    m_doc.Redo();
    expectSame(after, snapshot());
}

TEST_F(UndoTest, ACancelledStepReadsItsPathsAgainstTheFolderItWroteThemAgainst)
{
    // As the window's host does: paths are stored relative to the folder the
    // document serializes against, else to the model's own folder.
    const std::string strModelFolder = "/models/oak/";
    // The folder is worked out at every call, because the document's serialize folder changes
    // while a record is written or read.
    const auto base = [this, strModelFolder]() {
        return m_doc.GetSerializeFolder().empty() ? strModelFolder : m_doc.GetSerializeFolder();
    };
    m_app.m_fnMakeRelativePath = [base](const char* pPath) {
        const std::string strPath(pPath), strBase = base();
        // Cuts off the folder when the path begins with it: with "/models/oak/" as base,
        // "/models/oak/bark.png" becomes "bark.png". Other paths stay whole.
        return strPath.compare(0, strBase.size(), strBase) == 0 ? strPath.substr(strBase.size()) : strPath;
    };
    m_app.m_fnMakeAbsolutePath = [base](const char* pPath) {
        const std::string strPath(pPath);
        // Empty and absolute paths pass unchanged; "bark.png" gets the current folder put in
        // front. Reading against another folder than the one used for writing would therefore
        // yield a different file.
        return strPath.empty() || strPath[0] == '/' ? strPath : base() + strPath;
    };
    // The window's background image: a file the document itself holds (the
    // tree window adds the property).
    ZelProperty* pFile = m_doc.CreateProperty("Viewport:Background image", ZEL_TYPE_FILENAME, true);
    ASSERT_NE(nullptr, pFile);
    // A file below the application folder is stored by a short relative path.
    const std::string strKept = "/verdaxion/app/samples/bark.png";
    pFile->SetString(strKept);
    // Both forms of a record are tried: a closed step has only its compressed bytes left, while an
    // open one has not been packed yet.
    for (const bool bClosed : {false, true})
    {
        SCOPED_TRACE(bClosed ? "closed step" : "open step");
        m_app.PushUndo(&m_doc, "background", false);
        pFile->SetString("/elsewhere/other.png");
        if (bClosed)
            m_doc.EndUndoStep();
        m_doc.CancelUndoStep();
        // The restored path is also the starting state for the next round and for the undo below.
        EXPECT_EQ(strKept, pFile->GetString());
    }
    // Undo reads the same kind of record, with its inverse.
    m_app.PushUndo(&m_doc, "background", false);
    pFile->SetString("/elsewhere/other.png");
    m_doc.EndUndoStep();
    m_doc.Undo();
    EXPECT_EQ(strKept, pFile->GetString());
}

struct ClearCase
{
    bool m_bUndo;
    bool m_bRedo;
};

TEST_F(UndoTest, ClearingEmptiesTheChosenStacks)
{
    const ClearCase cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    CGenerator* pGenerator = MakeGenerator("A");
    for (const ClearCase& test : cases)
    {
        // The label shows the two flags as digits, for example "10" when only the undo stack is
        // cleared.
        SCOPED_TRACE(std::to_string(test.m_bUndo) + std::to_string(test.m_bRedo));
        m_doc.ClearUndoHistory(true, true);
        // Two steps and one undo leave exactly one entry on each stack, so clearing either one
        // shows as a change from 1 to 0.
        RenameStep(pGenerator, "x");
        RenameStep(pGenerator, "y");
        m_doc.Undo();
        m_doc.ClearUndoHistory(test.m_bUndo, test.m_bRedo);
        EXPECT_EQ(test.m_bUndo ? 0u : 1u, m_doc.GetUndoCount());
        EXPECT_EQ(test.m_bRedo ? 0u : 1u, m_doc.GetRedoCount());
    }
}

// --- the modified flag -----------------------------------------------------------------------------

TEST_F(UndoTest, UndoingEverythingLeavesAnUnsavedDocumentUnmodified)
{
    CGenerator* pGenerator = MakeGenerator("A");
    RenameStep(pGenerator, "A2");
    RenameStep(pGenerator, "A3");
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Undo();
    // One of the two changes is still in place, so the document counts as modified until the
    // second undo.
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Undo();
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.Redo();
    EXPECT_TRUE(m_doc.IsModified());

    // Undo with nothing to undo changes nothing and leaves the document clean.
    m_doc.Undo();
    // Sets the flag by hand to show that an undo on an empty stack works it out anew instead of
    // leaving it alone.
    m_doc.SetModified(true);
    m_doc.Undo();
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_STREQ("A", pGenerator->GetName());
}

TEST_F(UndoTest, DroppedStepsNeverMakeUnsavedWorkLookSaved)
{
    CGenerator* pGenerator = MakeGenerator("A");
    // Makes 101 steps named "0" to "100", one more than the stack holds. The step from "A" to "0"
    // is dropped, so undoing all the rest ends at "0".
    for (int i = 0; i <= 100; ++i)
        RenameStep(pGenerator, std::to_string(i).c_str());
    while (m_doc.GetUndoCount() > 0)
    {
        m_doc.Undo();
        EXPECT_TRUE(m_doc.IsModified()) << m_doc.GetUndoCount();
    }
    EXPECT_STREQ("0", pGenerator->GetName()) << "the state before step 0 is gone";
    // Here an undo on an empty stack must not clear the flag: the dropped change is still in the
    // document and can no longer be taken back.
    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(UndoTest, TheSavePointFollowsUndoAndRedo)
{
    CGenerator* pGenerator = MakeGenerator("A");
    RenameStep(pGenerator, "A2");
    RenameStep(pGenerator, "A3");
    // The saved state lies two steps deep, at the name "A3".
    m_doc.MarkSavePoint();
    EXPECT_FALSE(m_doc.IsModified());

    m_doc.Undo();
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.Redo();
    EXPECT_FALSE(m_doc.IsModified()) << "back at the saved state";
    m_doc.Undo();
    m_doc.Undo();
    // An empty undo stack means unmodified only for a document without a save point; here the
    // saved state is two redos away.
    EXPECT_TRUE(m_doc.IsModified()) << "before the save";

    // A new step replaces the redo branch that led to the saved state.
    m_doc.Redo();
    // Brings the stack back to two steps, the same depth as at the save but with "B" instead of
    // "A3". Comparing depths alone would wrongly report the document as saved.
    RenameStep(pGenerator, "B");
    for (int i = 0; i < 2; ++i)
    {
        m_doc.Undo();
        EXPECT_TRUE(m_doc.IsModified()) << i;
    }
    // Two redos return to depth two on the new branch, and the document must still count as
    // modified.
    m_doc.Redo();
    m_doc.Redo();
    EXPECT_TRUE(m_doc.IsModified());
}

} // namespace
