// The model state a force is drawn with reaches it through the frame's view:
// low-detail navigation hides the helpers, the selection style and the edge
// outlines with their colour, the object under the mouse, and the shadow
// pass draws plain.

#include "forces/CForceObject.h"
#include "forces/ForceDrawView.h"
#include "forces/ForceDrawing.h"
#include "forces/ForceRenderer.h"
#include "model/TreeModel.h"
#include "model/RenderContext.h"
#include "view/gl/ViewReaders.h"

#include "ZelProperty.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "view/ModelViewFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what the forces hand to their renderer.
class RecordingForceRenderer : public ForceRenderer
{
public:
    unsigned int LoadModel(const std::string&) override { return 1; }
    void FreeList(unsigned int& uiList) override { uiList = 0; }
    void Draw(const ForceDrawing& drawing, unsigned int, unsigned int, unsigned int&) override
    {
        m_vDraws.push_back(drawing);
    }
    void DrawVertexFrames(const ForceDrawing&, float) override {}
    std::vector<ForceDrawing> m_vDraws;
};

class ForceViewStateTest : public testing::Test, protected ModelView<RecordingSysApp>
{
protected:
    // Draws a frame and reads the force view of the current slot.
    ForceDrawView RenderAndRead()
    {
        Render(64);
        ForceDrawView view;
        EXPECT_TRUE(ViewReaders::ReadForceView(m_display.GetCurrentView(), view));
        return view;
    }
};
} // namespace

TEST_F(ForceViewStateTest, TheFrameHandsTheModelsDrawingStateToTheForces)
{
    GlTestContext context(64, 64);
    REQUIRE_GL_CONTEXT(context);
    auto* pForce = new CForceObject(&m_model.GetForceModel());
    m_model.GetForceRegistry().AddForce(pForce, "Magnet");

    ForceDrawView plain = RenderAndRead();
    EXPECT_FALSE(plain.bHideHelpers);
    EXPECT_FALSE(plain.bPlainDrawing);
    EXPECT_FALSE(plain.bSelectionOutlines);
    EXPECT_EQ(plain.nOutlineMode, m_model.GetDrawState().GetSelectionStyle());
    EXPECT_EQ(plain.pCurrentObject, nullptr);

    m_model.GetDrawState().SetNavigationDegraded(true);
    m_model.GetDrawState().SetSelectionStyle(2);
    m_model.GetDrawState().SetShowEdges(true);
    m_model.GetDrawState().SetEdgeColor(ZelRgba(0.25f, 0.5f, 0.75f, 1.0f));
    m_model.GetHover().SetHoverObject(pForce);
    const ForceDrawView state = RenderAndRead();
    EXPECT_TRUE(state.bHideHelpers) << "navigating in low-detail mode";
    EXPECT_EQ(state.nOutlineMode, 2);
    EXPECT_TRUE(state.bSelectionOutlines);
    EXPECT_FLOAT_EQ(state.outlineColor.r, 0.25f);
    EXPECT_FLOAT_EQ(state.outlineColor.g, 0.5f);
    EXPECT_FLOAT_EQ(state.outlineColor.b, 0.75f);
    EXPECT_EQ(state.pCurrentObject, pForce);

    // Back again: the next frame follows.
    m_model.GetDrawState().SetNavigationDegraded(false);
    m_model.GetHover().SetHoverObject(nullptr);
    const ForceDrawView after = RenderAndRead();
    EXPECT_FALSE(after.bHideHelpers);
    EXPECT_EQ(after.pCurrentObject, nullptr);

    // The shadow depth pass draws the casters plain.
    RenderContext depth = *m_display.GetCurrentView();
    depth.m_bDepthPass = 1;
    ForceDrawView shadow;
    ASSERT_TRUE(ViewReaders::ReadForceView(&depth, shadow));
    EXPECT_TRUE(shadow.bPlainDrawing);
}

// Drawn in a view whose model has a force under the mouse, that force alone
// takes the selection outline; low-detail navigation hides every force.
TEST_F(ForceViewStateTest, TheCurrentObjectIsOutlinedAndNavigationHidesTheForces)
{
    auto* pCurrent = new CForceObject(&m_model.GetForceModel());
    m_model.GetForceRegistry().AddForce(pCurrent, "Current");
    auto* pOther = new CForceObject(&m_model.GetForceModel());
    m_model.GetForceRegistry().AddForce(pOther, "Other");
    for (CForceObject* pForce : {pCurrent, pOther})
    {
        pForce->FindProperty("Force:Type")->SetInt(CForceObject::kMesh);
        pForce->UpdateProperties();
        pForce->SetSelected(false);
    }
    ViewReaders::Install();
    RecordingForceRenderer renderer;
    ForceRenderer* pBefore = ForceRenderer::Get();
    ForceRenderer::Install(&renderer);
    RenderContext view;
    view.m_nSelectionStyle = 4; // "Box": no outline for the selection
    view.m_pCurrentObject = pCurrent;
    auto draw = [&](CForceObject* pForce) {
        renderer.m_vDraws.clear();
        pForce->Draw(0, false, &view);
        return renderer.m_vDraws;
    };
    ASSERT_EQ(draw(pCurrent).size(), 1u);
    EXPECT_TRUE(draw(pCurrent)[0].bSelectionOutline);
    ASSERT_EQ(draw(pOther).size(), 1u);
    EXPECT_FALSE(draw(pOther)[0].bSelectionOutline);
    view.m_bDepthPass = 1; // plain in the shadow pass
    EXPECT_FALSE(draw(pCurrent)[0].bSelectionOutline);
    view.m_bDepthPass = 0;
    view.m_bHideHelpers = 1;
    EXPECT_TRUE(draw(pCurrent).empty());
    EXPECT_TRUE(draw(pOther).empty());
    ForceRenderer::Install(pBefore);
}
