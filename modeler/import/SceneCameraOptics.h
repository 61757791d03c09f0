#pragma once

struct SSceneCamera;

// The lens relations of a camera: focal length (millimetres) and angle of
// view (degrees) through the film aperture that its aperture mode measures
// (the film height in vertical mode, the film width otherwise).
double ComputeFocalLength(const SSceneCamera& camera, double dAngleOfView);
double ComputeFieldOfView(const SSceneCamera& camera, double dFocalLength);

// The settings an imported camera starts from where the file format gives
// nothing: perspective, horizontal aperture mode, a 0.816 x 0.612 inch film
// with squeeze 1, window-size aspect 4:3, pixel ratio 1, horizontal gate
// fit, no film offset, roll 0, interest at the origin, up vector +Y, no
// target and no animation curves.
SSceneCamera DefaultImportedCamera();
