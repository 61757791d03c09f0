/*
 * Checks how a mesh force answers a branch step that comes near its surface, and the collision
 * skin that the answer is read from. The tests set a force's properties, call UpdateCachedFrame
 * before the next query, and then either read the skin or pass one step to TestCollision through
 * the base class CNodeForce. A wall at z = 10 keeps the arithmetic on one axis: a step from height
 * z starts 10 - z below it and, going straight up, ends one unit closer.
 */
#include "ForceTestFixture.h"

#include "ZelAxisAngle.h"
#include "assets/CAssets.h"

#include <gtest/gtest.h>

namespace
{

// Mesh forces over a wall: the square of side 20 in the plane z = 10,
// facing -z (toward branches growing up from below it). The mesh holds it at
// unit size with OrigScale 20, as loaded meshes are held.
class ForceCollisionTest : public ForceTest
{
protected:
    // Returns the mesh's ID, which is what "Mesh:Mesh" is set to; the number from AddMesh serves
    // only as the index for GetMeshAt.
    int AddWallMesh(bool bCollection = false)
    {
        CAssets& assets = m_model.GetAssets();
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Wall", -1));
        mesh.Collection = bCollection;
        SMeshLod& lod = mesh.Lods[0];
        const float afCorners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
        for (const auto& corner : afCorners)
        {
            SMeshVertex v;
            // Corner (10, -10) is stored as (0.5, -0.5, 0.5), and OrigScale 20 brings it back to
            // (10, -10, 10).
            v.Position = ZelVector3(corner[0], corner[1], 10.0f) * (1.0f / 20.0f);
            v.Normal = ZelVector3(0, 0, -1);
            v.Tangent = ZelVector3(0, 1, 0);
            v.Binormal = ZelVector3(1, 0, 0);
            lod.Vertices.push_back(v);
        }
        // Wound to face -z like the vertex normals: edge 0 to 3 runs along +y, edge 3 to 2 along
        // +x, and y cross x is -z.
        lod.Indices = {0, 3, 2, 0, 2, 1};
        lod.OrigScale = 20.0f;
        return mesh.ID;
    }

    CForceObject* MakeWallForce(int nCollide, bool bCollection = false)
    {
        const int nMesh = AddWallMesh(bCollection);
        CForceObject* pForce = NewForce("Wall force");
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        AssetLibrary::AssetList meshes;
        m_model.GetAssets().GetMeshList(meshes);
        // The force gets the mesh list before the ID is set, so the ID is one that the list holds.
        pForce->SetMeshList(meshes);
        Prop(pForce, "Mesh:Mesh")->SetInt(nMesh);
        Prop(pForce, "Mesh:Collide action")->SetInt(nCollide);
        pForce->UpdateCachedFrame();
        return pForce;
    }

    // The step from (0, 0, z) straight up: step 1, clearance 0.5, stop 2.
    static int Test(const CForceObject* pForce, float z, ZelVector3 vDirection = {0, 0, 1})
    {
        // vDirection is a copy, passed both as the direction before the step and as the one
        // TestCollision may change. A deflected direction is therefore dropped and the result
        // alone comes back.
        const CNodeForce& force = *pForce;
        return force.TestCollision(vDirection, {0, 0, z}, vDirection, 1.0f, 0.5f, 2.0f, 3.0f);
    }
};

TEST_F(ForceCollisionTest, CollisionSkinIsInModelSpaceUnlessTheMeshIsACollection)
{
    for (bool bCollection : {false, true})
    {
        SCOPED_TRACE(bCollection ? "collection" : "ordinary mesh");
        CForceObject* pForce = MakeWallForce(CForceObject::kCollideStop, bCollection);
        // A skin left in mesh space would give (10, -10, 10) for the corner below, and one that
        // was only turned (10, 10, 10).
        pForce->SetTranslation({0, 0, -4});
        pForce->SetRotation(ZelAxisAngle(0, 0, 1, 90));
        pForce->UpdateCachedFrame();
        pForce->RebuildCollisionSkin();
        const NodeSkin& skin = pForce->GetCollisionSkin();
        ASSERT_EQ(skin.GetVertexCount(), 4u);
        ASSERT_EQ(skin.GetIndexCount(), 6u);
        const NodeSkinVertex& v = skin.GetVertices()[1];
        // Mesh corner (10, -10, 10), turned a quarter about Z and moved down.
        if (bCollection)
            EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afPosition), 10, -10, 10);
        else
            EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afPosition), 10, 10, 6);
        // Expected in both passes: a collection keeps its mesh positions, yet its frame vectors
        // are turned with the force. The normal lies on the turning axis and so stays as it was.
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afNormal), 0, 0, -1);
        // Crosswise frame: the skin's tangent is the mesh binormal (1, 0, 0) turned.
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afTangent), 0, 1, 0);
        // The mesh tangent (0, 1, 0) after the quarter turn, since tangent and binormal change
        // places in the skin.
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afBinormal), -1, 0, 0);
        EXPECT_FALSE(pForce->NeedsCollisionSkinRebuild());
        EXPECT_NE(skin.GetOctree(), nullptr);
    }
}

TEST_F(ForceCollisionTest, MissingOrNoMeshKeepsThePreviousSkin)
{
    CForceObject* pForce = MakeWallForce(CForceObject::kCollideStop);
    ASSERT_EQ(pForce->GetCollisionSkin().GetVertexCount(), 4u);
    // With 0 no mesh is picked and there is nothing to build from. The rebuild leaves the four
    // wall vertices in place and still clears the request.
    Prop(pForce, "Mesh:Mesh")->SetInt(0);
    pForce->UpdateCachedFrame();
    pForce->RebuildCollisionSkin();
    EXPECT_EQ(pForce->GetCollisionSkin().GetVertexCount(), 4u);
    EXPECT_FALSE(pForce->NeedsCollisionSkinRebuild());
}

TEST_F(ForceCollisionTest, ResultsByModeAndDistance)
{
    struct Case
    {
        const char* pName;
        int nCollide;
        float z;
        int nResult;
    };
    // Stop compares with the stop distance 2: from 8.5 the wall is 1.5 away; from 7.5 it is 2.5
    // away, but the end point 8.5 is within 1.5; from 5 both are too far. Prune compares with the
    // step length 1 in the same two ways: 0.5 from 9.5, 0.5 from the end point of 8.5, and 1.5
    // from the end point of 7.5, which is too far.
    const Case cases[] = {
        {"stop: surface within the stop distance", CForceObject::kCollideStop, 8.5f, CForceObject::kStopResult},
        {"stop: end point within the stop distance", CForceObject::kCollideStop, 7.5f, CForceObject::kStopResult},
        {"stop: far", CForceObject::kCollideStop, 5.0f, 0},
        {"prune: surface within the step", CForceObject::kCollidePrune, 9.5f, CForceObject::kPruneResult},
        {"prune: end point within a step", CForceObject::kCollidePrune, 8.5f, CForceObject::kPruneResult},
        {"prune: far", CForceObject::kCollidePrune, 7.5f, 0},
        {"destroy: stop's result becomes destroy", CForceObject::kCollideDestroy, 8.5f,
         CForceObject::kDestroyResult},
        {"destroy: far", CForceObject::kCollideDestroy, 5.0f, 0},
        {"none", 0, 9.5f, 0},
        // Above the wall, behind its face: nothing to hit.
        {"stop: behind the face", CForceObject::kCollideStop, 10.5f, 0},
    };
    CForceObject* pForce = MakeWallForce(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pForce, "Mesh:Collide action")->SetInt(c.nCollide);
        pForce->UpdateCachedFrame();
        // Makes sure the mode reached the force, since a result of 0 alone can't tell a far wall
        // from a mode that was not taken over.
        ASSERT_EQ(pForce->GetCollideAction(), c.nCollide);
        EXPECT_EQ(pForce->AreCollisionsOn(), c.nCollide != 0);
        EXPECT_EQ(Test(pForce, c.z), c.nResult);
    }
}

TEST_F(ForceCollisionTest, DisabledForceAndUnknownModeReportNoCollision)
{
    CForceObject* pForce = MakeWallForce(CForceObject::kCollideStop);
    // From 9.5 an enabled stop force would report a hit, so the 0 comes from the disabled state.
    Prop(pForce, "Force:Enabled")->SetBool(false);
    pForce->UpdateCachedFrame();
    EXPECT_EQ(Test(pForce, 9.5f), 0);

    Prop(pForce, "Force:Enabled")->SetBool(true);
    Prop(pForce, "Mesh:Collide action")->SetInt(7);
    pForce->UpdateCachedFrame();
    ASSERT_EQ(pForce->GetCollideAction(), 7);
    // Drops earlier messages, so that the one counted belongs to the query below.
    m_app.ClearRecords();
    EXPECT_EQ(Test(pForce, 9.5f), 0);
    EXPECT_EQ(m_app.CountConsole("Invalid collision type."), 1u);
}

TEST_F(ForceCollisionTest, ObstructWithOneIterationGivesUpNearTheSurface)
{
    CForceObject* pForce = MakeWallForce(CForceObject::kCollideObstruct);
    // One iteration ends the search before a free direction is found, so the give up action
    // decides the result.
    Prop(pForce, "Mesh:Max iterations")->SetInt(1);
    Prop(pForce, "Mesh:Give up action")->SetInt(CForceObject::kGiveUpStop);
    pForce->UpdateCachedFrame();
    // The end point 9.8 lies within the clearance 0.5 of the wall.
    EXPECT_EQ(Test(pForce, 8.8f), CForceObject::kStopResult);
    EXPECT_EQ(Test(pForce, 5.0f), 0);
}

TEST_F(ForceCollisionTest, GiveUpActionsAnswerWithTheNodeSideResultOfTheirMeaning)
{
    CForceObject* pForce = MakeWallForce(CForceObject::kCollideObstruct);
    // Each case takes the same step, from 8.8 to 9.8, so the results differ through the give up
    // action alone. With none, or a value without an option, the step is let through although it
    // ends inside the clearance.
    Prop(pForce, "Mesh:Max iterations")->SetInt(1);
    struct Case
    {
        const char* pName;
        int nAction;
        int nResult;
    };
    const Case cases[] = {
        {"none", CForceObject::kGiveUpNone, CNodeForce::kCollisionNone},
        {"prune cuts the branch", CForceObject::kGiveUpPrune, CNodeForce::kCollisionCut},
        {"stop stops the part", CForceObject::kGiveUpStop, CNodeForce::kCollisionStop},
        {"destroy removes the node", CForceObject::kGiveUpDestroy, CNodeForce::kCollisionRemove},
        {"a value no option offers", 1, CNodeForce::kCollisionNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Prop(pForce, "Mesh:Give up action")->SetInt(c.nAction);
        pForce->UpdateCachedFrame();
        EXPECT_EQ(Test(pForce, 8.8f), c.nResult);
    }
}

TEST_F(ForceCollisionTest, ObstructTurnsAlongTheSurfaceWithinTheAngleElseGivesUp)
{
    CForceObject* pForce = MakeWallForce(CForceObject::kCollideObstruct);
    Prop(pForce, "Mesh:Give up action")->SetInt(CForceObject::kGiveUpPrune);
    pForce->UpdateCachedFrame();
    const ZelVector3 vBefore(0.0f, 0.6f, 0.8f);
    ZelVector3 vDirection = vBefore;
    const CNodeForce& force = *pForce;
    // Unturned, the step would end at 9 + 0.8 = 9.8. A unit direction with z = 0.5 has y =
    // sqrt(0.75) = 0.866, so the turn is from about 53 to 30 degrees above the plane, which the
    // default maximum angle allows.
    ASSERT_EQ(force.TestCollision(vBefore, {0, 0, 9}, vDirection, 1.0f, 0.5f, 2.0f, 3.0f),
              CNodeForce::kCollisionDeflected);
    // The step now ends on the plane the clearance keeps: z = 9.5.
    EXPECT_NEAR(Length(vDirection), 1.0f, 1e-5f);
    EXPECT_NEAR(vDirection.x, 0.0f, 1e-5f);
    EXPECT_NEAR(vDirection.z, 0.5f, 1e-3f);
    EXPECT_GT(vDirection.y, 0.8f);

    // No turn is allowed with "Mesh:Max angle" 0.
    Prop(pForce, "Mesh:Max angle")->SetFloat(0.0);
    pForce->UpdateCachedFrame();
    // The query above overwrote vDirection, so it starts again from the unturned direction.
    vDirection = vBefore;
    EXPECT_EQ(force.TestCollision(vBefore, {0, 0, 9}, vDirection, 1.0f, 0.5f, 2.0f, 3.0f),
              CForceObject::kPruneResult);
}

} // namespace
