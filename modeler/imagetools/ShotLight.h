#pragma once

class CTreeModel;

// Loads the model's light into its shader manager as a shot draws with it:
// the direction (the light's -Z axis, unit length) and the ambient, diffuse
// (also scaled by "Color:Scalar") and specular colours. A model without a
// light keeps what the manager holds.
void ApplyShotLight(CTreeModel& model);
