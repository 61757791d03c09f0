/*
 * Follows a tree model from construction to destruction. The first tests check what a new model
 * already holds: node templates, a tree generator, one root node, property defaults and the two
 * curves. Others ask for a template past the end and clear a populated model in two stages. The
 * last one builds a model of its own outside the fixture, seven levels deep with the root, so that
 * it decides itself when the model is destroyed. Throughout, generators come from templates, and
 * nodes belong both to a generator's list and to a parent node.
 */
#include "ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"
#include "nodes/start/StartNode.h"

#include <cstring>
#include <vector>

namespace
{

using TreeModelLifetime = ModelTest;

TEST_F(TreeModelLifetime, NewModelHoldsTemplatesTreeGeneratorAndRootNode)
{
    // The order matters: the position in this list is the index under which the template is
    // fetched, and index 0 is the one the tree generator uses.
    const char* const kinds[] = {"Tree", "Spine", "Leaf", "Zone", "Proxy", "Cage", "SubDiv"};
    ASSERT_EQ(7u, m_model.GetNodeTemplates().GetCount());
    for (unsigned i = 0; i < 7; ++i)
    {
        CNode* pTemplate = m_model.GetNodeTemplates().Get(i);
        ASSERT_NE(nullptr, pTemplate);
        EXPECT_STREQ(kinds[i], pTemplate->GetTypeName());
        EXPECT_STREQ(kinds[i], pTemplate->GetKindName());
        EXPECT_EQ(nullptr, pTemplate->GetParent()) << "templates are never part of the tree";
    }
    EXPECT_NE(nullptr, dynamic_cast<CStartNode*>(m_model.GetNodeTemplates().Get(0)));

    ASSERT_EQ(1u, m_model.GetGenerators().size());
    CGenerator* pTree = m_model.GetTreeGenerator();
    ASSERT_EQ(m_model.GetGenerators()[0], pTree);
    EXPECT_EQ(m_model.GetNodeTemplates().Get(0), pTree->GetTemplate());
    EXPECT_EQ(0, pTree->GetLevel());
    EXPECT_STREQ("Tree", pTree->GetName());

    CStartNode* pRoot = m_model.GetRootNode();
    ASSERT_NE(nullptr, pRoot);
    // The root is a node of its own and not the template itself, which has no parent and stays
    // outside the tree.
    EXPECT_NE(m_model.GetNodeTemplates().Get(0), pRoot);
    EXPECT_EQ(&m_model, pRoot->GetParent());
    ASSERT_EQ(1u, m_model.GetChildren().size());
    EXPECT_EQ(pRoot, m_model.GetChildren().front());
    EXPECT_EQ(pTree, pRoot->GetGenerator());
    // The root is reachable in two ways, as the model's child and as the tree generator's only
    // node, and both must lead to the same object.
    EXPECT_EQ((std::vector<CNode*>{pRoot}), pTree->GetNodes());
    EXPECT_EQ(&m_model, pRoot->GetTreeModel());
    EXPECT_TRUE(pRoot->Flags().IsSkeletonDirty());

    EXPECT_TRUE(m_model.GetLinks().empty());
    EXPECT_TRUE(m_model.GetForces().empty());
    EXPECT_TRUE(m_model.GetCollisionObjects().empty());
    EXPECT_EQ(0xFFFFFE1Fu, m_model.GetDrawState().GetDrawFlags());
    EXPECT_EQ(11, m_model.GetDrawState().GetRenderMode());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_NE(nullptr, m_model.GetLight());
    EXPECT_STREQ("Tree Model", m_model.GetName());
    EXPECT_STREQ("TreeModel", m_model.GetTypeName());
    EXPECT_EQ((ZelGuid{{0x849E89E6u, 0x4914EE35u, 0x2D9055A5u, 0x913948E4u}}), m_model.GetClassId());
    EXPECT_TRUE(m_model.OverridesTraversal());
    EXPECT_FALSE(m_model.IsCullable());
    EXPECT_TRUE(m_model.Supports3DRendering());
}

TEST_F(TreeModelLifetime, TreeGeneratorShowsTheTreeWideDefaults)
{
    CGenerator* pTree = m_model.GetTreeGenerator();
    const std::vector<ZelProperty*>& properties = pTree->GetDerivedProperties();
    // The count is asserted before any indexing below; the highest index used is 88, so a shorter
    // list ends the test here instead of being read past its end.
    ASSERT_EQ(90u, properties.size());
    for (ZelProperty* pProperty : properties)
        ASSERT_NE(nullptr, pProperty);

    // m_nIndex serves twice: as the position in the generator's property list and as the record
    // number on the root node. A property inserted in the middle shifts both, and the path check
    // shows it.
    struct Case
    {
        int m_nIndex;
        const char* m_pPath;
        float m_fValue;
    };
    // Choices are compared as the number GetFloat answers, with the matching label noted beside
    // them; the radius and the world units scale are plain values.
    const Case cases[] = {
        {16, "Leaf Collision:Automatic", 4.0f},  // "Cull then spread"
        {78, "Leaf Collision:Style", 2.0f},      // "Best guess"
        {82, "Compile:Billboard atlas size", 4.0f}, // "1024x1024"
        {86, "Lightmap:Target resolution", 3.0f}, // "128"
        {88, "Lightmap:World units scale", 30.48f},
        {0, "Shape:Radius", 10.0f},
    };
    CStartNode* pRoot = m_model.GetRootNode();
    for (const Case& c : cases)
    {
        ZelProperty* pProperty = properties[static_cast<size_t>(c.m_nIndex)];
        SCOPED_TRACE(c.m_pPath);
        EXPECT_STREQ(c.m_pPath, pProperty->GetName());
        EXPECT_FLOAT_EQ(c.m_fValue, pProperty->GetFloat());
        // The root node received the generator's values.
        EXPECT_FLOAT_EQ(c.m_fValue, pRoot->Records().GetPropertyRecord(c.m_nIndex)->GetFloat());
    }
}

TEST_F(TreeModelLifetime, GrowthAndSeasonCurvesStartFromTheirPresets)
{
    CSplineProperty* pGrowth = m_model.GetGrowthCurve();
    CSplineProperty* pSeason = m_model.GetSeasonCurve();
    ASSERT_NE(nullptr, pGrowth);
    ASSERT_NE(nullptr, pSeason);
    EXPECT_STREQ("Growth", pGrowth->GetName());
    EXPECT_STREQ("Season", pSeason->GetName());
    ASSERT_NE(nullptr, pGrowth->GetProfileCurve());
    ASSERT_NE(nullptr, pSeason->GetProfileCurve());
    // The expected value comes from a fresh spline with the same preset, so the test names the
    // preset and not its control points. Each curve is compared at a single parameter.
    ZelBezierSpline rising;
    rising.SetPreset(3);
    EXPECT_FLOAT_EQ(rising.Evaluate(0.25f), pGrowth->GetProfileCurve()->Evaluate(0.25f));
    ZelBezierSpline season;
    season.SetPreset(11);
    EXPECT_FLOAT_EQ(season.Evaluate(0.6f), pSeason->GetProfileCurve()->Evaluate(0.6f));
}

TEST_F(TreeModelLifetime, NodeTemplateOutOfRangeReportsAndAnswersNull)
{
    // Empties the console first, because the text is compared as a whole and anything logged
    // earlier would break the match.
    m_app.ClearRecords();
    EXPECT_EQ(nullptr, m_model.GetNodeTemplates().Get(7));
    EXPECT_EQ("<error>[INTERNAL ERROR - CTreeModel::GetNodeTemplate( )]Node template index out of range (7 not int "
              "[0, 7))",
              m_app.ConsoleText());
    // The range is half open: 6 is the last valid index of seven templates and 7 the first that
    // answers null.
    EXPECT_NE(nullptr, m_model.GetNodeTemplates().Get(6));
    EXPECT_EQ(nullptr, m_model.GetNodeTemplates().Get(1000000u));
}

TEST_F(TreeModelLifetime, ClearKeepsTemplatesWhenAskedAndDropsTheRoot)
{
    // Gives every list checked below at least one entry, so that finding it empty afterwards
    // proves something was removed.
    CGenerator* pSpine = MakeGenerator("Spine");
    CreateLink(&m_model, m_model.GetTreeGenerator(), pSpine);
    AddNodes(pSpine, m_model.GetRootNode(), 3);
    CreateForceObject(&m_model);
    CreateCollisionObject(&m_model);

    m_model.Clear(true, false);
    EXPECT_EQ(7u, m_model.GetNodeTemplates().GetCount());
    EXPECT_TRUE(m_model.GetGenerators().empty());
    EXPECT_TRUE(m_model.GetLinks().empty());
    EXPECT_TRUE(m_model.GetForces().empty());
    EXPECT_TRUE(m_model.GetCollisionObjects().empty());
    // After clearing, the root node and the tree generator are null, unlike in a new model, so
    // code that runs after Clear can't count on either.
    EXPECT_EQ(nullptr, m_model.GetRootNode());
    EXPECT_EQ(nullptr, m_model.GetTreeGenerator());
    EXPECT_TRUE(m_model.GetChildren().empty()) << "the root node left the model's children";

    // Runs on a model that has already lost its root and generators, so Clear has to cope with
    // being called twice in a row. This time the templates go too.
    m_model.Clear(false, true);
    EXPECT_EQ(0u, m_model.GetNodeTemplates().GetCount());
}

// Under the leak checker: every object a model owns goes with it, deep
// trees included.
TEST(TreeModelDestruction, FreesEveryOwnedObject)
{
    ModelTestApp app;
    auto pModel = std::make_unique<CTreeModel>();
    // Six generator levels below the tree, each node with two children of
    // the next level: 2 + 4 + ... + 64 nodes below the root.
    const int kLevels = 6;
    // Holds the nodes of the level built last. Each round replaces it with their children, so its
    // size goes 1, 2, 4 and so on up to 64.
    std::vector<CNode*> parents = {pModel->GetRootNode()};
    CGenerator* pParentGenerator = pModel->GetTreeGenerator();
    for (int nLevel = 1; nLevel <= kLevels; ++nLevel)
    {
        CGenerator* pGenerator =
            CreateGenerator(pModel.get(), pModel->GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CreateLink(pModel.get(), pParentGenerator, pGenerator);
        std::vector<CNode*> children;
        for (CNode* pParent : parents)
        {
            for (int i = 0; i < 2; ++i)
            {
                CNode* pNode = pGenerator->CreateNode();
                // The node is wired by hand in both directions: it learns its generator here, then
                // enters the generator's list and the parent's children. With two holders for one
                // node, destruction must still free it exactly once.
                pNode->m_pGenerator = pGenerator;
                pGenerator->AddNode(pNode);
                pParent->AddChild(pNode, true);
                children.push_back(pNode);
            }
        }
        parents = children;
        pParentGenerator = pGenerator;
    }
    CreateForceObject(pModel.get());
    CreateForceObject(pModel.get());
    CreateCollisionObject(pModel.get());

    // The model holds what was built, down to the last level.
    EXPECT_EQ(1u + kLevels, pModel->GetGenerators().size());
    EXPECT_EQ(static_cast<size_t>(kLevels), pModel->GetLinks().size());
    EXPECT_EQ(2u, pModel->GetForces().size());
    EXPECT_EQ(1u, pModel->GetCollisionObjects().size());
    int nNodes = 0;
    // Adds to the variable passed in, which is why it starts at 0. The root is included, giving
    // 127 in total.
    pModel->GetRootNode()->CountNodes(nNodes);
    EXPECT_EQ(1 + 2 + 4 + 8 + 16 + 32 + 64, nNodes);
    // Fatal on mismatch, since parents.back() below needs a non-empty list.
    ASSERT_EQ(64u, parents.size());
    int nDepth = 0;
    // Climbs from the last node of the lowest level to the root, one step per level. The null
    // check inside ends the test if the parent chain breaks off before the root, where the loop
    // would otherwise follow a null pointer.
    for (const CNode* pNode = parents.back(); pNode != pModel->GetRootNode(); pNode = pNode->GetParentNode())
    {
        ASSERT_NE(nullptr, pNode);
        ++nDepth;
    }
    EXPECT_EQ(kLevels, nDepth);

    // Destroys the model at a point the test chooses, while app, which was declared first, is
    // still alive.
    pModel.reset();
}

} // namespace
