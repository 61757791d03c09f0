#include "UndoTestHost.h"

#include <vector>

namespace
{

// Three generators; the model's selection is set by hand and recorded as
// the idle pass records it.
class SelectionHistory : public UndoTest
{
protected:
    void SetUp() override
    {
        UndoTest::SetUp();
        m_pA = MakeGenerator("A");
        m_pB = MakeGenerator("B");
        m_pC = MakeGenerator("C");
    }

    void SelectOnly(CGenerator* pGenerator)
    {
        Model().GetEditTools().SelectAll(false);
        if (pGenerator != nullptr)
            pGenerator->SetSelected(true);
        m_doc.TrackSelectionHistory();
    }

    std::vector<CGenerator*> Selected()
    {
        std::vector<CGenerator*> selected;
        for (CGenerator* pGenerator : Model().GetGenerators())
        {
            if (pGenerator->IsSelected())
                selected.push_back(pGenerator);
        }
        return selected;
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pC = nullptr;
};

TEST_F(SelectionHistory, UndoAndRedoStepThroughEarlierSelections)
{
    SelectOnly(m_pA);
    SelectOnly(m_pB);
    m_app.ClearRecords();

    m_doc.UndoSelection();
    EXPECT_EQ(std::vector<CGenerator*>{m_pA}, Selected());
    EXPECT_TRUE(Model().GetDrawState().IsSelectionChangeMarked());
    EXPECT_EQ(1, m_app.RedrawRequests());
    ASSERT_EQ(1u, m_app.PropertyBarRefreshes().size());
    EXPECT_TRUE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes()[0].m_bNow);
    EXPECT_TRUE(m_doc.HasSelectionRedo());

    m_doc.RedoSelection();
    EXPECT_EQ(std::vector<CGenerator*>{m_pB}, Selected());
    EXPECT_FALSE(m_doc.HasSelectionRedo());

    // Recording does not see the step as a change of its own.
    m_doc.TrackSelectionHistory();
    m_doc.UndoSelection();
    EXPECT_EQ(std::vector<CGenerator*>{m_pA}, Selected());

    // A new selection after stepping back ends the way forward.
    SelectOnly(m_pC);
    EXPECT_FALSE(m_doc.HasSelectionRedo());
    m_doc.UndoSelection();
    EXPECT_EQ(std::vector<CGenerator*>{m_pA}, Selected());
}

TEST_F(SelectionHistory, AnUnchangedSelectionRecordsNothing)
{
    SelectOnly(m_pA);
    m_doc.TrackSelectionHistory();
    m_doc.TrackSelectionHistory();
    m_doc.UndoSelection();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(m_doc.HasSelectionUndo());
}

TEST_F(SelectionHistory, ClearingLeavesOneStepBackToNothing)
{
    SelectOnly(m_pA);
    SelectOnly(m_pB);
    m_doc.ClearSelectionHistory();
    EXPECT_FALSE(m_doc.HasSelectionUndo());
    EXPECT_FALSE(m_doc.HasSelectionRedo());

    // The tracking after a compute sees B as new against an empty record.
    m_doc.TrackSelectionHistory();
    ASSERT_TRUE(m_doc.HasSelectionUndo());
    m_doc.UndoSelection();
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(m_doc.HasSelectionUndo());
}

TEST_F(SelectionHistory, AComputeOfTheActiveDocumentEmptiesItsHistory)
{
    SelectOnly(m_pA);
    SelectOnly(m_pB);
    ASSERT_TRUE(m_doc.HasSelectionUndo());

    // Another view being active leaves the history alone.
    Model().GetCompute().InvalidateTree();
    ASSERT_TRUE(Model().GetCompute().Compute());
    EXPECT_TRUE(m_doc.HasSelectionUndo());

    m_app.m_pActiveDisplaySystem = &m_doc;
    Model().GetCompute().InvalidateTree();
    ASSERT_TRUE(Model().GetCompute().Compute());
    EXPECT_FALSE(m_doc.HasSelectionUndo());
    EXPECT_FALSE(m_doc.HasSelectionRedo());
    m_app.m_pActiveDisplaySystem = nullptr;
}

TEST_F(SelectionHistory, DeletedObjectsLeaveTheHistory)
{
    SelectOnly(m_pA);
    SelectOnly(m_pB);
    Model().GetEditTools().SelectAll(false);
    m_app.m_bUndoSuspended = true;
    std::vector<ZelBase*> doomed{m_pA};
    for (CLink* pLink : Model().GetLinks())
    {
        if (pLink->GetTarget() == m_pA)
            doomed.push_back(pLink);
    }
    ASSERT_TRUE(Model().DeleteObjects(doomed, false));
    m_pA = nullptr;

    // The step back to A finds A gone and selects nothing of it.
    m_doc.UndoSelection();
    EXPECT_TRUE(Selected().empty());
    m_doc.RedoSelection();
    EXPECT_EQ(std::vector<CGenerator*>{m_pB}, Selected());
}

} // namespace
