#pragma once

class Zel3dCamera;

// Makes the camera's icon colour (Zel3dCamera::GetIconColor) the current GL
// colour, the first step of drawing its icon.
void ZelApplyCameraIconColor(const Zel3dCamera& camera);
