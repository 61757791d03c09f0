/*
 * Checks how forces and collision objects get their names and what registering a force sets off in
 * the model and the host. Forces count on from the highest number in use, while collision objects
 * take the lowest free number. The registration tests clear the host's records first and then read
 * which selections, compute requests and refreshes were made. The last test covers a force's
 * level-of-detail count without a model.
 */
#include "ModelTestFixture.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"

#include <memory>

namespace
{

class TreeModelNaming : public ModelTest
{
protected:
    // A force registered directly under the given name.
    CForceObject* Register(const char* pName)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        // The name is only a wish: AddForce makes it unique, so a second "Force" ends up as "Force
        // 2".
        m_model.GetForceRegistry().AddForce(pForce, pName);
        return pForce;
    }

    // Sets the name after the factory has made the object, so the object carries exactly pName and
    // the tests can leave gaps in the numbering.
    CCollisionObject* MakeCollision(const char* pName)
    {
        CCollisionObject* pObject = CreateCollisionObject(&m_model);
        pObject->SetName(pName);
        return pObject;
    }
};

// A wanted name that is free is returned unchanged. Otherwise the text after its last blank is
// dropped and the highest number found behind the same base, plus one, is added; with no number
// found the result is 2. For "Force 2" beside "Force 7" the base is "Force" and the result "Force
// 8".
TEST_F(TreeModelNaming, UniqueForceNamesCountOnAfterTheHighestNumber)
{
    struct Case
    {
        std::vector<const char*> m_vExisting;
        const char* m_pWanted;
        const char* m_pExpected;
    };
    const Case cases[] = {
        {{}, "Force", "Force"},
        {{"Force"}, "Force", "Force 2"},
        {{"Force", "Force 2"}, "Force", "Force 3"},
        {{"Force 2", "Force 7"}, "Force 2", "Force 8"},
        {{"Force 2", "Force 7"}, "Force", "Force"},
        // Only the words before the last blank are kept.
        {{"My Force"}, "My Force", "My 2"},
        // Other bases and names without a number after the blank do not count.
        {{"Force", "Magnet 9", "Force x", "Force "}, "Force", "Force 2"},
        // atoi reads the leading digits.
        {{"Force", "Force 4b"}, "Force", "Force 5"},
    };
    for (const Case& c : cases)
    {
        CTreeModel model;
        for (const char* pName : c.m_vExisting)
        {
            auto* pForce = new CForceObject(&model.GetForceModel());
            // Registered under another name and then renamed, because AddForce would number a
            // taken name itself. SetName leaves the name exactly as the row gives it, even "Force
            // " with its trailing blank.
            model.GetForceRegistry().AddForce(pForce, "placeholder");
            pForce->SetName(pName);
        }
        SCOPED_TRACE(c.m_pWanted);
        EXPECT_EQ(c.m_pExpected, model.GetForceRegistry().MakeUniqueName(c.m_pWanted, nullptr));
    }
}

// The second argument is skipped in the search for taken names, so a force can be given its own
// current name again without gaining a number.
TEST_F(TreeModelNaming, TheForceLeftOutDoesNotTakeItsName)
{
    CForceObject* pForce = Register("Force");
    EXPECT_EQ("Force", m_model.GetForceRegistry().MakeUniqueName("Force", pForce));
    EXPECT_EQ("Force 2", m_model.GetForceRegistry().MakeUniqueName("Force", nullptr));
}

TEST_F(TreeModelNaming, RegisteringThreeForcesNumbersThem)
{
    Register("Force");
    Register("Force");
    Register("Force");
    ASSERT_EQ(3u, m_model.GetForces().size());
    EXPECT_STREQ("Force", m_model.GetForces()[0]->GetName());
    EXPECT_STREQ("Force 2", m_model.GetForces()[1]->GetName());
    EXPECT_STREQ("Force 3", m_model.GetForces()[2]->GetName());
}

// Unlike forces, collision objects are numbered from the first one on, and gaps are filled: with 1
// and 3 taken the next is 2, and only then 4. Each base counts separately.
TEST_F(TreeModelNaming, CollisionNamesStartAtOne)
{
    EXPECT_EQ("Sphere 1", m_model.GetForceRegistry().MakeUniqueCollisionName("Sphere"));
    MakeCollision("Sphere 1");
    MakeCollision("Sphere 3");
    EXPECT_EQ("Sphere 2", m_model.GetForceRegistry().MakeUniqueCollisionName("Sphere"));
    MakeCollision("Sphere 2");
    EXPECT_EQ("Sphere 4", m_model.GetForceRegistry().MakeUniqueCollisionName("Sphere"));
    EXPECT_EQ("Capsule 1", m_model.GetForceRegistry().MakeUniqueCollisionName("Capsule"));
}

TEST_F(TreeModelNaming, AddForceRegistersSelectsAndRequestsACompute)
{
    m_app.ClearRecords();
    // Cleared so that the request seen below can only come from the registration.
    m_model.GetCompute().ClearComputeRequest();
    CForceObject* pForce = Register("Force");
    ASSERT_EQ((std::vector<CForceObject*>{pForce}), m_model.GetForces());
    EXPECT_EQ(1, pForce->GetLodCount());
    EXPECT_TRUE(pForce->IsSelected());
    // A single recorded false means that everything was deselected once before the new force was
    // selected.
    EXPECT_EQ((std::vector<bool>{false}), m_app.m_vSelectAll);
    EXPECT_EQ(1, m_app.RecomputeRequests());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested()) << "the mesh-list refresh marks the root dirty";
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_FALSE(m_app.PropertyBarRefreshes().empty());
}

// The list keeps one entry and the force keeps the name it was given since, although AddForce is
// called with the old one. The property bar and the views are refreshed all the same.
TEST_F(TreeModelNaming, RegisteringAForceAgainRenamesNothingButStillRefreshes)
{
    CForceObject* pForce = Register("Force");
    pForce->SetName("Renamed");
    m_app.ClearRecords();
    m_model.GetForceRegistry().AddForce(pForce, "Force");
    EXPECT_EQ(1u, m_model.GetForces().size());
    EXPECT_STREQ("Renamed", pForce->GetName());
    EXPECT_FALSE(m_app.PropertyBarRefreshes().empty());
    EXPECT_GT(m_app.ViewUpdateRequests(), 0);
    EXPECT_FALSE(m_model.GetForceRegistry().IsObjectRefreshRequested());
}

// With the active view reported as busy, registration neither clears the selection nor selects the
// new force, and it requests no recompute.
TEST_F(TreeModelNaming, ForcesAddedWhileADocumentIsReadStayUnselected)
{
    m_app.m_bActiveViewBusy = true;
    m_app.ClearRecords();
    CForceObject* pForce = Register("Force");
    EXPECT_FALSE(pForce->IsSelected());
    EXPECT_TRUE(m_app.m_vSelectAll.empty());
    EXPECT_EQ(0, m_app.RecomputeRequests());
}

TEST_F(TreeModelNaming, FactoriesRegisterTheirObjects)
{
    CForceObject* pFirst = CreateForceObject(&m_model);
    CForceObject* pSecond = CreateForceObject(&m_model);
    EXPECT_STREQ("Force", pFirst->GetName());
    EXPECT_STREQ("Force 2", pSecond->GetName());
    EXPECT_STREQ("Force", pFirst->GetTypeName());
    EXPECT_EQ((std::vector<CForceObject*>{pFirst, pSecond}), m_model.GetForces());

    CCollisionObject* pCollision = CreateCollisionObject(&m_model);
    EXPECT_EQ((std::vector<CCollisionObject*>{pCollision}), m_model.GetCollisionObjects());
    EXPECT_STREQ("Collision", pCollision->GetTypeName());

    CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
    ASSERT_NE(nullptr, pGenerator);
    // The new generator goes to the end of the model's list, refers to the very template it was
    // given and has no nodes yet.
    EXPECT_EQ(pGenerator, m_model.GetGenerators().back());
    EXPECT_EQ(m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf), pGenerator->GetTemplate());
    EXPECT_TRUE(pGenerator->GetNodes().empty());
}

// GetLodCount() gives the set count only when levels are enabled and the count is at least 1;
// otherwise it gives 1. So 3 while disabled, 0 and -2 all read as 1, while the enabled flag is
// reported as it was set.
TEST(ForceObject, LevelOfDetailCountFallsBackToOne)
{
    struct Case
    {
        int m_nCount;
        bool m_bEnabled;
        int m_nExpected;
    };
    const Case cases[] = {{3, true, 3}, {3, false, 1}, {0, true, 1}, {-2, true, 1}, {4, true, 4}};
    RecordingSysApp app;
    CForceObject force(nullptr);
    for (const Case& c : cases)
    {
        force.SetLodCount(c.m_nCount, c.m_bEnabled);
        EXPECT_EQ(c.m_nExpected, force.GetLodCount()) << c.m_nCount << " " << c.m_bEnabled;
        EXPECT_EQ(c.m_bEnabled, force.IsLodEnabled());
    }
    // One view update per SetLodCount call, even for counts that fall back to 1: five rows, five
    // requests.
    EXPECT_EQ(static_cast<int>(sizeof(cases) / sizeof(cases[0])), app.ViewUpdateRequests());
}

} // namespace
