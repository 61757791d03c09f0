// A spine generator's answers to the wind tools: leaf-style fronds count as
// leaves, their wind group and weight, the branch-wind switch and the reset
// of the wind curves.

#include "../../model/ModelTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelBezierSpline.h"
#include "ZelProperty.h"

#include <gtest/gtest.h>

namespace
{
class SpineGeneratorWindTest : public ModelTest
{
protected:
    SpineGeneratorWindTest() : m_pGenerator(MakeGenerator("Fronds")) {}

    ZelProperty* Prop(const char* pPath)
    {
        ZelProperty* pProperty = m_pGenerator->FindProperty(pPath);
        EXPECT_NE(pProperty, nullptr) << pPath;
        return pProperty;
    }
    CSplineProperty* Weight() { return dynamic_cast<CSplineProperty*>(Prop("Wind:Weight")); }
    const std::vector<ZelBezierControlPoint>& WeightPoints()
    {
        return Weight()->EnableProfileSpline()->GetControlPoints();
    }
    CNode& Template() { return *m_pGenerator->GetTemplate(); }
    const CNode::GeneratorProperties& Properties() { return m_pGenerator->GetDerivedProperties(); }

    CGenerator* m_pGenerator;
};

TEST_F(SpineGeneratorWindTest, OnlyLeafStyleFrondsCountAsLeaves)
{
    const struct
    {
        bool m_bFronds, m_bLeafStyle, m_bLeaves;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        Prop("Geometry Types:Frond")->SetBool(c.m_bFronds);
        Prop("Geometry Types:Leaf style fronds")->SetBool(c.m_bLeafStyle);
        EXPECT_EQ(Template().GetGeneratorRules().HasWindShape(Properties()), c.m_bLeaves)
            << c.m_bFronds << c.m_bLeafStyle;
    }
}

TEST_F(SpineGeneratorWindTest, WindGroupsSwitchAndReset)
{
    Template().GetGeneratorRules().SetGeneratorToggle(true, Properties());
    EXPECT_TRUE(Prop("Wind:Apply")->GetBool());
    Template().GetGeneratorRules().SetGeneratorToggle(false, Properties());
    EXPECT_FALSE(Prop("Wind:Apply")->GetBool());

    // Group 1 (shown "2") takes a flat weight; group 0 keeps its curve unless
    // the leaves are modelled one by one; above 2 the weight goes to 0.
    Template().GetGeneratorRules().NotifyGeneratorUpdate(0, false, Properties());
    EXPECT_EQ(Prop("Wind:Group")->GetInt(), 0);
    EXPECT_NE(WeightPoints()[0].y, 1.0f);
    Template().GetGeneratorRules().NotifyGeneratorUpdate(1, false, Properties());
    EXPECT_EQ(Prop("Wind:Group")->GetInt(), 1);
    EXPECT_EQ(WeightPoints()[0].y, 1.0f);
    Template().GetGeneratorRules().NotifyGeneratorUpdate(3, false, Properties());
    EXPECT_EQ(Prop("Wind:Group")->GetInt(), 1) << "untouched above 2";
    EXPECT_EQ(Weight()->GetCurveValue(), 0.0f);

    // The reset: value 1 and a rising curve, or preset 3 for leaf-style fronds.
    Template().GetGeneratorRules().ResetGeneratorCurves(Properties());
    EXPECT_EQ(Weight()->GetCurveValue(), 1.0f);
    ASSERT_EQ(WeightPoints().size(), 2u);
    EXPECT_EQ(WeightPoints()[0].y, 0.0f);
    EXPECT_EQ(WeightPoints()[1].y, 1.0f);
    EXPECT_FLOAT_EQ(WeightPoints()[1].length, 0.45f);
    Prop("Geometry Types:Leaf style fronds")->SetBool(true);
    Template().GetGeneratorRules().ResetGeneratorCurves(Properties());
    ZelBezierSpline preset3;
    preset3.SetPreset(3);
    ASSERT_EQ(WeightPoints().size(), preset3.GetControlPoints().size());
    EXPECT_EQ(WeightPoints()[0].y, preset3.GetControlPoints()[0].y);
    EXPECT_EQ(WeightPoints().back().y, preset3.GetControlPoints().back().y);
}
} // namespace
