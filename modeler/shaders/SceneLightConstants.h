#pragma once

class CShaderManager;
class ZelLight;

// Loads a scene light into the shader manager as the tree's programs read
// it: the direction (the light's -Z axis, unit length) and the ambient,
// diffuse (also scaled by "Color:Scalar") and specular colours. A colour
// the light does not carry keeps what the manager holds.
void LoadSceneLight(ZelLight& light, CShaderManager& manager);
