// The scene preview's states, animation stacks and frames, camera list and
// texture report, on the hand-written fixtures.

#include "ImportTestSupport.h"
#include "TestDataFiles.h"

#include "import/CFbxScenePreview.h"
#include "import/SceneTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

using namespace import_test;

namespace
{
// The path comes back by value, so a caller that passes c_str() of the result hands over a pointer
// that dies at the end of that statement. The preview has to have copied the name by then, which
// the first test pins down.
std::string Fixture(const char* pName)
{
    return TestDataPath(std::string("scenes/") + pName);
}
} // namespace

// Walks a preview through its normal life: pending after construction, changed after the load, and
// unmoved by a second load.
TEST(FbxScenePreview, LoadsOnceAndListsCamerasParentFirst)
{
    // The preview keeps its own copy of the name.
    std::string strName = Fixture("yup_scene.fbx");
    CFbxScenePreview preview(strName.c_str(), 720, 486);
    // The characters are overwritten in place with the length kept, so a preview that held only
    // the pointer would now try to open a name made of x's and the load below would fail.
    strName.assign(strName.size(), 'x');
    EXPECT_EQ(preview.GetState(), ImportPending);
    ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
    EXPECT_EQ(preview.GetState(), SceneChanged);
    ASSERT_EQ(preview.GetCameraNodeCount(), 3);
    EXPECT_EQ(preview.GetCameraNodeName(0), "CamParent");
    EXPECT_EQ(preview.GetCameraNodeName(1), "CamChild");
    EXPECT_EQ(preview.GetCameraNodeName(2), "CamSecond");
    // One past the last camera gives an empty name instead of an error.
    EXPECT_EQ(preview.GetCameraNodeName(3), "");
    EXPECT_EQ(preview.GetAnimStackCount(), 1);

    // The node count is taken before the second load, to show that the refused call neither
    // empties the scene nor appends the nodes again.
    const size_t nNodes = preview.GetScene()->Nodes.size();
    EXPECT_FALSE(preview.LoadFile());
    EXPECT_EQ(preview.GetState(), SceneChanged);
    EXPECT_EQ(preview.GetScene()->Nodes.size(), nNodes);
    EXPECT_EQ(preview.GetCameraNodeCount(), 3);
}

TEST(FbxScenePreview, RootCameraIsListedFirst)
{
    // The tree is 0 over 1 and 3, with 2 below 1. Node 1 is no camera but its child must still be
    // reached, and 2 has to come before 3: a walk level by level would give 0, 3, 2.
    SImportedScene scene;
    scene.Nodes.resize(4);
    scene.Nodes[0].Children = {1, 3};
    scene.Nodes[1].Children = {2};
    for (int nNode : {0, 2, 3})
        scene.Nodes[static_cast<size_t>(nNode)].Attribute = SceneAttribute::Camera;
    // The stale 42 shows that the call replaces the list it is given and does not append to it.
    std::vector<int> nodes{42};
    CollectCameraNodes(scene, nodes);
    EXPECT_EQ(nodes, (std::vector<int>{0, 2, 3}));
}

// Missing, empty and malformed files: NotLoaded, false, the reader's message
// kept, nothing printed.
TEST(FbxScenePreview, RefusedFilesStayNotLoadedWithTheMessage)
{
    ScratchFolder folder;
    const std::string strMalformed = folder.File("malformed.fbx");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a preview opens the file. Both braces in the text are left open, which makes it malformed.
    std::ofstream(strMalformed) << "; FBX 7.4.0 project file\nObjects:  {\n\tModel: 1, \"Model::A\", \"Null\" {\n";
    const std::string strMissing = folder.File("missing.fbx");

    // A missing file is refused by the constructor already: the state and a message naming the
    // file are there before LoadFile is called.
    CFbxScenePreview missing(strMissing.c_str(), 720, 486);
    EXPECT_EQ(missing.GetState(), NotLoaded);
    EXPECT_NE(missing.GetImportError().find("missing.fbx"), std::string::npos) << missing.GetImportError();
    EXPECT_FALSE(missing.LoadFile());
    EXPECT_EQ(missing.GetState(), NotLoaded);

    // Capturing starts before the constructor, so output from either the construction or the load
    // would be noticed.
    testing::internal::CaptureStdout();
    CFbxScenePreview malformed(strMalformed.c_str(), 720, 486);
    // The file exists, so the constructor leaves the import pending; the broken content is found
    // only when LoadFile reads it.
    EXPECT_EQ(malformed.GetState(), ImportPending);
    EXPECT_FALSE(malformed.LoadFile());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(malformed.GetState(), NotLoaded);
    EXPECT_FALSE(malformed.GetImportError().empty());
    EXPECT_EQ(malformed.GetCameraNodeCount(), 0);
    EXPECT_FALSE(malformed.LoadFile());

    // A frame set on a preview without a scene still counts as a change.
    malformed.SetCurrentFrame(3);
    EXPECT_EQ(malformed.GetState(), SceneChanged);
    EXPECT_EQ(malformed.GetCurrentTime(), 0);
}

TEST(FbxScenePreview, WithoutStacksEveryFrameIsTimeZero)
{
    CFbxScenePreview preview(Fixture("zup_scene.fbx").c_str(), 720, 486);
    ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
    EXPECT_EQ(preview.GetAnimStackCount(), 0);
    // With no stacks, index 0 is already out of range.
    EXPECT_FALSE(preview.SetCurrentAnimStack(0));
    for (int nFrame : {-5, 0, 12, 1000})
    {
        preview.SetCurrentFrame(nFrame);
        EXPECT_EQ(preview.GetCurrentTime(), 0) << nFrame;
    }
}

// The stack spans one second, which is 30 frames, so frames 1000 and -5 lie outside it on either
// side and frame 15 lies in its middle.
TEST(FbxScenePreview, FramesClampIntoTheStacksSpan)
{
    CFbxScenePreview preview(Fixture("yup_scene.fbx").c_str(), 720, 486);
    ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
    // Selecting a stack sets the layer, the play range and the current time together; the time
    // goes to the start of the range.
    ASSERT_TRUE(preview.SetCurrentAnimStack(0));
    EXPECT_EQ(preview.GetCurrentAnimLayer(), 0);
    EXPECT_EQ(preview.GetPlayStart(), 0);
    EXPECT_EQ(preview.GetPlayStop(), SceneTime::kTicksPerSecond);
    EXPECT_EQ(preview.GetCurrentTime(), 0);

    preview.SetCurrentFrame(1000);
    EXPECT_EQ(preview.GetCurrentTime(), preview.GetPlayStop());
    preview.SetCurrentFrame(-5);
    EXPECT_EQ(preview.GetCurrentTime(), preview.GetPlayStart());
    preview.SetCurrentFrame(15);
    EXPECT_EQ(preview.GetCurrentTime(), 15 * SceneTime::kTicksPerFrame);
    // The marker moves from x 0 to 3 over the second: half way at frame 15.
    ExpectNear(GlobalPosition(*preview.GetScene(), "Marker", preview.GetCurrentTime()), ZelVector3(1.5f, 0.0f, 1.0f),
               1.0e-4f);

    // A bad index changes nothing.
    for (int nIndex : {1, -1})
    {
        // There is one stack, so 1 is the first index past the end. The time stays at frame 15,
        // where a successful selection would have moved it back to the start.
        EXPECT_FALSE(preview.SetCurrentAnimStack(nIndex));
        EXPECT_EQ(preview.GetCurrentTime(), 15 * SceneTime::kTicksPerFrame);
        EXPECT_EQ(preview.GetCurrentAnimLayer(), 0);
        EXPECT_EQ(preview.GetPlayStop(), SceneTime::kTicksPerSecond);
    }
    // A stack the scene no longer has is refused the same way.
    preview.GetScene()->Stacks[0].Name = "Renamed";
    // Index 0 is still in range here, so the refusal comes from the name: the one listed at load
    // no longer matches a stack in the scene.
    EXPECT_FALSE(preview.SetCurrentAnimStack(0));
    EXPECT_EQ(preview.GetCurrentTime(), 15 * SceneTime::kTicksPerFrame);
}

TEST(FbxScenePreview, ReportsEachTargaTextureOnce)
{
    CFbxScenePreview preview(Fixture("yup_scene.fbx").c_str(), 720, 486);
    // Only the load is captured, and the capture ends before the assertion, so a failed load
    // cannot leave the test with standard output still redirected.
    testing::internal::CaptureStdout();
    const bool bLoaded = preview.LoadFile();
    const std::string strOut = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(bLoaded) << preview.GetImportError();
    // The whole text is compared, which fixes the order, one line for each texture, and that the
    // extension counts in upper and lower case alike.
    EXPECT_EQ(strOut, "Failed to load texture file: bark.TGA\nFailed to load texture file: leaf.tga\n");
}

// The file's camera through the projection: a Y-up camera at (0, 0, 10)
// stands at (0, -10, 0) and looks along +X with +Z up.
TEST(FbxScenePreview, FileCameraProjectsInTheSystemsAxes)
{
    // The recorder installs itself in its constructor, so it has to exist before
    // GetCameraParameters loads a projection.
    RecordingCameraRenderer renderer;
    CFbxScenePreview preview(Fixture("yup_scene.fbx").c_str(), 720, 486);
    ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
    ASSERT_TRUE(preview.SetCurrentCamera("CamParent"));
    // The outputs start at a value that none of the expected results has, so one that is never
    // written shows up.
    float afOut[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    preview.GetCameraParameters(afOut[0], afOut[1], afOut[2], afOut[3]);
    ASSERT_EQ(renderer.m_vLoads.size(), 1u);
    const RecordingCameraRenderer::Load& load = renderer.m_vLoads[0];
    EXPECT_FALSE(load.m_bOrthographic);
    ExpectNear(load.m_lookAt.m_viewpoint, ZelVector3(0.0f, -10.0f, 0.0f));
    // The centre lies 10 units along the view direction from the viewpoint, hence x = 10 with y
    // unchanged.
    ExpectNear(load.m_lookAt.m_center, ZelVector3(10.0f, -10.0f, 0.0f), 1.0e-4f);
    ExpectNear(load.m_lookAt.m_up, ZelVector3(0.0f, 0.0f, 1.0f));
    // Horizontal 60 degrees fitted to 4:3.
    const double dVertical = 2.0 * std::atan(0.75 * std::tan(30.0 * 3.14159265358979 / 180.0)) * 180.0 / 3.14159265358979;
    // In numbers: tan 30 is 0.5774, times 0.75 is 0.4330, whose arc tangent is 23.41 degrees, so
    // the vertical angle is about 46.83.
    EXPECT_NEAR(afOut[0], dVertical, 1.0e-4);
    EXPECT_NEAR(afOut[1], 4.0f / 3.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ(afOut[2], 2.0f);
    EXPECT_FLOAT_EQ(afOut[3], 500.0f);
    EXPECT_NEAR(preview.GetCameraAspectRatio(), 4.0f / 3.0f, 1.0e-5f);
}
