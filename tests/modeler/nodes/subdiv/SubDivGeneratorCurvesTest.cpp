// The reset of a subdivision generator's wind curves.

#include "SubDivTestTree.h"
#include "node/NodeGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class SubDivGeneratorCurves : public SubDivTestTree
{
protected:
    // A wrong path or a property of another type gives null. That is recorded as a failure but
    // does not stop the test, so the caller has to check the pointer before using it.
    CSplineProperty* Curve(const char* pPath)
    {
        auto* pCurve = dynamic_cast<CSplineProperty*>(m_pBranchGenerator->FindProperty(pPath));
        EXPECT_NE(nullptr, pCurve) << pPath;
        return pCurve;
    }

    // Compares x and y exactly and leaves the handle lengths out. A size mismatch ends only this
    // helper, not the test that called it.
    static void ExpectSamePoints(const ZelBezierSpline& expected, const ZelBezierSpline& actual, const char* pWhat)
    {
        const std::vector<ZelBezierControlPoint>& a = expected.GetControlPoints();
        const std::vector<ZelBezierControlPoint>& b = actual.GetControlPoints();
        ASSERT_EQ(a.size(), b.size()) << pWhat;
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ(a[i].x, b[i].x) << pWhat << " " << i;
            EXPECT_EQ(a[i].y, b[i].y) << pWhat << " " << i;
        }
    }
};

TEST_F(SubDivGeneratorCurves, TheResetRestoresWeightAndRotation)
{
    CSplineProperty* pWeight = Curve("Wind:Weight");
    CSplineProperty* pRotation = Curve("Wind:Rotation");
    CSplineProperty* pLength = Curve("Spine:Length");
    ASSERT_TRUE(pWeight != nullptr && pRotation != nullptr && pLength != nullptr);
    // The length's parent curve is changed too, because the weight is expected to take it over in
    // the reset. The other values are moved away from their reset state, so that a reset that did
    // nothing would fail.
    pLength->EnableParentSpline()->SetPreset(3);
    pWeight->SetCurveValue(0.3f);
    pWeight->SetVariance(0.5f);
    pWeight->EnableProfileSpline()->SetPreset(3);
    pRotation->SetCurveValue(0.7f);
    pRotation->SetVariance(0.0f);
    pRotation->EnableParentSpline()->SetPreset(3);

    m_pBranchGenerator->GetTemplate()->GetGeneratorRules().ResetGeneratorCurves(
        m_pBranchGenerator->GetDerivedProperties());

    EXPECT_EQ(1.0f, pWeight->GetCurveValue());
    EXPECT_EQ(0.0f, pWeight->GetVariance());
    // The profile held preset 3 before, so these two points show that the reset replaced it.
    const std::vector<ZelBezierControlPoint>& weight = pWeight->EnableProfileSpline()->GetControlPoints();
    ASSERT_EQ(2u, weight.size());
    EXPECT_EQ(0.0f, weight[0].x);
    EXPECT_EQ(0.0f, weight[0].y);
    EXPECT_FLOAT_EQ(0.5f, weight[0].length);
    EXPECT_EQ(1.0f, weight[1].x);
    EXPECT_EQ(1.0f, weight[1].y);
    EXPECT_FLOAT_EQ(0.45f, weight[1].length);
    ExpectSamePoints(*pLength->EnableParentSpline(), *pWeight->EnableParentSpline(), "weight follows the length");

    EXPECT_EQ(0.0f, pRotation->GetCurveValue());
    EXPECT_EQ(1.0f, pRotation->GetVariance());
    // The expected curve is built fresh, independent of the generator, whose rotation curve was
    // set to preset 3 above.
    ZelBezierSpline preset1;
    preset1.SetPreset(1);
    ExpectSamePoints(preset1, *pRotation->EnableParentSpline(), "rotation parent curve");
}
} // namespace
