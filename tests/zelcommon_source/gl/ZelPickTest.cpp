#include "gl/ZelGlDisplayObjectRenderer.h"
#include "gl/ZelGlViewport.h"
#include "gl/ZelPick.h"
#include "ZelDisplayObject.h"
#include "ZelMatrix4.h"
#include "ZelViewportOffset.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int SIZE = 64;

class Cube : public ZelDisplayObject
{
public:
    Cube(const char* pName, float x, float y, float z)
    {
        SetName(pName);
        CreateTransformProperties(true, true, true);
        SetTranslation(ZelVector3(x, y, z));
        SetScale(ZelVector3(8, 8, 8));
    }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Cube"; }
};

// A view's pick pass in miniature: draw each object with its matrix and test
// the depth under the mouse after each.
class ZelPickTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZelDisplayObjectRenderer::Install(&m_renderer);
        ZelSetViewportOffset(0, 0, SIZE, SIZE, SIZE, SIZE);
    }
    void TearDown() override
    {
        ZelDisplayObjectRenderer::Install(nullptr);
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
        ZelClearPick();
    }

    // Orthographic view of x, y in [0, SIZE] looking down -z, depth z in [-100, 100].
    static void BeginFrame()
    {
        ZelSetViewport(0, 0, SIZE, SIZE);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, SIZE, 0, SIZE, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static ZelDisplayObject* PickAt(int x, int y, const std::vector<Cube*>& objects)
    {
        BeginFrame();
        ZelBeginPick(x, y);
        for (Cube* pObject : objects)
        {
            ZelMatrix4 m;
            pObject->GetMatrix(m);
            glPushMatrix();
            glMultMatrixf(m.Data());
            pObject->Draw(0, false, nullptr);
            glPopMatrix();
            ZelTestPick(pObject);
        }
        return ZelGetPickedObject();
    }

    RecordingSysApp m_app;
    ZelGlDisplayObjectRenderer m_renderer;
};
}

TEST_F(ZelPickTest, PickedObjectIsTheNearestAtItsPixel)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    // Two overlapping cubes: "near" (z = +10, closer to the eye) covers x 12..28,
    // "far" (z = -10) covers x 22..38; they overlap at x 22..28.
    Cube nearCube("near", 20, 32, 10), farCube("far", 30, 32, -10);

    for (auto order : {std::vector<Cube*>{&nearCube, &farCube}, std::vector<Cube*>{&farCube, &nearCube}})
    {
        EXPECT_EQ(PickAt(15, 32, order), &nearCube);
        EXPECT_EQ(PickAt(35, 32, order), &farCube);
        EXPECT_EQ(PickAt(25, 32, order), &nearCube);  // overlap: nearest wins in either order
        EXPECT_EQ(PickAt(50, 32, order), nullptr);     // background
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelPickTest, TestPickAnswersOnlyWhenTheDepthChanged)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    Cube nearCube("near", 20, 32, 10), farCube("far", 20, 32, -10);
    BeginFrame();
    ZelBeginPick(20, 32);
    const float fBackground = ZelGetPickedDepth();
    EXPECT_FLOAT_EQ(fBackground, 1.0f);

    auto draw = [](Cube& cube) {
        ZelMatrix4 m;
        cube.GetMatrix(m);
        glPushMatrix();
        glMultMatrixf(m.Data());
        cube.Draw(0, false, nullptr);
        glPopMatrix();
    };
    draw(nearCube);
    EXPECT_TRUE(ZelTestPick(&nearCube));
    const float fNearDepth = ZelGetPickedDepth();
    EXPECT_LT(fNearDepth, fBackground);
    EXPECT_FALSE(ZelTestPick(&nearCube));  // nothing new drawn

    draw(farCube);  // hidden behind the near cube
    EXPECT_FALSE(ZelTestPick(&farCube));
    EXPECT_EQ(ZelGetPickedObject(), &nearCube);
    EXPECT_EQ(ZelGetPickedDepth(), fNearDepth);

    ZelClearPick();
    EXPECT_EQ(ZelGetPickedObject(), nullptr);
}

// In tiled rendering the mouse position is shifted by the tile's offset.
TEST_F(ZelPickTest, PickPositionFollowsTheViewportOffset)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    Cube cube("cube", 40, 40, 0);
    ZelSetViewportOffset(-30, -30, SIZE, SIZE, 2 * SIZE, 2 * SIZE);
    // The viewport moves by the offset too, so the cube lands at pixel (10, 10)
    // and the window position (40, 40) is converted to that pixel.
    EXPECT_EQ(PickAt(40, 40, {&cube}), &cube);
    EXPECT_EQ(PickAt(10, 10, {&cube}), nullptr);
}
