// A property edit fills only the edited property into the nodes; whatever it
// leaves out must already hold what a fill of every property would give.

#include "../model/ModelTestFixture.h"
#include "FixedSeedClock.h"

#include "CSplineProperty.h"
#include "ZelMultiProperty.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/NodePropertyRecord.h"
#include "node/RandomStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{

const int kThreads = 4;

class EditTestApp : public ModelTestApp
{
public:
    void SetMultithreading(bool bOn) override
    {
#ifdef _OPENMP
        omp_set_num_threads(bOn ? kThreads : 1);
#else
        (void)bOn;
#endif
    }
};

uint32_t Bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

CSplineProperty* Curve(ZelPropertyContainer* pObject, const char* pName)
{
    return dynamic_cast<CSplineProperty*>(pObject->FindProperty(pName));
}

// Every record of every node, bit for bit, and where each node's streams stand.
std::string DumpRecords(const CTreeModel& model)
{
    std::ostringstream out;
    for (const CGenerator* pGenerator : model.GetGenerators())
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            out << pGenerator->GetName() << " " << pNode->m_uiSeedId << ":";
            for (size_t i = 0; i < pNode->Records().size(); ++i)
            {
                const NodePropertyRecord* pRecord = pNode->Records().GetPropertyRecord(static_cast<int>(i));
                const ZelVariant& value = pRecord->GetValue();
                out << " " << value.GetType() << "/" << Bits(value.GetFloat()) << "/" << value.GetInt();
                if (const ZelVariant* pSecond = pRecord->GetSecondaryValue())
                    out << "+" << Bits(pSecond->GetFloat());
            }
            out << " | streams";
            for (int s = 0; s < 8; ++s)
            {
                const RandomStream* pStream = pNode->GetSeed(s);
                out << " " << (pStream != nullptr ? static_cast<int64_t>(pStream->GetIndex()) : -1);
            }
            out << "\n";
        }
    }
    return out.str();
}

// Trunk, branches, twigs and leaves of the real node kinds, with spread on
// the properties, so that every seed's stream is drawn from.
class GeneratorEditTest : public ::testing::Test
{
protected:
    GeneratorEditTest()
    {
        m_app.SetMultithreading(true);
        CGenerator* pTrunk = Add(m_model.GetTreeGenerator(), CTreeModel::kTemplateSpine, 11, 1.0f);
        m_pBranches = Add(pTrunk, CTreeModel::kTemplateSpine, 23, 6.0f);
        m_pTwigs = Add(m_pBranches, CTreeModel::kTemplateSpine, 37, 5.0f);
        m_pLeaves = Add(m_pTwigs, CTreeModel::kTemplateLeaf, 41, 8.0f);
        for (CGenerator* pGenerator : {m_pBranches, m_pTwigs})
        {
            Set(pGenerator, "Spine:Length", 6.0f, 0.6f);
            Set(pGenerator, "Spine:Start angle", 0.3f, 0.05f);
            Set(pGenerator, "Spine:Disturbance", 0.1f, 0.05f);
        }
        Set(m_pLeaves, "Leaves:Size", 1.0f, 0.3f);
        Set(m_pLeaves, "Cards:Aspect ratio", 1.0f, 0.2f);
        for (CGenerator* pGenerator : {pTrunk, m_pBranches, m_pTwigs, m_pLeaves})
            pGenerator->UpdateProperties();
        m_model.GetCompute().InvalidateTree();
        EXPECT_TRUE(m_model.GetCompute().Compute());
    }
    ~GeneratorEditTest() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs());
#endif
    }

    CGenerator* Add(CGenerator* pParent, CTreeModel::NodeTemplate eTemplate, int nSeed, float fCount)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(eTemplate));
        pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(nSeed);
        pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
        Set(pGenerator, "Generation:Absolute:Number", fCount, 0.0f);
        pGenerator->UpdateProperties();
        EXPECT_NE(CreateLink(&m_model, pParent, pGenerator), nullptr);
        return pGenerator;
    }

    static void Set(ZelPropertyContainer* pObject, const char* pName, float fValue, float fVariance)
    {
        CSplineProperty* pCurve = Curve(pObject, pName);
        ASSERT_NE(pCurve, nullptr) << pName;
        pCurve->SetCurveValue(fValue);
        pCurve->SetVariance(fVariance);
        pCurve->Changed();
    }

    // The same seeds on every run: the same tree, whatever ran before.
    FixedSeedClock m_clock{1765000000u};
    EditTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pBranches = nullptr;
    CGenerator* m_pTwigs = nullptr;
    CGenerator* m_pLeaves = nullptr;
};

// An edit marks for recompute the edited generator's nodes and what hangs on
// them, never the wood they hang on: a leaves' edit must not re-mesh the
// branches, a twigs' edit neither the branches nor the trunk.
TEST_F(GeneratorEditTest, AnEditLeavesTheWoodAboveItClean)
{
    struct Case
    {
        const char* pName;
        CGenerator* pEdited;
        const char* pProperty;
        std::vector<CGenerator*> clean;
    };
    const Case cases[] = {
        {"TwigStartAngle", m_pTwigs, "Spine:Start angle", {m_pBranches}},
        {"LeafSize", m_pLeaves, "Leaves:Size", {m_pBranches, m_pTwigs}},
        {"LeafAspectRatio", m_pLeaves, "Cards:Aspect ratio", {m_pBranches, m_pTwigs}},
    };
    auto isDirty = [](const CNode* pNode) {
        return pNode->Flags().IsSkeletonDirty() || pNode->Flags().IsGeometryDirty();
    };
    for (const Case& edit : cases)
    {
        CSplineProperty* pCurve = Curve(edit.pEdited, edit.pProperty);
        ASSERT_NE(pCurve, nullptr) << edit.pName;
        pCurve->SetCurveValue(pCurve->GetCurveValue() * 1.25f + 0.05f);
        pCurve->Changed();
        edit.pEdited->UpdateProperties();
        size_t nDirty = 0;
        for (const CNode* pNode : edit.pEdited->GetNodes())
            nDirty += isDirty(pNode) ? 1 : 0;
        EXPECT_EQ(nDirty, edit.pEdited->GetNodes().size()) << edit.pName;
        for (const CGenerator* pClean : edit.clean)
        {
            ASSERT_FALSE(pClean->GetNodes().empty()) << edit.pName;
            for (const CNode* pNode : pClean->GetNodes())
                EXPECT_FALSE(isDirty(pNode)) << edit.pName << ": " << pClean->GetName() << " " << pNode->m_uiSeedId;
        }
        ASSERT_TRUE(m_model.GetCompute().Compute()) << edit.pName;
    }
}

enum class EditKind
{
    Value,       // the curve's value
    Spread,      // the curve's spread, which keeps its draw
    ParentLevel, // over the ancestors: the draws of the property change
    Int,         // a property that is no curve
    GroupCell,   // a weight of a multi-material group, which fills its seed whole
};

enum class Target
{
    Branches,
    Twigs,
    Leaves
};

struct EditCase
{
    const char* pName;
    Target eTarget;
    const char* pProperty;
    EditKind eKind;
};

class GeneratorEditCases : public GeneratorEditTest, public ::testing::WithParamInterface<EditCase>
{
protected:
    CGenerator* TargetOf(Target eTarget) const
    {
        return eTarget == Target::Branches ? m_pBranches : eTarget == Target::Twigs ? m_pTwigs : m_pLeaves;
    }

    // The edit as the property bar makes it; false when the property is missing.
    bool Edit(CGenerator* pGenerator, const EditCase& edit)
    {
        ZelProperty* pProperty = pGenerator->FindProperty(edit.pProperty);
        if (pProperty == nullptr)
            return false;
        if (edit.eKind == EditKind::Int)
        {
            pProperty->SetInt(pProperty->GetInt() + 1);
            return true;
        }
        if (edit.eKind == EditKind::GroupCell)
        {
            auto* pGroup = dynamic_cast<ZelMultiProperty*>(pProperty);
            if (pGroup == nullptr)
                return false;
            if (pGroup->GetRowCount() == 0 && pGroup->AddRow() == nullptr)
                return false;
            for (ZelProperty* pCell : pGroup->GetRow(0))
            {
                if (auto* pWeight = dynamic_cast<CSplineProperty*>(pCell))
                {
                    pWeight->SetCurveValue(pWeight->GetCurveValue() * 0.5f + 0.25f);
                    pWeight->Changed();
                    return true;
                }
            }
            return false;
        }
        auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty);
        if (pCurve == nullptr)
            return false;
        if (edit.eKind == EditKind::Value)
            pCurve->SetCurveValue(pCurve->GetCurveValue() * 1.25f + 0.05f);
        else if (edit.eKind == EditKind::Spread)
            pCurve->SetVariance(pCurve->GetVariance() * 0.5f + 0.01f);
        else
            pCurve->SetParentLevel(pCurve->GetParentLevel() == 0 ? 1 : 0);
        pCurve->Changed();
        return true;
    }
};

// The edit's own update, then every node filled whole: nothing may move.
TEST_P(GeneratorEditCases, OneEditGivesWhatAFullFillGives)
{
    CGenerator* pEdited = TargetOf(GetParam().eTarget);
    ASSERT_TRUE(Edit(pEdited, GetParam())) << GetParam().pProperty;
    pEdited->UpdateProperties();
    const std::string strEdited = DumpRecords(m_model);

    for (CGenerator* pGenerator : m_model.GetGenerators())
    {
        for (CNode* pNode : pGenerator->GetNodes())
            pGenerator->ApplyPropertiesToNode(pNode, false, true);
    }
    EXPECT_EQ(strEdited, DumpRecords(m_model));

    // A second edit of the same property, now that its draws are known.
    ASSERT_TRUE(Edit(pEdited, GetParam()));
    pEdited->UpdateProperties();
    const std::string strAgain = DumpRecords(m_model);
    for (CNode* pNode : pEdited->GetNodes())
        pEdited->ApplyPropertiesToNode(pNode, false, true);
    EXPECT_EQ(strAgain, DumpRecords(m_model));
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

// The compute after an edit makes the tree a fresh compute of the edited
// model makes.
TEST_P(GeneratorEditCases, TheComputeAfterAnEditMakesTheTreeAFullComputeMakes)
{
    CGenerator* pEdited = TargetOf(GetParam().eTarget);
    ASSERT_TRUE(Edit(pEdited, GetParam()));
    pEdited->UpdateProperties();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    const std::string strAfterEdit = DumpRecords(m_model);
    size_t nNodes = 0;
    for (CGenerator* pGenerator : m_model.GetGenerators())
    {
        nNodes += pGenerator->GetNodes().size();
        for (CNode* pNode : pGenerator->GetNodes())
            pGenerator->ApplyPropertiesToNode(pNode, true, true);
    }
    EXPECT_GT(nNodes, 200u);
    m_model.GetCompute().InvalidateTree();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ(strAfterEdit, DumpRecords(m_model));
}

const EditCase kEditCases[] = {
    // After a spread property of its seed: the edit starts at its own place.
    {"TwigStartAngle", Target::Twigs, "Spine:Start angle", EditKind::Value},
    {"BranchLength", Target::Branches, "Spine:Length", EditKind::Value},
    {"TwigDisturbanceSpread", Target::Twigs, "Spine:Disturbance", EditKind::Spread},
    {"TwigStartAngleOverAncestors", Target::Twigs, "Spine:Start angle", EditKind::ParentLevel},
    {"TwigDisturbanceSeed", Target::Twigs, "Spine:Disturbance seed", EditKind::Value},
    {"LeafSize", Target::Leaves, "Leaves:Size", EditKind::Value},
    {"LeafAspectRatio", Target::Leaves, "Cards:Aspect ratio", EditKind::Value},
    {"LeafPlacementAngle", Target::Leaves, "Placement:Angle", EditKind::Value},
    {"LeafType", Target::Leaves, "Leaves:Type", EditKind::Int},
    {"BranchMaterialWeight", Target::Twigs, "Materials:Branch", EditKind::GroupCell},
};

INSTANTIATE_TEST_SUITE_P(Kinds, GeneratorEditCases, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.pName; });

} // namespace
