/*
 * Relates focal length and angle of view through half the film aperture: tan(angle / 2) = aperture
 * / (2 * focal length). The two conversions are inverses as long as the aperture mode and film
 * size stay the same between them.
 */
#include "import/SceneCameraOptics.h"

#include "import/SSceneCamera.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kMillimetresPerInch = 25.4;

double ApertureMillimetres(const SSceneCamera& camera)
{
    const double dInches =
        camera.ApertureMode == SceneCameraSetting::kVertical ? camera.FilmHeight : camera.FilmWidth;
    return dInches * kMillimetresPerInch;
}
} // namespace

double ComputeFocalLength(const SSceneCamera& camera, double dAngleOfView)
{
    // Dividing by 360 halves the angle and converts it to radians in one step. In vertical mode
    // 25.115 degrees on 0.612 inch (15.5448 mm) gives about 34.893 mm.
    const double dTan = std::tan(dAngleOfView * kPi / 360.0);
    if (dTan == 0.0)
        return 0.0;
    return ApertureMillimetres(camera) / (2.0 * dTan);
}

double ComputeFieldOfView(const SSceneCamera& camera, double dFocalLength)
{
    // 180 degrees is the limit of the formula as the focal length nears zero.
    if (dFocalLength == 0.0)
        return 180.0;
    return 2.0 * std::atan(ApertureMillimetres(camera) / (2.0 * dFocalLength)) * 180.0 / kPi;
}

SSceneCamera DefaultImportedCamera()
{
    SSceneCamera camera;
    camera.ProjectionType = SceneCameraSetting::kPerspective;
    // The record itself defaults to vertical mode; here angles are measured across the film width.
    camera.ApertureMode = SceneCameraSetting::kHorizontal;
    camera.FilmWidth = 0.816;
    camera.FilmHeight = 0.612;
    camera.FilmSqueezeRatio = 1.0;
    camera.FilmAspectRatio = 0.816 / 0.612;
    camera.FilmOffsetX = 0.0;
    camera.FilmOffsetY = 0.0;
    camera.AspectRatioMode = SceneCameraSetting::kWindowSize;
    camera.AspectWidth = 4.0;
    camera.AspectHeight = 3.0;
    camera.PixelAspectRatio = 1.0;
    camera.GateFit = SceneCameraSetting::kFitHorizontal;
    camera.Roll = 0.0f;
    camera.InterestPosition = ZelVector3();
    camera.UpVector = ZelVector3(0.0f, 1.0f, 0.0f);
    camera.Target = -1;
    return camera;
}
