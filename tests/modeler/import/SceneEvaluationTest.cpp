// Node transforms from steps and channels: a channel replaces only the step
// it drives, parts without keys keep the step's static value, and only the
// current stack's channels count.

#include "ImportTestSupport.h"

#include "import/SceneTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace import_test;

namespace
{
ZelMatrix4 Translation(float x, float y, float z)
{
    ZelMatrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Root, and "Arm" below it with the steps translation (1, 0, 0), a quarter
// turn about Z and a scale of 2; stack 1 moves the translation step from
// (0, 0, 0) to (0, 0, 4) over two seconds.
SImportedScene ArmScene()
{
    SImportedScene scene;
    scene.Nodes.resize(2);
    scene.Nodes[0].Children = {1};
    scene.Nodes[0].Steps.push_back(SSceneTransformStep{"Root", Translation(0.0f, 0.0f, 10.0f)});
    SSceneNode& arm = scene.Nodes[1];
    arm.Name = "Arm";
    arm.Parent = 0;
    ZelMatrix4 turn;
    turn.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), 90.0f);
    ZelMatrix4 scale;
    scale[0] = scale[5] = scale[10] = 2.0f;
    arm.Steps = {{"Arm_T", Translation(1.0f, 0.0f, 0.0f)}, {"Arm_R", turn}, {"Arm", scale}};
    SSceneChannel channel;
    channel.Step = 0;
    channel.Positions = {{0.0, ZelVector3(0.0f, 0.0f, 0.0f)}, {2.0, ZelVector3(0.0f, 0.0f, 4.0f)}};
    arm.StackChannels.resize(2);
    arm.StackChannels[1].push_back(channel);
    return scene;
}
} // namespace

TEST(SceneEvaluation, ChannelsReplaceTheStepTheyDrive)
{
    SImportedScene scene = ArmScene();
    const ZelVector3 tip(1.0f, 0.0f, 0.0f);
    const int64_t llOneSecond = SceneTime::kTicksPerSecond;
    // No stack, or a stack that does not animate the arm: static steps.
    for (int nStack : {-1, 0})
    {
        scene.CurrentStack = nStack;
        ExpectNear(EvaluateNodeGlobalMatrix(scene, 1, llOneSecond).TransformPoint(tip), ZelVector3(1.0f, 2.0f, 10.0f));
    }
    scene.CurrentStack = 1;
    ExpectNear(EvaluateNodeGlobalMatrix(scene, 1, llOneSecond).TransformPoint(tip), ZelVector3(0.0f, 2.0f, 12.0f));
    // Held beyond the last key.
    ExpectNear(Origin(EvaluateNodeGlobalMatrix(scene, 1, 5 * llOneSecond)), ZelVector3(0.0f, 0.0f, 14.0f));

    // Rotation keys turn the step; its static translation stays.
    SSceneChannel turn;
    turn.Step = 0;
    ZelMatrix4 half;
    half.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), 120.0f);
    ZelQuaternion end;
    half.ToQuaternion(end);
    turn.Rotations = {{0.0, ZelQuaternion()}, {2.0, end}};
    scene.Nodes[1].StackChannels[1] = {turn};
    // At one second a turn of 60 degrees, after the arm's own quarter turn
    // and scale: (0, 2, 0) turned 60 degrees, then moved by (1, 0, 0).
    ExpectNear(EvaluateNodeLocalMatrix(scene, 1, llOneSecond).TransformPoint(tip),
               ZelVector3(1.0f - 2.0f * std::sqrt(0.75f), 1.0f, 0.0f), 1.0e-5f);
    ExpectNear(Origin(EvaluateNodeLocalMatrix(scene, 1, llOneSecond)), ZelVector3(1.0f, 0.0f, 0.0f));
}

TEST(SceneEvaluation, BrokenRecordsGiveIdentity)
{
    SImportedScene scene = ArmScene();
    ExpectNear(Origin(EvaluateNodeGlobalMatrix(scene, 7, 0)), ZelVector3());
    // A parent loop ends instead of running on.
    scene.Nodes[0].Parent = 1;
    EvaluateNodeGlobalMatrix(scene, 1, 0);
}
