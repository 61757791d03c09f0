/*
 * Builds the fixed views from two tables indexed by the producer number and stores them in the
 * scene, where they are later recognised by address. The names, the views and the enum share one
 * order, so a change to one must be made in all three.
 */
#include "import/ProducerCameras.h"

#include "import/SImportedScene.h"
#include "import/SceneCameraOptics.h"

namespace
{
constexpr const char* kNames[kProducerCount] = {"Producer Perspective", "Producer Bottom", "Producer Top",
                                                "Producer Front",       "Producer Back",   "Producer Right",
                                                "Producer Left"};

struct ProducerView
{
    ZelVector3 m_position;
    ZelVector3 m_up;
};

const ProducerView kViews[kProducerCount] = {
    {ZelVector3(0.0f, -500.0f, 200.0f), ZelVector3(0.0f, 0.0f, 1.0f)},
    {ZelVector3(0.0f, 0.0f, -1000.0f), ZelVector3(0.0f, 1.0f, 0.0f)},
    {ZelVector3(0.0f, 0.0f, 1000.0f), ZelVector3(0.0f, 1.0f, 0.0f)},
    {ZelVector3(0.0f, -1000.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f)},
    {ZelVector3(0.0f, 1000.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f)},
    {ZelVector3(1000.0f, 0.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f)},
    {ZelVector3(-1000.0f, 0.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f)},
};
} // namespace

const char* ProducerCameraName(int nProducer)
{
    return nProducer >= 0 && nProducer < kProducerCount ? kNames[nProducer] : "";
}

void CreateProducerCameras(SImportedScene& scene)
{
    // Repeated calls are harmless: an existing list is kept, along with the pointers into it.
    if (!scene.ProducerCameras.empty())
        return;
    for (int i = 0; i < kProducerCount; ++i)
    {
        SSceneCamera camera = DefaultImportedCamera();
        camera.Name = kNames[i];
        camera.Node = -1;
        camera.Position = kViews[i].m_position;
        camera.UpVector = kViews[i].m_up;
        camera.InterestPosition = ZelVector3();
        if (i == kProducerPerspective)
        {
            camera.FieldOfView = 40.0;
            camera.FieldOfViewX = 40.0;
            // The default camera measures the film width, so 0.816 inch (20.7264 mm) at 40 degrees
            // gives 20.7264 / (2 * tan 20), about 28.47 mm.
            camera.FocalLength = ComputeFocalLength(camera, 40.0);
            camera.NearPlane = 10.0;
            camera.FarPlane = 4000.0;
        }
        else
        {
            camera.ProjectionType = SceneCameraSetting::kOrthographic;
            camera.NearPlane = 1.0;
            camera.FarPlane = 2000.0;
        }
        scene.ProducerCameras.push_back(camera);
    }
}

bool IsStandardViewCamera(const SImportedScene& scene, const SSceneCamera* pCamera)
{
    for (const SSceneCamera& producer : scene.ProducerCameras)
    {
        // Compares addresses, not names or values: a copy of a producer camera does not count as
        // one.
        if (&producer == pCamera)
            return true;
    }
    return false;
}
