#include "../document/UndoTestHost.h"
#include "ModelTestFixture.h"
#include "ShapeStandIns.h"

#include "forces/CCollisionObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A view that lists what the model puts into its scene and takes out.
class SceneView : public RecordingDisplaySystem
{
public:
    // Records the pointer without passing the call on to the base class.
    void AddDisplayObject(ZelDisplayObject* pObject) override { m_vAdded.push_back(pObject); }
    std::vector<ZelDisplayObject*> m_vAdded;
};

// A document whose model holds shape nodes below its root node, with an
// active view; the generation's undo pushes land in the document.
class CollisionPrimitives : public UndoTest
{
protected:
    void SetUp() override
    {
        // The base sets up first, since the lines below already use the application and the model.
        UndoTest::SetUp();
        m_app.m_pActiveDisplaySystem = &m_view;
        // Suspended so that creating the generator leaves no undo record of its own; the undo test
        // expects exactly one step after a run.
        m_app.m_bUndoSuspended = true;
        m_pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pGenerator->SetName("Shapes");
        m_app.m_bUndoSuspended = false;
        Model().GetRootNode()->Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        SCollisionGenerationParams& params = Model().GetCollisionGenerationParams();
        // Start from default parameters with spheres off, so a test gets capsules alone unless it
        // asks otherwise.
        params = SCollisionGenerationParams();
        params.m_bSpheres = false;
    }
    void TearDown() override
    {
        // m_view is destroyed before the base part of the fixture, so the application must not
        // keep pointing at it.
        m_app.m_pActiveDisplaySystem = nullptr;
        UndoTest::TearDown();
    }

    // Adds a visible node that offers one capsule. The size goes into the x position and the
    // radius, so a test can tell from an object's shape which node it came from, as the object
    // names cannot: size 5 gives a capsule from (5, 0, 0) to (5, 0, 1) with radius 2.5.
    ShapeNode* Branch(CNode* pParent, const char* pName, float fSize)
    {
        ShapeNode* pNode = AddShapeNode(m_pGenerator, pParent, pName);
        pNode->m_fSize = fSize;
        pNode->m_bCapsule = true;
        pNode->m_vStart = ZelVector3(fSize, 0.0f, 0.0f);
        pNode->m_vEnd = ZelVector3(fSize, 0.0f, 1.0f);
        pNode->m_fRadius = 0.5f * fSize;
        return pNode;
    }
    // Adds a node with one leaf, stored as centre x, y, z and then radius. Different fX values let
    // a test recognise the leaf by its position.
    ShapeNode* Leaf(float fRadius, float fX = 0.0f)
    {
        ShapeNode* pNode = AddShapeNode(m_pGenerator, Model().GetRootNode(), "Leaf");
        pNode->m_traits.m_bLeaf = true;
        const float afLeaf[4] = {fX, 0.0f, 0.0f, fRadius};
        std::copy(afLeaf, afLeaf + 4, pNode->m_afLeaf);
        return pNode;
    }

    // Names in the order of the model's list, so comparing them checks the order of creation too.
    std::vector<std::string> CollisionNames()
    {
        std::vector<std::string> names;
        for (const CCollisionObject* pObject : Model().GetCollisionObjects())
            names.emplace_back(pObject->GetName());
        return names;
    }
    // Reads an object's shape and drops the user data that GetShape also returns.
    static void Shape(const CCollisionObject* pObject, ZelVector3& vFirst, float& fRadius, bool& bCapsule,
                      ZelVector3& vSecond)
    {
        std::string strUserData;
        pObject->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);
    }
    SCollisionGenerationParams& Params() { return Model().GetCollisionGenerationParams(); }

    SceneView m_view;
    CGenerator* m_pGenerator = nullptr;
};

TEST_F(CollisionPrimitives, CapsulesGoBreadthFirstLargestFirstAndCountAcrossLevels)
{
    CNode* pRoot = Model().GetRootNode();
    ShapeNode* pSmall = Branch(pRoot, "Small", 1.0f);
    ShapeNode* pLarge = Branch(pRoot, "Large", 5.0f);
    // Hidden is by far the largest, so it would take the first capsule if visibility were ignored.
    ShapeNode* pHidden = Branch(pRoot, "Hidden", 50.0f);
    pHidden->SetVisible(false);
    Branch(pLarge, "Middle", 3.0f);
    // Huge hangs below Small, the lesser parent. Sorting children parent by parent would give the
    // third capsule to Middle, below Large; sorting the level as a whole gives it to Huge.
    Branch(pSmall, "Huge", 10.0f);
    // Four visible branches compete for three capsules, so Middle goes without.
    Params().m_nBranchCapsules = 3;
    Params().m_fEncompassPercentage = 0.25f;

    Model().GetCompute().GenerateCollisionPrimitives();

    // Level one: Large before Small; level two: Huge before Middle, and the
    // third capsule ends the step. The counter runs on across levels.
    const std::string strName = pLarge->GetName(); // every shape node carries its generator's node name
    EXPECT_EQ((std::vector<std::string>{strName + " Cylinder 1", strName + " Cylinder 2", strName + " Cylinder 3"}),
              CollisionNames());
    ZelVector3 vHugeStart, vUnused;
    float fHugeRadius = 0.0f;
    bool bHugeCapsule = false;
    Shape(Model().GetCollisionObjects()[2], vHugeStart, fHugeRadius, bHugeCapsule, vUnused);
    EXPECT_EQ(ZelVector3(10.0f, 0.0f, 0.0f), vHugeStart) << "the third capsule is Huge's";
    ZelVector3 vSmallStart;
    Shape(Model().GetCollisionObjects()[1], vSmallStart, fHugeRadius, bHugeCapsule, vUnused);
    EXPECT_EQ(ZelVector3(1.0f, 0.0f, 0.0f), vSmallStart) << "then Small's";
    ASSERT_EQ(3u, Model().GetCollisionObjects().size());
    ZelVector3 vFirst, vSecond;
    float fRadius = 0.0f;
    bool bCapsule = false;
    Shape(Model().GetCollisionObjects()[0], vFirst, fRadius, bCapsule, vSecond);
    EXPECT_TRUE(bCapsule);
    EXPECT_EQ(ZelVector3(5.0f, 0.0f, 0.0f), vFirst);
    EXPECT_EQ(ZelVector3(5.0f, 0.0f, 1.0f), vSecond);
    EXPECT_EQ(2.5f, fRadius);
    // The fraction from the parameters reaches the node unchanged, and the node is asked just
    // once.
    EXPECT_EQ(std::vector<float>{0.25f}, pLarge->m_vEncompassAsked);
    EXPECT_TRUE(pHidden->m_vEncompassAsked.empty()) << "invisible nodes stay out of the frontier";
    EXPECT_EQ(3u, m_view.m_vAdded.size());
    // One request for the whole run, not one per object.
    EXPECT_EQ(1, m_app.RecomputeRequests());
}

TEST_F(CollisionPrimitives, NoCapsulesWantedOrNoViewGivesNothing)
{
    Branch(Model().GetRootNode(), "Trunk", 1.0f);
    Params().m_nBranchCapsules = 0;
    Model().GetCompute().GenerateCollisionPrimitives();
    EXPECT_TRUE(Model().GetCollisionObjects().empty());

    Params().m_nBranchCapsules = 3;
    m_app.m_pActiveDisplaySystem = nullptr;
    // Taken after the first run, so the last check covers only the run without a view.
    const int nRecomputes = m_app.RecomputeRequests();
    Model().GetCompute().GenerateCollisionPrimitives();
    EXPECT_TRUE(Model().GetCollisionObjects().empty());
    // Covers both runs: a run that makes nothing must not leave an empty undo step either.
    EXPECT_TRUE(m_app.UndoPushesOf("generate collision primitives").empty());
    EXPECT_EQ(nRecomputes, m_app.RecomputeRequests());
}

TEST_F(CollisionPrimitives, TheLargestLeafSpheresStayWithoutMerging)
{
    // 10 candidates, keep fraction 0.5, 3 spheres: keep = max(3, 3) = 3.
    for (int i = 0; i < 10; ++i)
        Leaf(static_cast<float>((i * 7) % 10 + 1), static_cast<float>(100 * i));
    Params().m_bCapsules = false;
    Params().m_bSpheres = true;
    Params().m_nLeafSpheres = 3;
    Params().m_fLeafEncompassPercentage = 0.5f;

    Model().GetCompute().GenerateCollisionPrimitives();

    ASSERT_EQ((std::vector<std::string>{"Leaf Sphere 1", "Leaf Sphere 2", "Leaf Sphere 3"}), CollisionNames());
    // Radii 10, 9 and 8 (x 1.5 for the candidate, x 0.5 for the object),
    // largest first, each at its own leaf.
    const float afRadius[3] = {10.0f, 9.0f, 8.0f};
    const float afX[3] = {700.0f, 400.0f, 100.0f};
    for (int i = 0; i < 3; ++i)
    {
        ZelVector3 vFirst, vSecond;
        float fRadius = 0.0f;
        // Starts as true so that the check below shows GetShape really wrote false.
        bool bCapsule = true;
        Shape(Model().GetCollisionObjects()[static_cast<size_t>(i)], vFirst, fRadius, bCapsule, vSecond);
        EXPECT_FALSE(bCapsule);
        EXPECT_FLOAT_EQ(afRadius[i] * 1.5f * 0.5f, fRadius) << i;
        // A merged sphere would have a centre between its leaves, so exact leaf positions show
        // that nothing was merged.
        EXPECT_EQ(ZelVector3(afX[i], 0.0f, 0.0f), vFirst) << i;
    }
}

TEST_F(CollisionPrimitives, ZonesFrondMeshesAndMeshForcesGiveBoxSpheresFromValidBoxesOnly)
{
    ShapeNode* pZone = AddShapeNode(m_pGenerator, Model().GetRootNode(), "Zone");
    pZone->m_traits.m_bZone = true;
    // The diagonal is sqrt(4 + 16 + 16) = 6, so the sphere's radius is 3.
    pZone->SetBounds(ZelBox(0.0f, 0.0f, 0.0f, 2.0f, 4.0f, 4.0f));
    // Never given any bounds, so it must add no sphere in the cases that include zones.
    ShapeNode* pEmptyZone = AddShapeNode(m_pGenerator, Model().GetRootNode(), "Empty");
    pEmptyZone->m_traits.m_bZone = true;
    ShapeNode* pFronds = AddShapeNode(m_pGenerator, Model().GetRootNode(), "Fronds");
    pFronds->m_bFrondMeshes = true;
    // Flat in x and y but still a valid box: the diagonal is 2 and the radius 1.
    pFronds->SetBounds(ZelBox(10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 12.0f));
    auto* pForce = new IncludedMeshForce(&Model().GetForceModel());
    // Only x has an extent, from -4 to 4, which gives radius 4.
    pForce->m_box = ZelBox(-4.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f);
    m_app.m_bUndoSuspended = true;
    Model().GetForceRegistry().AddForce(pForce, "Mesh");
    m_app.m_bUndoSuspended = false;
    Params().m_bCapsules = false;
    Params().m_bSpheres = true;
    // More spheres are wanted than the three boxes can give, so all stay and keep the order in
    // which they were collected, 3, 1, 4, and not the order of size.
    Params().m_nLeafSpheres = 5;
    Params().m_fLeafEncompassPercentage = 1.0f;

    struct Case
    {
        bool bLeaves, bZones, bForces;
        std::vector<float> radii;
    };
    // Frond meshes follow the switch for leaves, as the second case shows with its single radius
    // of 1.
    const Case cases[] = {
        {true, true, true, {3.0f, 1.0f, 4.0f}},
        {true, false, false, {1.0f}},
        {false, true, false, {3.0f}},
        {false, false, true, {4.0f}},
    };
    for (const Case& c : cases)
    {
        Params().m_bSphereLeaves = c.bLeaves;
        Params().m_bSphereZones = c.bZones;
        Params().m_bSphereForces = c.bForces;
        // Each run replaces the objects of the one before, so the cases do not add up.
        Model().GetCompute().GenerateCollisionPrimitives();
        std::vector<float> radii;
        for (const CCollisionObject* pObject : Model().GetCollisionObjects())
        {
            ZelVector3 vFirst, vSecond;
            float fRadius = 0.0f;
            bool bCapsule = false;
            Shape(pObject, vFirst, fRadius, bCapsule, vSecond);
            radii.push_back(fRadius);
        }
        EXPECT_EQ(c.radii, radii) << c.bLeaves << c.bZones << c.bForces;
    }
}

TEST_F(CollisionPrimitives, OneUndoRemovesTheNewObjectsAndRestoresTheDeleted)
{
    Branch(Model().GetRootNode(), "Trunk", 2.0f);
    // The old object is made outside the undo record, so the single undo below takes back the
    // generation and not this creation.
    m_app.m_bUndoSuspended = true;
    CCollisionObject* pOld = CreateCollisionObject(&Model());
    pOld->SetName("Old");
    m_app.m_bUndoSuspended = false;
    // Copied before the run, because the run removes the object. After the undo the test
    // recognises it by this id and not by its address.
    const ZelGuid oldGuid = pOld->m_guid;

    Model().GetCompute().GenerateCollisionPrimitives();
    // Closes the step, so that everything the run pushed is undone together.
    m_doc.EndUndoStep();
    // The expected name is built from the trunk's own name, since that comes from the generator
    // and not from the "Trunk" passed above.
    ASSERT_EQ(std::vector<std::string>{std::string(Model().GetRootNode()->GetChildren().size() == 1
                                                       ? dynamic_cast<CNode*>(Model().GetRootNode()->GetChildren().front())
                                                             ->GetName()
                                                       : "") +
                                       " Cylinder 1"},
              CollisionNames());
    // Only the pointer value is compared here; the object itself is not read.
    EXPECT_EQ(std::vector<ZelDisplayObject*>{pOld}, m_view.m_vRemoved);
    const ZelGuid newGuid = Model().GetCollisionObjects()[0]->m_guid;
    ASSERT_EQ(1u, m_doc.GetUndoCount());
    EXPECT_EQ("generate collision primitives", m_doc.GetUndoRecords().back().m_strName);

    m_doc.Undo();
    ASSERT_EQ(std::vector<std::string>{"Old"}, CollisionNames());
    EXPECT_EQ(oldGuid, Model().GetCollisionObjects()[0]->m_guid);
    for (const CCollisionObject* pObject : Model().GetCollisionObjects())
        EXPECT_NE(newGuid, pObject->m_guid);
}

TEST_F(CollisionPrimitives, WithoutClearingOldObjectsStayAndSphereNumbersStartAgain)
{
    Leaf(1.0f);
    Params().m_bCapsules = false;
    Params().m_bSpheres = true;
    Params().m_bClearExisting = false;
    Model().GetCompute().GenerateCollisionPrimitives();
    // The numbering restarts with each run and does not look at the names already present, so two
    // objects share the name.
    Model().GetCompute().GenerateCollisionPrimitives();
    EXPECT_EQ((std::vector<std::string>{"Leaf Sphere 1", "Leaf Sphere 1"}), CollisionNames());
}

} // namespace
