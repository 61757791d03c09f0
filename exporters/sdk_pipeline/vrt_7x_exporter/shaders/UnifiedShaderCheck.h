#pragma once

struct SVrt70ExporterConfig;

// Material merging mode 5 needs unified shaders on every requested platform.
// Prints an error line for each requested platform that lacks them; false
// when any did, and the run must not go on. True for every other mode.
bool CheckUnifiedShaderPlatforms(const SVrt70ExporterConfig& config);
