// The holder functions: an empty holder answers -1.0 and changes nothing;
// a held preview is driven through them and deleting clears the holder.

#include "ImportTestSupport.h"
#include "TestDataFiles.h"

#include "import/FbxPreviewHolder.h"
#include "import/SceneTime.h"

#include <gtest/gtest.h>

using namespace import_test;

TEST(FbxPreviewHolder, EmptyHolderChangesNothing)
{
    RecordingCameraRenderer renderer;
    FbxPreviewHolder holder;
    EXPECT_FLOAT_EQ(FbxPreviewGetCameraAspectRatio(holder), -1.0f);
    FbxPreviewSetFrame(holder, 12);
    float afOut[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    FbxPreviewSetCamera(holder, "Producer Perspective", afOut[0], afOut[1], afOut[2], afOut[3]);
    for (float f : afOut)
        EXPECT_EQ(f, -7.0f);
    EXPECT_TRUE(renderer.m_vLoads.empty());
    FbxPreviewDelete(holder);
    EXPECT_FALSE(holder);
}

TEST(FbxPreviewHolder, DrivesTheHeldPreviewAndDeleteClears)
{
    RecordingCameraRenderer renderer;
    FbxPreviewHolder holder;
    FbxPreviewCreate(holder, TestDataPath("scenes/yup_scene.fbx").c_str());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->LoadFile()) << holder->GetImportError();
    ASSERT_TRUE(holder->SetCurrentAnimStack(0));
    FbxPreviewSetFrame(holder, 6);
    EXPECT_EQ(holder->GetCurrentTime(), 6 * SceneTime::kTicksPerFrame);

    float afOut[4] = {};
    FbxPreviewSetCamera(holder, "CamParent", afOut[0], afOut[1], afOut[2], afOut[3]);
    EXPECT_EQ(holder->GetScene()->DefaultCamera, "CamParent");
    ASSERT_EQ(renderer.m_vLoads.size(), 1u);
    EXPECT_FLOAT_EQ(afOut[2], 2.0f);
    EXPECT_NEAR(FbxPreviewGetCameraAspectRatio(holder), 4.0f / 3.0f, 1.0e-5f);
    // Orthographic producer: -1.0.
    FbxPreviewSetCamera(holder, "Producer Left", afOut[0], afOut[1], afOut[2], afOut[3]);
    EXPECT_FLOAT_EQ(FbxPreviewGetCameraAspectRatio(holder), -1.0f);

    FbxPreviewDelete(holder);
    EXPECT_FALSE(holder);
}

// A file that cannot be opened still gives a preview, one that stays empty.
TEST(FbxPreviewHolder, MissingFileGivesANotLoadedPreview)
{
    FbxPreviewHolder holder;
    FbxPreviewCreate(holder, TestDataPath("scenes/no_such_scene.fbx").c_str());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetState(), NotLoaded);
    EXPECT_FALSE(holder->LoadFile());
    EXPECT_EQ(holder->GetCameraNodeCount(), 0);
    // The perspective producer still answers.
    EXPECT_GT(FbxPreviewGetCameraAspectRatio(holder), 0.0f);
}
