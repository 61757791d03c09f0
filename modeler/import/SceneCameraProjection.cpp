/*
 * Turns the scene's chosen camera into projection values and, on request, loads them through the
 * installed renderer. Each query first finds the active camera by name, which also brings a scene
 * camera's record up to the view's time, then works out its look-at and clipping planes, and for a
 * perspective camera fits the film to the aspect before deriving the vertical angle. The scene's
 * camera records are shared working state: animation and gate fit write into them, so even a query
 * for the aspect ratio can change the scene.
 */
#include "import/SceneCameraProjection.h"

#include "import/ProducerCameras.h"
#include "import/SImportedScene.h"
#include "import/SceneCameraOptics.h"
#include "import/SceneEvaluation.h"
#include "import/SceneTime.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr float kOrthoHalfHeight = 178.0f;

// The curve of the setting in the view's stack, or null.
template <class TRecord>
const TRecord* StackEntry(const std::vector<TRecord>& entries, int nLayer)
{
    // Per-stack lists may be shorter than the stack list, so an index past the end means "not
    // animated" and is no error.
    if (nLayer < 0 || static_cast<size_t>(nLayer) >= entries.size())
        return nullptr;
    return &entries[static_cast<size_t>(nLayer)];
}

// A missing stack entry and a curve without keys both give null, so callers have one test for
// keeping the stored value. The member pointer picks the setting.
const SSceneCurve* Curve(const SSceneCamera& camera, int nLayer, SSceneCurve SSceneCameraCurves::*pMember)
{
    const SSceneCameraCurves* pCurves = StackEntry(camera.StackCurves, nLayer);
    if (pCurves == nullptr || (pCurves->*pMember).IsEmpty())
        return nullptr;
    return &(pCurves->*pMember);
}

// Both the node index and the camera index it holds are range-checked; a node that carries no
// camera gives null.
SSceneCamera* CameraOfNode(SImportedScene& scene, int nNode)
{
    if (nNode < 0 || static_cast<size_t>(nNode) >= scene.Nodes.size())
        return nullptr;
    const int nCamera = scene.Nodes[static_cast<size_t>(nNode)].Camera;
    if (nCamera < 0 || static_cast<size_t>(nCamera) >= scene.Cameras.size())
        return nullptr;
    return &scene.Cameras[static_cast<size_t>(nCamera)];
}

// Refreshes the record before returning it, so the caller reads the position and lens for the
// view's time.
SSceneCamera* UpdatedCameraOfNode(const SSceneCameraView& view, int nNode)
{
    SSceneCamera* pCamera = CameraOfNode(*view.m_pScene, nNode);
    if (pCamera != nullptr)
        UpdateCameraFromAnimation(view, nNode);
    return pCamera;
}

// Sums the matrix's first three axis vectors weighted by v. The translation at elements 12 to 14
// is left out, as directions must not be moved.
ZelVector3 Rotate(const ZelMatrix4& m, const ZelVector3& v)
{
    return v.x * ZelVector3::Load(m.m_af) + v.y * ZelVector3::Load(m.m_af + 4) + v.z * ZelVector3::Load(m.m_af + 8);
}

// Steps 1 to 6 of the projection: the active camera, its look-at and its
// clipping planes.
struct ResolvedCamera
{
    SSceneCamera* m_pCamera = nullptr;
    CameraProjectionRenderer::LookAt m_lookAt;
    double m_dNear = 0.0;
    double m_dFar = 0.0;
};

// Works out the look-at in world space. The target node comes first, then the interest point for
// producer cameras, then the node's own look axis; a camera without a node aims at its interest
// point. On false, resolved is left as it was.
bool ResolveCamera(const SSceneCameraView& view, ResolvedCamera& resolved)
{
    SSceneCamera* pCamera = FindActiveCamera(view);
    if (pCamera == nullptr)
        return false;
    SImportedScene& scene = *view.m_pScene;
    const bool bHasNode = pCamera->Node >= 0 && static_cast<size_t>(pCamera->Node) < scene.Nodes.size();

    // Read after FindActiveCamera, which has already moved an animated camera's Position to its
    // node.
    ZelVector3 viewpoint = pCamera->Position;
    ZelVector3 up = pCamera->UpVector;
    ZelVector3 center;
    ZelMatrix4 global;
    if (bHasNode)
        global = EvaluateNodeGlobalMatrix(scene, pCamera->Node, view.m_llTime);
    if (!bHasNode)
        center = pCamera->InterestPosition;
    else if (pCamera->Target >= 0 && static_cast<size_t>(pCamera->Target) < scene.Nodes.size())
    {
        const ZelMatrix4 target = EvaluateNodeGlobalMatrix(scene, pCamera->Target, view.m_llTime);
        center = ZelVector3(target[12], target[13], target[14]);
    }
    else if (IsStandardViewCamera(scene, pCamera))
        center = pCamera->InterestPosition;
    else
    {
        // Each axis is normalised so that a scaled node does not stretch the look and up
        // directions.
        ZelMatrix4 rotation;
        for (int c = 0; c < 3; ++c)
            Normalised(ZelVector3::Load(global.m_af + 4 * c)).Store(rotation.m_af + 4 * c);
        // The interest point sets only how far ahead the centre lies; the direction comes from
        // LookAxis.
        float fDistance = Distance(pCamera->InterestPosition, ZelVector3(global[12], global[13], global[14]));
        // A camera standing on its interest point still looks along its axis.
        if (fDistance == 0.0f)
            fDistance = 1.0f;
        center = Rotate(rotation, pCamera->LookAxis) * fDistance + viewpoint;
        up = Rotate(rotation, pCamera->UpAxis);
    }

    const ZelVector3 forward = Normalised(center - viewpoint);
    // Up is rebuilt from two cross products so that it is perpendicular to the view direction.
    // Looking along +Y with up +Z gives right +X and up +Z again.
    const ZelVector3 right = Normalised(Cross(forward, up));
    up = Normalised(Cross(right, forward));
    const double dRoll = static_cast<double>(pCamera->Roll) * kDegToRad;
    // Roll turns up towards right: at 90 degrees up becomes right.
    up = up * static_cast<float>(std::cos(dRoll)) + right * static_cast<float>(std::sin(dRoll));

    // Without a node the planes are not scaled.
    const double dScaleZ = bHasNode ? static_cast<double>(Length(ZelVector3::Load(global.m_af + 8))) : 1.0;
    resolved.m_pCamera = pCamera;
    resolved.m_lookAt.m_viewpoint = viewpoint;
    resolved.m_lookAt.m_center = center;
    resolved.m_lookAt.m_up = up;
    // A node whose Z axis has length 2 moves planes 10 and 4000 to 20 and 8000.
    resolved.m_dNear = pCamera->NearPlane * dScaleZ;
    resolved.m_dFar = pCamera->FarPlane * dScaleZ;
    return true;
}

// Gives width over height as the aspect mode reads the two aspect fields. In fixed-ratio mode
// AspectWidth alone is the ratio; window size 4 by 3 gives 1.3333, and fixed resolution 320 by 200
// with pixel ratio 1 gives 1.6.
double ModeAspect(const SSceneCamera& camera)
{
    const double aw = camera.AspectWidth;
    const double ah = camera.AspectHeight;
    const double p = camera.PixelAspectRatio;
    switch (camera.AspectRatioMode)
    {
    case SceneCameraSetting::kWindowSize:
        return aw / ah;
    case SceneCameraSetting::kFixedRatio:
        return aw;
    case SceneCameraSetting::kFixedResolution:
        return aw / ah * p;
    case SceneCameraSetting::kFixedWidth:
        return p / ah;
    case SceneCameraSetting::kFixedHeight:
        return p * aw;
    default:
        return 1.333333;
    }
}

// Steps 8 to 10: the aspect after gate fit, with the film width W, height H
// and ratio R it leaves. Vertical, horizontal and fill fit write the
// fitted aperture into the camera; the width is written before the squeeze
// so that reading it again gives the same fit.
double FitAspect(SSceneCamera& camera, double& W, double& H, double& R)
{
    H = camera.FilmHeight;
    W = camera.FilmWidth * camera.FilmSqueezeRatio;
    R = H / W;
    // s is height over width, the inverse of the aspect, so it can be compared directly with R.
    double s = 1.0 / ModeAspect(camera);
    const auto fitVertical = [&]() {
        // Keeps the height and derives the width: height 0.612 at aspect 1.6 (s = 0.625) gives
        // 0.9792.
        W = H / s;
        camera.FilmWidth = camera.FilmSqueezeRatio != 0.0 ? W / camera.FilmSqueezeRatio : W;
        R = H / W;
    };
    const auto fitHorizontal = [&]() {
        // Keeps the width and derives the height: width 0.816 at s = 0.625 gives 0.51.
        H = W * s;
        camera.FilmHeight = H;
        R = H / W;
    };
    switch (camera.GateFit)
    {
    case SceneCameraSetting::kFitVertical:
        fitVertical();
        break;
    case SceneCameraSetting::kFitHorizontal:
        fitHorizontal();
        break;
    case SceneCameraSetting::kFitFill:
        // R above s means the film is taller than the picture, so its height is reduced; below s
        // its width is reduced. With R = 0.75 and s = 0.625 the height is fitted. Equal ratios
        // need no change.
        if (R > s)
            fitHorizontal();
        else if (R < s)
            fitVertical();
        break;
    case SceneCameraSetting::kFitOverscan:
        // Only the local sizes change here; the camera keeps its film.
        if (W > H)
            H = W * s;
        else
            W = H / s;
        R = H / W;
        break;
    case SceneCameraSetting::kFitStretch:
        // Stretch is the one fit that changes the returned aspect: it becomes the film's own,
        // 0.816 / 0.612 = 1.3333.
        s = R;
        break;
    default:
        break;
    }
    return 1.0 / s;
}

// Returns the vertical angle in degrees, which the perspective needs, whatever the camera stores.
// R must be the ratio left by the gate fit. An unknown aperture mode gives 0.
double VerticalFieldOfView(const SSceneCamera& camera, double R)
{
    double dHorizontal = 0.0;
    switch (camera.ApertureMode)
    {
    case SceneCameraSetting::kVertical:
        return camera.FieldOfView;
    case SceneCameraSetting::kHorizAndVert:
        return camera.FieldOfViewY;
    case SceneCameraSetting::kHorizontal:
        dHorizontal = camera.FieldOfView;
        break;
    case SceneCameraSetting::kFocalLength:
        // In this mode the lens formula measures the film width, so the result is a horizontal
        // angle and uses any width the gate fit has just written.
        dHorizontal = ComputeFieldOfView(camera, camera.FocalLength);
        break;
    default:
        return 0.0;
    }
    // The ratio applies to the tangents, not to the angles: 40 degrees with R = 0.75 gives 2 *
    // atan(0.75 * tan 20), about 30.54 degrees, not 30.
    return 2.0 * std::atan(R * std::tan(dHorizontal * kDegToRad * 0.5)) * kRadToDeg;
}
} // namespace

// Matches producer names first, then the switcher, then the view's camera nodes, so a scene camera
// that shares a producer's name is not reached. A name that matches nothing falls back to the
// perspective producer camera; null comes back only without a scene or with an unexpected number
// of producer cameras.
SSceneCamera* FindActiveCamera(const SSceneCameraView& view)
{
    if (view.m_pScene == nullptr)
        return nullptr;
    SImportedScene& scene = *view.m_pScene;
    CreateProducerCameras(scene);
    // The enum is used as an index below, so a list of another length cannot be used.
    if (scene.ProducerCameras.size() != kProducerCount)
        return nullptr;
    SSceneCamera* pDefault = &scene.ProducerCameras[kProducerPerspective];
    const std::string& strName = scene.DefaultCamera;
    for (int i = 0; i < kProducerCount; ++i)
    {
        if (strName == ProducerCameraName(i))
            return &scene.ProducerCameras[static_cast<size_t>(i)];
    }
    static const std::vector<int> s_noNodes;
    const std::vector<int>& nodes = view.m_pCameraNodes != nullptr ? *view.m_pCameraNodes : s_noNodes;
    if (strName == "Camera Switcher")
    {
        if (!scene.Switcher.Present)
            return pDefault;
        long long llIndex = 0;
        const SSceneCurve* pCurve = StackEntry(scene.Switcher.StackCameraIndex, view.m_nLayer);
        // Curve values count from 1 and are truncated: 2.7 picks index 1, the second camera node.
        // Without keys the index stays 0, the first. A value below 1 gives a negative index and so
        // the default camera.
        if (pCurve != nullptr && !pCurve->IsEmpty())
            llIndex = static_cast<long long>(std::trunc(pCurve->Evaluate(SceneTime::ToSeconds(view.m_llTime)))) - 1;
        if (llIndex < 0 || static_cast<size_t>(llIndex) >= nodes.size())
            return pDefault;
        SSceneCamera* pCamera = UpdatedCameraOfNode(view, nodes[static_cast<size_t>(llIndex)]);
        return pCamera != nullptr ? pCamera : pDefault;
    }
    // The first node with the name decides. If it has no valid camera the default is returned,
    // without trying later nodes of the same name.
    for (int nNode : nodes)
    {
        if (nNode >= 0 && static_cast<size_t>(nNode) < scene.Nodes.size() &&
            scene.Nodes[static_cast<size_t>(nNode)].Name == strName)
        {
            SSceneCamera* pCamera = UpdatedCameraOfNode(view, nNode);
            return pCamera != nullptr ? pCamera : pDefault;
        }
    }
    return pDefault;
}

// Writes the values at the view's time into the camera record. A setting without a curve keeps
// what the record holds, which may be the result of an earlier call for another time or stack.
void UpdateCameraFromAnimation(const SSceneCameraView& view, int nNode)
{
    SSceneCamera* pCamera = view.m_pScene != nullptr ? CameraOfNode(*view.m_pScene, nNode) : nullptr;
    if (pCamera == nullptr)
        return;
    SSceneCamera& camera = *pCamera;
    const double dSeconds = SceneTime::ToSeconds(view.m_llTime);
    const ZelMatrix4 global = EvaluateNodeGlobalMatrix(*view.m_pScene, nNode, view.m_llTime);
    camera.Position = ZelVector3(global[12], global[13], global[14]);
    if (const SSceneCurve* pRoll = Curve(camera, view.m_nLayer, &SSceneCameraCurves::Roll))
        camera.Roll = pRoll->Evaluate(dSeconds);

    switch (camera.ApertureMode)
    {
    case SceneCameraSetting::kHorizontal:
    case SceneCameraSetting::kVertical:
    {
        const SSceneCurve* pCurve = Curve(camera, view.m_nLayer, &SSceneCameraCurves::FieldOfView);
        const double dFieldOfView = pCurve != nullptr ? pCurve->Evaluate(dSeconds) : camera.FieldOfView;
        camera.FieldOfView = dFieldOfView;
        // The focal length is derived again so that it agrees with the angle just stored.
        camera.FocalLength = ComputeFocalLength(camera, dFieldOfView);
        break;
    }
    case SceneCameraSetting::kHorizAndVert:
    {
        // The old angles are saved before being overwritten, because the film is rescaled by new
        // tangent over old. That keeps the focal length the film implies: going from 40 to 60
        // degrees widens 0.816 to about 1.294.
        const double dOldX = camera.FieldOfViewX;
        const double dOldY = camera.FieldOfViewY;
        const SSceneCurve* pX = Curve(camera, view.m_nLayer, &SSceneCameraCurves::FieldOfViewX);
        const SSceneCurve* pY = Curve(camera, view.m_nLayer, &SSceneCameraCurves::FieldOfViewY);
        const double dNewX = pX != nullptr ? pX->Evaluate(dSeconds) : dOldX;
        const double dNewY = pY != nullptr ? pY->Evaluate(dSeconds) : dOldY;
        camera.FieldOfViewX = dNewX;
        camera.FieldOfViewY = dNewY;
        const double dTanOldX = std::tan(dOldX * kDegToRad / 2.0);
        const double dTanOldY = std::tan(dOldY * kDegToRad / 2.0);
        // A zero old angle gives no ratio to scale by: the film stays.
        if (dTanOldX != 0.0 && dTanOldY != 0.0)
        {
            const double dWidth = camera.FilmWidth * std::tan(dNewX * kDegToRad / 2.0) / dTanOldX;
            const double dHeight = camera.FilmHeight * std::tan(dNewY * kDegToRad / 2.0) / dTanOldY;
            camera.FilmWidth = dWidth;
            camera.FilmHeight = dHeight;
            camera.FilmAspectRatio = dWidth / dHeight;
        }
        break;
    }
    case SceneCameraSetting::kFocalLength:
    {
        double dFocal = camera.FocalLength;
        if (const SSceneCurve* pCurve = Curve(camera, view.m_nLayer, &SSceneCameraCurves::FocalLength))
        {
            const float fValue = pCurve->Evaluate(dSeconds);
            // A zero key is passed over and the stored focal length stays; otherwise the angle
            // would become 180 degrees.
            if (fValue != 0.0f)
                dFocal = fValue;
        }
        camera.FocalLength = dFocal;
        camera.FieldOfView = ComputeFieldOfView(camera, dFocal);
        break;
    }
    default:
        break;
    }
}

// Fills projection for either camera kind and tells them apart by m_bOrthographic. The output is
// reset only after a camera is resolved, so a false return leaves the caller's values alone.
bool ComputeCameraProjection(const SSceneCameraView& view, SSceneCameraProjection& projection)
{
    ResolvedCamera resolved;
    if (!ResolveCamera(view, resolved))
        return false;
    SSceneCamera& camera = *resolved.m_pCamera;
    projection = SSceneCameraProjection();
    projection.m_lookAt = resolved.m_lookAt;
    projection.m_dNear = resolved.m_dNear;
    projection.m_dFar = resolved.m_dFar;

    // A projection type other than perspective, unknown numbers included, is treated as
    // orthographic.
    if (camera.ProjectionType != SceneCameraSetting::kPerspective)
    {
        const double p = camera.PixelAspectRatio;
        const double w = view.m_nWindowWidth;
        const double h = view.m_nWindowHeight;
        double dHalfWidth = 0.0;
        double dHalfHeight = 0.0;
        // The window's shorter side keeps the half extent of 178 when the pixel ratio is 1. A
        // window of 800 x 600 gives 237.33 by 178, and 600 x 800 gives 178 by 237.33.
        if (w < h)
        {
            dHalfWidth = kOrthoHalfHeight * p;
            dHalfHeight = kOrthoHalfHeight * h / w;
        }
        else
        {
            // The pixel ratio is truncated before it scales the width.
            dHalfWidth = kOrthoHalfHeight * w * std::trunc(p) / h;
            dHalfHeight = kOrthoHalfHeight;
        }
        projection.m_bOrthographic = true;
        projection.m_dLeft = -dHalfWidth;
        projection.m_dRight = dHalfWidth;
        projection.m_dBottom = -dHalfHeight;
        projection.m_dTop = dHalfHeight;
        return true;
    }

    double W = 0.0, H = 0.0, R = 0.0;
    // The fit must come before the angle: it supplies R and may change the film width that the
    // focal-length mode reads.
    projection.m_dAspect = FitAspect(camera, W, H, R);
    projection.m_dFieldOfView = VerticalFieldOfView(camera, R);
    // The offset becomes a fraction of the fitted film, doubled because normalised device
    // coordinates span 2, and negated. An offset of 0.0816 on a width of 0.816 gives -0.2.
    projection.m_dFilmOffsetX = W != 0.0 ? 0.0 - (camera.FilmOffsetX / W) * 2.0 : 0.0;
    projection.m_dFilmOffsetY = H != 0.0 ? 0.0 - (camera.FilmOffsetY / H) * 2.0 : 0.0;
    return true;
}

// Loads the matrices and reports the perspective values. The four outputs keep their old contents
// when no camera resolves or the camera is orthographic, so callers should set them beforehand.
void ApplyCameraProjection(const SSceneCameraView& view, float& fFieldOfView, float& fAspect, float& fNear,
                           float& fFar)
{
    SSceneCameraProjection projection;
    if (!ComputeCameraProjection(view, projection))
        return;
    CameraProjectionRenderer* pRenderer = CameraProjectionRenderer::ForDrawing();
    if (projection.m_bOrthographic)
    {
        if (pRenderer != nullptr)
            pRenderer->LoadOrthographicProjection(projection.m_dLeft, projection.m_dRight, projection.m_dBottom,
                                                  projection.m_dTop, projection.m_dNear, projection.m_dFar,
                                                  projection.m_lookAt);
        return;
    }
    if (pRenderer != nullptr)
        pRenderer->LoadPerspectiveProjection(projection.m_dFieldOfView, projection.m_dAspect, projection.m_dNear,
                                             projection.m_dFar, projection.m_lookAt, projection.m_dFilmOffsetX,
                                             projection.m_dFilmOffsetY);
    // Written even when no renderer is installed, since the values do not depend on loading.
    fFieldOfView = static_cast<float>(projection.m_dFieldOfView);
    fAspect = static_cast<float>(projection.m_dAspect);
    fNear = static_cast<float>(projection.m_dNear);
    fFar = static_cast<float>(projection.m_dFar);
}

// Gives the perspective aspect after gate fit, or -1 without a camera or for an orthographic one.
// It needs no renderer, but the fit may still write the film size into the camera.
float ComputeCameraAspectRatio(const SSceneCameraView& view)
{
    ResolvedCamera resolved;
    if (!ResolveCamera(view, resolved) || resolved.m_pCamera->ProjectionType != SceneCameraSetting::kPerspective)
        return -1.0f;
    double W = 0.0, H = 0.0, R = 0.0;
    return static_cast<float>(FitAspect(*resolved.m_pCamera, W, H, R));
}
