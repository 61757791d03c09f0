/*
 * Tests how a scene's bounding box is gathered and turned into a framing (a box with right and up
 * vectors), and how clip planes and icon values are handed to the views. The path runs from the
 * objects' boxes through ComputeSceneBounds to FrameAll, or from the selected boxes to
 * FrameSelection. The same kind of box also feeds ClipPlanes::FollowBox, whose results reach the
 * render contexts only when Apply is called. Small boxes with round sizes keep the expected
 * numbers easy to follow.
 */
#include "model/RenderContext.h"
#include "view/SceneFraming.h"

#include "ZelDisplayObject.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A scene object with its own box, optionally left out of the bounds.
class BoxObject : public ZelDisplayObject
{
public:
    // The box goes into the base class through SetBounds, so a test can replace it later to
    // imitate an object whose geometry has just been computed.
    explicit BoxObject(const ZelBox& box, bool bCounts = true) : m_bCounts(bCounts) { SetBounds(box); }
    bool IncludeInBounds() const override { return m_bCounts; }
    ZelGuid GetClassId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    const char* GetTypeName() const override { return "Test"; }

private:
    bool m_bCounts;
};

void ExpectVector(const float afActual[3], float fX, float fY, float fZ, const char* pWhat)
{
    EXPECT_NEAR(afActual[0], fX, 1e-4f) << pWhat;
    EXPECT_NEAR(afActual[1], fY, 1e-4f) << pWhat;
    EXPECT_NEAR(afActual[2], fZ, 1e-4f) << pWhat;
}

void ExpectBox(const ZelBox& actual, const ZelBox& expected)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR((&actual.m_vMin.x)[i], (&expected.m_vMin.x)[i], 1e-4f) << "min " << i;
        EXPECT_NEAR((&actual.m_vMax.x)[i], (&expected.m_vMax.x)[i], 1e-4f) << "max " << i;
    }
}

class SceneFramingTest : public testing::Test
{
protected:
    // As a fixture member it exists before the objects of a test body are built and is destroyed
    // after them.
    RecordingSysApp m_app;
};
} // namespace

TEST_F(SceneFramingTest, FlatScenesAreWidenedAndUncomputedModelsIgnored)
{
    BoxObject flat(ZelBox(-3, -4, 0, 3, 4, 0));
    // A default box stands for a model that has not been computed. The model is both in the scene
    // list and passed as the second argument.
    BoxObject model{ZelBox()};
    const std::vector<ZelDisplayObject*> scene = {&model, &flat};
    const ZelBox box = SceneFraming::ComputeSceneBounds(scene, &model);
    // The box has no height, so z is widened by 0.1 each way; x and y already have extent and stay
    // as they are.
    ExpectBox(box, ZelBox(-3, -4, -0.1f, 3, 4, 0.1f));

    SceneFraming::ClipPlanes clip;
    clip.FollowBox(box);
    // The widened box measures 6 x 8 x 0.2, a diagonal of about 10.002, which gives a near plane
    // near 0.01 and a far plane near 120.
    const float fDiagonal = std::sqrt(36.0f + 64.0f + 0.04f);
    EXPECT_NEAR(clip.m_fAutoNear, 0.001f * fDiagonal, 1e-6f);
    EXPECT_NEAR(clip.m_fAutoFar, 12.0f * fDiagonal, 1e-4f);

    // Once computed, the model counts with its own box.
    model.SetBounds(ZelBox(0, 0, 0, 1, 1, 9));
    // The union now reaches from z = 0 to 9, so nothing is widened and the lower bound is exactly
    // 0 again.
    ExpectBox(SceneFraming::ComputeSceneBounds(scene, &model), ZelBox(-3, -4, 0, 3, 4, 9));
}

TEST_F(SceneFramingTest, EmptyScenesFrameTheDefaultBoxFiveFold)
{
    const std::vector<ZelDisplayObject*> scene;
    const ZelBox box = SceneFraming::ComputeSceneBounds(scene, nullptr);
    ExpectBox(box, ZelBox(-20, -20, -5, 20, 20, 50));
    const SceneFraming::Framing framing = SceneFraming::FrameAll(scene, box);
    // Each side grows fivefold about the centre: z has centre 22.5 and half height 27.5, so it
    // spans 22.5 - 137.5 = -115 to 22.5 + 137.5 = 160.
    ExpectBox(framing.m_box, ZelBox(-100, -100, -115, 100, 100, 160));
    ExpectVector(framing.m_afRight, 1, -1, 0, "right");
    ExpectVector(framing.m_afUp, 0.25f, 0.25f, 1, "up");
}

TEST_F(SceneFramingTest, FramingAllFollowsTheLargestObjectsPreferredView)
{
    BoxObject small(ZelBox(0, 0, 0, 1, 1, 1));
    BoxObject large(ZelBox(0, 0, 0, 10, 10, 10));
    const std::vector<ZelDisplayObject*> scene = {&small, &large};
    EXPECT_EQ(SceneFraming::FindReferenceObject(scene), &large);
    const SceneFraming::Framing framing =
        SceneFraming::FrameAll(scene, SceneFraming::ComputeSceneBounds(scene, nullptr));
    ExpectVector(framing.m_afRight, 0.70710677f, -0.70710677f, 0, "right");
    // The up vector is (0, 1, 20) scaled to unit length: 1 + 400 = 401 under the root.
    const float fUp = 1.0f / std::sqrt(401.0f);
    ExpectVector(framing.m_afUp, 0, fUp, 20 * fUp, "up");
    // A scene with a reference object keeps its box as it is; the fivefold growth seen for the
    // empty scene does not happen here.
    ExpectBox(framing.m_box, ZelBox(0, 0, 0, 10, 10, 10));

    // Objects that do not count, or without extent, leave the default vectors.
    BoxObject light(ZelBox(0, 0, 0, 5, 5, 5), false);
    BoxObject point(ZelBox(1, 1, 1, 1, 1, 1));
    const std::vector<ZelDisplayObject*> uncounted = {&light, &point};
    EXPECT_EQ(SceneFraming::FindReferenceObject(uncounted), nullptr);
    const SceneFraming::Framing plain =
        SceneFraming::FrameAll(uncounted, SceneFraming::ComputeSceneBounds(uncounted, nullptr));
    ExpectVector(plain.m_afRight, 1, -1, 0, "right");
    ExpectVector(plain.m_afUp, 0.25f, 0.25f, 1, "up");
}

TEST_F(SceneFramingTest, FramingTheSelectionNeedsAValidSelectedBox)
{
    BoxObject first(ZelBox(0, 0, 0, 2, 2, 2));
    BoxObject second(ZelBox(5, 5, 5, 6, 6, 6));
    const std::vector<ZelDisplayObject*> scene = {&first, &second};
    SceneFraming::Framing framing;
    // 42 marks the framing, so the check after the failed call shows that a refusal leaves the
    // caller's values untouched.
    framing.m_afRight[0] = 42.0f;
    const ZelBox noModelSelection;
    EXPECT_FALSE(SceneFraming::FrameSelection(scene, &noModelSelection, framing));
    EXPECT_EQ(framing.m_afRight[0], 42.0f);

    second.SetSelected(true);
    const ZelBox modelSelection(-1, -1, -1, 0, 0, 0);
    ASSERT_TRUE(SceneFraming::FrameSelection(scene, &modelSelection, framing));
    // The union of the selected object's box (5 to 6) and the model's selected geometry (-1 to 0).
    ExpectBox(framing.m_box, ZelBox(-1, -1, -1, 6, 6, 6));
    // The preferred view of the framework, turned by an identity: unit vectors.
    ExpectVector(framing.m_afRight, 1, 0, 0, "right");
    ExpectVector(framing.m_afUp, 0, 0.70710677f, 0.70710677f, "up");

    // Only the model's geometry selected: no reference object, vectors as they are.
    second.SetSelected(false);
    ASSERT_TRUE(SceneFraming::FrameSelection(scene, &modelSelection, framing));
    // These vectors are not normalised, unlike those obtained through a reference object just
    // above.
    ExpectVector(framing.m_afUp, 0, 1, 2, "up");
}

TEST_F(SceneFramingTest, ClippingAndIconValuesReachEveryContext)
{
    RenderContext aViews[4];
    RenderContext* apViews[4] = {&aViews[0], &aViews[1], &aViews[2], &aViews[3]};
    SceneFraming::ClipPlanes clip;
    // The diagonal is sqrt(36 + 64) = 10, so the automatic planes are 0.01 and 120. Scaled by 2
    // and 0.5 they become the 0.02 and 60 expected below.
    clip.FollowBox(ZelBox(0, 0, 0, 6, 8, 0));
    clip.m_fNearScale = 2.0f;
    clip.m_fFarScale = 0.5f;
    clip.Apply(apViews, 4);
    for (const RenderContext& view : aViews)
    {
        EXPECT_TRUE(view.m_bAutoClip);
        EXPECT_NEAR(view.m_fNear, 0.02f, 1e-6f);
        EXPECT_NEAR(view.m_fFar, 60.0f, 1e-4f);
    }
    // In manual mode the planes arrive unscaled, although both scale factors are still set from
    // the automatic case.
    clip.m_bAutomatic = false;
    clip.m_fManualNear = 0.5f;
    clip.m_fManualFar = 300.0f;
    clip.Apply(apViews, 4);
    for (const RenderContext& view : aViews)
    {
        EXPECT_FALSE(view.m_bAutoClip);
        EXPECT_FLOAT_EQ(view.m_fNear, 0.5f);
        EXPECT_FLOAT_EQ(view.m_fFar, 300.0f);
    }

    SceneFraming::ApplyIconValues(1, 2.0f, 120.0f, apViews, 4);
    for (const RenderContext& view : aViews)
    {
        EXPECT_EQ(view.m_nIconMode, 1);
        EXPECT_FLOAT_EQ(view.m_fIconScale, 2.0f);
        // The distance is converted on the way: 120 arrives as 2.4.
        EXPECT_NEAR(view.m_fIconDistance, 2.4f, 1e-5f);
    }
}
