/*
 * Checks the properties of a generator built from the spine template: their creation order, the
 * value kind their defaults are held as, and whether a variance reaches the nodes. SetUp puts one
 * generator into the model, and the tests look its properties up by full name or by index. The
 * last test also edits two curves, calls UpdateProperties, and then lets AddNode fill nodes from
 * the generator, so the edits have to come before the nodes.
 */
#include "../../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// An index addresses both the generator's property and the record that a filled node keeps for it,
// so a property inserted earlier in the template order shifts these numbers.
const int kFrondCount = 82;
const int kFrondSpacing = 83;

class SpineGenerator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        // A fatal failure here keeps the test body from running with a null generator.
        ASSERT_NE(nullptr, m_pGenerator);
    }

    // The position of a property in the generator's creation order.
    size_t PositionOf(const char* pName) const
    {
        const std::vector<ZelProperty*>& list = m_pGenerator->GetPropertyList();
        const auto it = std::find_if(list.begin(), list.end(), [pName](const ZelProperty* pProperty) {
            return std::string(pProperty->GetName()) == pName;
        });
        // This does not stop the test: an unknown name is reported and yields the list's size as
        // its position.
        EXPECT_NE(list.end(), it) << pName;
        return static_cast<size_t>(it - list.begin());
    }

    // Gives null when the property at this index is not a spline property, so callers assert on
    // the result first.
    CSplineProperty* Curve(int nIndex) const
    {
        return dynamic_cast<CSplineProperty*>(m_pGenerator->GetProperty(static_cast<unsigned>(nIndex)));
    }

    // A node hung below the root with its own seed id, filled by the generator.
    CSpineNode* AddNode(uint32_t uiSeedId)
    {
        auto* pNode = static_cast<CSpineNode*>(m_pGenerator->CreateNode());
        pNode->m_pGenerator = m_pGenerator;
        // The seed id has to be set before ApplyPropertiesToNode, because the variance drawn there
        // depends on it.
        pNode->m_uiSeedId = uiSeedId;
        m_pGenerator->AddNode(pNode);
        m_model.GetRootNode()->AddChild(pNode, true);
        m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
        return pNode;
    }

    ModelTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pGenerator = nullptr;
};

// With the leaf style switch at position n, the seven seeds take n + 1 to n + 7 and the branch
// switch n + 8.
TEST_F(SpineGenerator, SeedBlockStandsBeforeTheBranchSwitch)
{
    const size_t nLeafStyle = PositionOf("Geometry Types:Leaf style fronds");
    const size_t nBranch = PositionOf("Geometry Types:Branch");
    const char* const apSeeds[] = {"Random Seeds:Generation", "Random Seeds:Forces", "Random Seeds:Spine",
                                   "Random Seeds:Branch",     "Random Seeds:Frond",  "Random Seeds:LOD",
                                   "Random Seeds:Randomize all"};
    EXPECT_EQ(nLeafStyle + 1, PositionOf(apSeeds[0]));
    for (size_t i = 1; i < std::size(apSeeds); ++i)
        EXPECT_EQ(PositionOf(apSeeds[i - 1]) + 1, PositionOf(apSeeds[i])) << apSeeds[i];
    EXPECT_EQ(PositionOf(apSeeds[std::size(apSeeds) - 1]) + 1, nBranch);
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

// A default keeps the kind it was created with, yet converts when read: the boolean true reads as
// the integer 1. SetInt replaces the held value together with its kind, so the real 0 becomes the
// integer 2.
TEST_F(SpineGenerator, DefaultsHeldAsAnotherKindStayThatKindUntilSet)
{
    ZelProperty* pContour = m_pGenerator->FindProperty("Frond:Shape:Contour style");
    ZelProperty* pSync = m_pGenerator->FindProperty("Growth:Timing:Sync with");
    ASSERT_NE(nullptr, pContour);
    ASSERT_NE(nullptr, pSync);
    EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_BOOLEAN), pContour->GetValue().GetType());
    EXPECT_TRUE(pContour->GetValue().GetBool());
    EXPECT_EQ(1, pContour->GetInt());
    EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_REAL), pSync->GetValue().GetType());
    EXPECT_EQ(0.0f, pSync->GetValue().GetFloat());

    pSync->SetInt(2);
    EXPECT_EQ(static_cast<uint32_t>(ZEL_TYPE_INTEGER), pSync->GetValue().GetType());
    EXPECT_EQ(2, pSync->GetInt());
}

TEST_F(SpineGenerator, FrondCountDrawsNoVariance)
{
    // Both have a variance; only the spacing has a seed to draw it from.
    for (int nIndex : {kFrondCount, kFrondSpacing})
    {
        CSplineProperty* pCurve = Curve(nIndex);
        ASSERT_NE(nullptr, pCurve);
        pCurve->SetCurveValue(3.0f);
        pCurve->SetVariance(2.0f);
        pCurve->Changed();
    }
    m_pGenerator->UpdateProperties();

    std::vector<float> spacings;
    for (uint32_t uiSeedId = 0; uiSeedId < 4; ++uiSeedId)
    {
        CSpineNode* pNode = AddNode(uiSeedId);
        // The count stays exactly 3 for each seed id, despite the variance of 2.
        EXPECT_EQ(3, pNode->Records().GetPropertyRecord(kFrondCount)->GetInt()) << "seed id " << uiSeedId;
        spacings.push_back(pNode->Records().GetPropertyRecord(kFrondSpacing)->GetFloat());
    }
    // One spacing other than 3 among the four nodes is enough, so a single draw that lands on 3
    // does not fail the test.
    EXPECT_NE(spacings.end(), std::find_if(spacings.begin(), spacings.end(), [](float f) { return f != 3.0f; }))
        << "the seeded property draws its variance";
}

} // namespace
