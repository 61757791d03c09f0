// A tree of the model's own spine generators through the model file: the
// geometry each spine node computed is written into its "Extra" block, and
// a fresh document that loads the file and computes again reaches the same
// skins on every level.

#include "ModelFileFixture.h"

#include "../generation/FixedSeedClock.h"
#include "../model/CpuOcclusionRenderer.h"
#include "../model/MeshForceStandIn.h"
#include "../nodes/spine/SpineSkinDump.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

#include <string>
#include <vector>

namespace
{
class SpineModelFile : public ModelFileTest
{
protected:
    // Tree -> Trunk (one spine) -> Branches (four spines on the trunk),
    // with fixed seeds and every count without variance.
    void BuildModel()
    {
        FixedSeedClock clock(1765675000u);
        CTreeModel& model = m_document.GetTreeModel();
        CGenerator* pTrunk = AddSpineGenerator(m_document, "Trunk");
        CGenerator* pBranches = AddSpineGenerator(m_document, "Branches");
        pTrunk->SetLevel(1);
        pBranches->SetLevel(2);
        pTrunk->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
        pBranches->GetOwnProperties().m_pGenerationSeedProperty->SetInt(13);
        // Three levels of detail, each saved with its own skins.
        ZelProperty* pLevels = model.GetTreeGenerator()->FindProperty("Level of Detail:Enabled");
        ASSERT_NE(nullptr, pLevels);
        pLevels->SetBool(true);
        model.GetTreeGenerator()->UpdateProperties();
        SetAbsoluteCount(pTrunk, 1.0f);
        SetAbsoluteCount(pBranches, 4.0f);
        ASSERT_NE(nullptr, CreateLink(&model, model.GetTreeGenerator(), pTrunk));
        ASSERT_NE(nullptr, CreateLink(&model, pTrunk, pBranches));
        model.GetCompute().InvalidateTree();
    }

    static void SetAbsoluteCount(CGenerator* pGenerator, float fCount)
    {
        pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
        ASSERT_NE(nullptr, pNumber);
        pNumber->SetCurveValue(fCount);
        pNumber->SetVariance(0.0f);
        pNumber->Changed();
        pGenerator->UpdateProperties();
    }

    // Every spine node's skins, generator by generator, with the number of
    // nodes that hold branch geometry.
    static std::string DumpSpines(const CTreeModel& model, int& nWithGeometry)
    {
        std::string out;
        nWithGeometry = 0;
        for (const CGenerator* pGenerator : model.GetGenerators())
        {
            out += std::string("generator ") + pGenerator->GetName() + "\n";
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode);
                if (pSpine == nullptr)
                    continue;
                SpineSkinDump::DumpNode(out, *pSpine);
                if (!pSpine->m_mesh.m_vLods.empty() && pSpine->m_mesh.m_vLods[0].m_apParts[0] &&
                    pSpine->m_mesh.m_vLods[0].m_apParts[0]->m_pBranchSkin)
                    ++nWithGeometry;
            }
        }
        return out;
    }

    // The four occlusion values of every vertex of every spine skin, in
    // generator, node, level and part order.
    static std::vector<float> OcclusionValues(const CTreeModel& model)
    {
        std::vector<float> values;
        const auto append = [&values](const NodeSkin* pSkin) {
            for (uint32_t i = 0; pSkin != nullptr && i < pSkin->GetVertexCount(); ++i)
                values.insert(values.end(), std::begin(pSkin->GetExtras()[i].m_afAmbientOcclusion),
                              std::end(pSkin->GetExtras()[i].m_afAmbientOcclusion));
        };
        for (const CGenerator* pGenerator : model.GetGenerators())
            for (const CNode* pNode : pGenerator->GetNodes())
                if (const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode))
                    for (const SpineLod& lod : pSpine->m_mesh.m_vLods)
                        for (const auto& pPart : lod.m_apParts)
                            if (pPart != nullptr)
                            {
                                append(pPart->m_pBranchSkin.get());
                                append(pPart->m_pFrondSkin.get());
                                append(pPart->m_pFrondMeshSkin.get());
                            }
        for (const CForceObject* pForce : model.GetForces())
            for (const SForceMeshLod& piece : pForce->GetMeshLods())
                append(&piece.m_cSkin);
        return values;
    }
};

TEST_F(SpineModelFile, BakedOcclusionComesBackAfterSaveAndLoad)
{
    ASSERT_NO_FATAL_FAILURE(BuildModel());
    // Baked on the model a file gives, as the test below explains.
    const std::string strSettled = PathOf("settled.vpm");
    ASSERT_TRUE(m_document.Save(strSettled, false).Report(ZelSysApp::Instance()));
    CTreeDocument settled;
    m_app.m_pActive = &settled;
    ASSERT_TRUE(settled.Load(strSettled).Report(ZelSysApp::Instance()));
    CTreeModel& model = settled.GetTreeModel();
    ASSERT_TRUE(model.GetCompute().Compute());
    model.GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 4;
    // Shade the lower half of the tree so the values differ from vertex to
    // vertex.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> twoSided;
    model.GetRootNode()->GetOcclusionPass().GatherOcclusionGeometry(0, 0x2F, positions, normals, twoSided);
    ASSERT_FALSE(positions.empty());
    float fLow = positions[2];
    float fHigh = positions[2];
    for (size_t i = 2; i < positions.size(); i += 3)
    {
        fLow = std::min(fLow, positions[i]);
        fHigh = std::max(fHigh, positions[i]);
    }
    // An included mesh force across the shadow height.
    const ZelVector3 vUp(0, 0, 1);
    const CForceObject* pForce =
        AddMeshForce(model, {{0, 0, fLow}, {1, 0, fLow}, {0, 1, fHigh}}, {vUp, vUp, vUp}, {0, 1, 2}, true);
    CpuOcclusionRenderer renderer;
    renderer.m_fShadowHeight = 0.5f * (fLow + fHigh);
    model.GetBakeTools().ComputeAmbientOcclusion();
    ASSERT_TRUE(model.GetBakeTools().IsAmbientOcclusionCurrent());
    const std::vector<float> baked = OcclusionValues(model);
    ASSERT_FALSE(baked.empty());
    float fMin = 1.0f;
    float fMax = 0.0f;
    for (size_t i = 3; i < baked.size(); i += 4)
    {
        fMin = std::min(fMin, baked[i]);
        fMax = std::max(fMax, baked[i]);
    }
    ASSERT_LT(fMin + 0.1f, fMax) << "the bake shades some vertices and not others";
    ASSERT_LT(pForce->GetMeshLods()[0].m_cSkin.GetExtras()[0].m_afAmbientOcclusion[3], 0.5f) << "the force is baked";

    const std::string strPath = PathOf("baked.vpm");
    ASSERT_TRUE(settled.Save(strPath, false).Report(ZelSysApp::Instance()));
    CTreeDocument loaded;
    m_app.m_pActive = &loaded;
    m_app.ClearRecords();
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
    ASSERT_TRUE(loaded.GetTreeModel().GetCompute().Compute());
    EXPECT_EQ(baked, OcclusionValues(loaded.GetTreeModel()));
}

TEST_F(SpineModelFile, ATreeOfSpinesComesBackWithTheSameSkinsAfterSaveLoadAndRecompute)
{
    ASSERT_NO_FATAL_FAILURE(BuildModel());
    // The file keeps curve points to six digits, so a model made in memory
    // grows a little differently once saved; the model compared is the one
    // a file gives.
    const std::string strSettled = PathOf("settled.vpm");
    ASSERT_TRUE(m_document.Save(strSettled, false).Report(ZelSysApp::Instance()));
    CTreeDocument settled;
    m_app.m_pActive = &settled;
    ASSERT_TRUE(settled.Load(strSettled).Report(ZelSysApp::Instance()));
    CTreeModel& model = settled.GetTreeModel();
    ASSERT_TRUE(model.GetCompute().Compute());
    int nBefore = 0;
    const std::string strBefore = DumpSpines(model, nBefore);
    ASSERT_NE(std::string::npos, strBefore.find("levels 3")) << strBefore.substr(0, 200);
    ASSERT_GE(nBefore, 1 + 2) << "the trunk and branches on it have geometry\n" << strBefore.substr(0, 2000);
    // Every branch has geometry unless it starts above the trunk's break:
    // the broken trunk's spine ends at the break, so nothing can be placed
    // above it and such a branch rightly has none. These seeds break the
    // trunk between the four branches.
    const CSpineNode* pTrunk = nullptr;
    std::vector<const CSpineNode*> branches;
    for (const CGenerator* pGenerator : model.GetGenerators())
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode);
            if (pSpine != nullptr && std::string(pGenerator->GetName()) == "Trunk")
                pTrunk = pSpine;
            else if (pSpine != nullptr)
                branches.push_back(pSpine);
        }
    ASSERT_NE(nullptr, pTrunk);
    ASSERT_EQ(4u, branches.size());
    const SpineBreak& trunkBreak = pTrunk->m_shape.m_aBreaks[0];
    ASSERT_TRUE(trunkBreak.m_bBroken);
    int nAbove = 0;
    for (const CSpineNode* pBranch : branches)
    {
        const bool bAbove = pBranch->m_fClampedStartPercent > trunkBreak.m_fBreakPercent;
        nAbove += bAbove ? 1 : 0;
        const bool bSkin = !pBranch->m_mesh.m_vLods.empty() && pBranch->m_mesh.m_vLods[0].m_apParts[0] &&
                           pBranch->m_mesh.m_vLods[0].m_apParts[0]->m_pBranchSkin;
        EXPECT_EQ(!bAbove, bSkin) << "branch " << pBranch->m_uiSeedId << " at " << pBranch->m_fClampedStartPercent;
    }
    EXPECT_EQ(2, nAbove) << "the fixture shows both kinds";
    EXPECT_EQ(1 + 4 - nAbove, nBefore);

    const std::string strPath = PathOf("spines.vpm");
    ASSERT_TRUE(settled.Save(strPath, false).Report(ZelSysApp::Instance()));

    // The file carries the geometry of every spine node.
    const std::string strText = PlainText(strPath);
    size_t nBlocks = 0;
    for (size_t n = strText.find("<LODs Count="); n != std::string::npos; n = strText.find("<LODs Count=", n + 1))
        ++nBlocks;
    EXPECT_EQ(static_cast<size_t>(nBefore), nBlocks);
    EXPECT_NE(std::string::npos, strText.find("<BranchSkin>"));

    CTreeDocument loaded;
    m_app.m_pActive = &loaded;
    m_app.ClearRecords();
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
    CTreeModel& reloaded = loaded.GetTreeModel();
    ASSERT_TRUE(reloaded.GetCompute().Compute());
    int nAfter = 0;
    EXPECT_EQ(strBefore, DumpSpines(reloaded, nAfter));
    EXPECT_EQ(nBefore, nAfter);
}
} // namespace
