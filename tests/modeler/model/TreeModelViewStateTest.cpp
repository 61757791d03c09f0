/*
 * Checks the model state that drives what the view shows, plus the defaults a new model starts
 * with. The draw state is changed through its setters and read back together with the requests the
 * recording host counted. Isolation is derived: the test marks objects with SetHiddenByParent,
 * calls UpdateIsolationState and reads the resulting flag. The collision shape and bake settings
 * tests compare stored values with fixed defaults.
 */
#include "ModelTestFixture.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"

#include <functional>

namespace
{

using TreeModelViewState = ModelTest;

TEST_F(TreeModelViewState, RenderModeRemembersOnlyARealChange)
{
    EXPECT_EQ(11, m_model.GetDrawState().GetRenderMode());
    EXPECT_EQ(0, m_model.GetDrawState().GetPreviousRenderMode());
    // Clears the requests made so far, so the counts of 2 below stand for the two SetRenderMode
    // calls, including the one that changes nothing.
    m_app.ClearRecords();

    m_model.GetDrawState().SetRenderMode(3);
    EXPECT_EQ(3, m_model.GetDrawState().GetRenderMode());
    EXPECT_EQ(11, m_model.GetDrawState().GetPreviousRenderMode());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());

    // Setting the current mode again must not lose the mode to go back to.
    m_model.GetDrawState().SetRenderMode(3);
    EXPECT_EQ(11, m_model.GetDrawState().GetPreviousRenderMode());
    EXPECT_EQ(2, m_app.ViewUpdateRequests());
    EXPECT_EQ(2, m_app.TreeWindowRefreshRequests());
}

TEST_F(TreeModelViewState, DrawFlagsAreStoredAndRebuildTheBatches)
{
    // Lowered first, so that the flag found set below comes from SetDrawFlags.
    m_model.GetDrawState().SetAllBatchesDirty(false);
    m_app.ClearRecords();
    m_model.GetDrawState().SetDrawFlags(0x12u);
    EXPECT_EQ(0x12u, m_model.GetDrawState().GetDrawFlags());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(1, m_app.ViewUpdateRequests());
}

TEST_F(TreeModelViewState, IsolationLooksAtNodesOnlyWhileNodeEditing)
{
    CGenerator* pSpine = MakeGenerator("Spine");
    CNode* pNode = AddNodes(pSpine, m_model.GetRootNode(), 1)[0];
    CForceObject* pForce = CreateForceObject(&m_model);
    CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    ASSERT_NE(nullptr, pForce);
    ASSERT_NE(nullptr, pCollision);

    struct Case
    {
        const char* pName;
        ZelNode* pIsolated;
        bool bNodeEditing;
        bool bActive;
    };
    // Each row isolates at most one object. A node counts while node editing is on, a generator
    // while it is off, and a force in both modes.
    const Case cases[] = {
        {"nothing isolated", nullptr, false, false},
        {"generator", pSpine, false, true},
        {"generator while node editing", pSpine, true, false},
        {"node", pNode, false, false},
        {"node while node editing", pNode, true, true},
        {"root node while node editing", m_model.GetRootNode(), true, true},
        {"force", pForce, false, true},
        {"force while node editing", pForce, true, true},
        {"collision object", pCollision, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        if (c.pIsolated != nullptr)
            c.pIsolated->SetHiddenByParent(true);
        m_model.GetEditTools().SetNodeEditing(c.bNodeEditing);
        // The active flag is recomputed here from the hidden-by-parent bits, so this call has to
        // follow both the bit and the editing mode.
        m_model.GetVisibility().UpdateIsolationState();
        EXPECT_EQ(c.bActive, m_model.GetVisibility().IsIsolationActive());
        // Takes the bit off again for the next row. Left on the generator, for example, it would
        // make the "node" row active with node editing off, where false is expected.
        if (c.pIsolated != nullptr)
            c.pIsolated->SetHiddenByParent(false);
    }

    // Without a root node, node editing finds nothing to look at.
    m_model.GetEditTools().SetNodeEditing(true);
    m_model.Clear(true, false);
    m_model.GetVisibility().UpdateIsolationState();
    EXPECT_FALSE(m_model.GetVisibility().IsIsolationActive());
}

TEST_F(TreeModelViewState, CollisionShapeDefaultsToASphereOfRadiusFiveAtTheOrigin)
{
    CCollisionObject* pObject = CreateCollisionObject(&m_model);
    ASSERT_NE(nullptr, pObject);
    // Non-default start values show that GetShape writes all five outputs, even when the answer is
    // zero, false or empty.
    ZelVector3 vFirst(9, 9, 9);
    ZelVector3 vSecond(9, 9, 9);
    float fRadius = 0.0f;
    bool bCapsule = true;
    std::string strUserData = "x";
    pObject->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    EXPECT_FALSE(bCapsule);
    EXPECT_EQ(5.0f, fRadius);
    EXPECT_EQ(0.0f, vFirst.x + vFirst.y + vFirst.z);
    EXPECT_EQ(0.0f, vSecond.x + vSecond.y + vSecond.z);
    EXPECT_TRUE(strUserData.empty());

    // A sphere keeps no second point: it answers its centre.
    pObject->SetShape(ZelVector3(1, 2, 3), 0.5f, false, ZelVector3(4, 5, 6));
    pObject->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    // This is the z of the centre (1, 2, 3), not the 6 that was passed with the second point; the
    // same call with the capsule flag gives 6.
    EXPECT_EQ(3.0f, vSecond.z);
    pObject->SetShape(ZelVector3(1, 2, 3), 0.5f, true, ZelVector3(4, 5, 6));
    pObject->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    EXPECT_TRUE(bCapsule);
    EXPECT_EQ(6.0f, vSecond.z);
    EXPECT_EQ(0.5f, fRadius);
}

TEST_F(TreeModelViewState, NewModelCarriesTheDialogDefaultsAndVersion)
{
    EXPECT_EQ(7.0f, m_model.GetVersion());
    EXPECT_FALSE(m_model.GetVisibility().IsIsolationActive());
    const AmbientOcclusionSettings& ao = m_model.GetBakeTools().GetAmbientOcclusionSettings();
    EXPECT_EQ(10, ao.m_nSamples);
    EXPECT_EQ(0.01f, ao.m_fBlur);
    EXPECT_EQ(0.125f, ao.m_fGroundHeight);
    const SCollisionGenerationParams& collision = m_model.GetCollisionGenerationParams();
    EXPECT_EQ(3, collision.m_nBranchCapsules);
    EXPECT_EQ(0.5f, collision.m_fLeafEncompassPercentage);

    // The buffer's reset gives the same values back.
    AmbientOcclusionSettings buffer;
    buffer.m_nSamples = 99;
    buffer.m_fSkyInfluence = 3.0f;
    // The reset changes the buffer it is given, as the sky influence read from it next shows, and
    // its return value carries the reset settings too.
    EXPECT_EQ(10, InitAmbientOcclusionSettings(buffer).m_nSamples);
    EXPECT_EQ(0.25f, buffer.m_fSkyInfluence);
}

} // namespace
