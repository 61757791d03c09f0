#pragma once

struct SImportedScene;
struct SSceneCamera;

// The seven producer cameras of a scene, in this order.
enum ProducerCamera : int
{
    kProducerPerspective = 0,
    kProducerBottom,
    kProducerTop,
    kProducerFront,
    kProducerBack,
    kProducerRight,
    kProducerLeft,
    kProducerCount
};

// "Producer Perspective", "Producer Bottom", ... "Producer Left".
const char* ProducerCameraName(int nProducer);

// Makes the seven producer cameras when the scene has none: views of the
// system's Z-up space without a node, aimed at the origin. The perspective
// camera stands at (0, -500, 200) with up +Z, a horizontal field of view of
// 40 degrees, aspect 4:3, near 10 and far 4000; the six orthographic ones
// stand 1000 out on their axis (top +Z, bottom -Z, front -Y, back +Y, right
// +X, left -X), up +Y for top and bottom and +Z for the others, near 1 and
// far 2000.
void CreateProducerCameras(SImportedScene& scene);

// Whether the camera is one of the scene's producer cameras.
bool IsStandardViewCamera(const SImportedScene& scene, const SSceneCamera* pCamera);
