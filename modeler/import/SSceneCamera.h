#pragma once

#include "ZelVector3.h"
#include "import/SSceneCurve.h"

#include <string>
#include <vector>

// Camera settings as the projection reads them. The numbering of each
// setting is that of the scene file format; values outside it take the
// "any other" branch of the projection.
namespace SceneCameraSetting
{
enum ProjectionType : int
{
    kPerspective = 0,
    kOrthographic = 1,
};
enum ApertureMode : int
{
    kHorizAndVert = 0,
    kHorizontal = 1,
    kVertical = 2,
    kFocalLength = 3,
};
enum AspectRatioMode : int
{
    kWindowSize = 0,
    kFixedRatio = 1,
    kFixedResolution = 2,
    kFixedWidth = 3,
    kFixedHeight = 4,
};
enum GateFit : int
{
    kFitNone = 0,
    kFitVertical = 1,
    kFitHorizontal = 2,
    kFitFill = 3,
    kFitOverscan = 4,
    kFitStretch = 5,
};
} // namespace SceneCameraSetting

// The animated settings of a camera in one animation stack; an empty curve
// means the setting is not animated there.
struct SSceneCameraCurves
{
    SSceneCurve FieldOfView;
    SSceneCurve FieldOfViewX;
    SSceneCurve FieldOfViewY;
    SSceneCurve FocalLength;
    SSceneCurve Roll;
};

// A camera of an imported scene. Angles are in degrees, film sizes in
// inches. The projection writes Position, the field-of-view settings and
// (by gate fit) the film size back into the record.
struct SSceneCamera
{
    std::string Name;
    int Node = -1;   // the node carrying it; -1 for the producer cameras
    int Target = -1; // a node the camera aims at, or -1
    int ProjectionType = SceneCameraSetting::kPerspective;
    ZelVector3 Position;
    ZelVector3 UpVector{0.0f, 1.0f, 0.0f};
    ZelVector3 InterestPosition;
    // The view direction and the up direction in the node's own frame.
    ZelVector3 LookAxis{1.0f, 0.0f, 0.0f};
    ZelVector3 UpAxis{0.0f, 1.0f, 0.0f};
    float Roll = 0.0f;
    int ApertureMode = SceneCameraSetting::kVertical;
    double FieldOfView = 25.114999;
    double FieldOfViewX = 40.0;
    double FieldOfViewY = 40.0;
    double FocalLength = 34.89327;
    double FilmWidth = 0.816;
    double FilmHeight = 0.612;
    double FilmSqueezeRatio = 1.0;
    double FilmAspectRatio = 0.816 / 0.612;
    double FilmOffsetX = 0.0;
    double FilmOffsetY = 0.0;
    int AspectRatioMode = SceneCameraSetting::kWindowSize;
    double AspectWidth = 320.0;
    double AspectHeight = 200.0;
    double PixelAspectRatio = 1.0;
    int GateFit = SceneCameraSetting::kFitNone;
    double NearPlane = 10.0;
    double FarPlane = 4000.0;
    // Per animation stack; shorter than the stack list when not animated.
    std::vector<SSceneCameraCurves> StackCurves;
};
