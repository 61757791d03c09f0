#pragma once

struct SVrt70ExporterConfig;

// True when at least one of the eight platform flags is set.
bool RequestsAnyPlatform(const SVrt70ExporterConfig& config);
// True when more than one platform flag is set.
bool RequestsSeveralPlatforms(const SVrt70ExporterConfig& config);
// Looks for the compiler of every requested platform in table order. A
// platform without one gets an error line and is withdrawn (its flag is
// cleared). True when at least one requested platform is left.
bool CheckRequestedShaderCompilers(SVrt70ExporterConfig& config);
// Decides whether the run goes ahead: without a platform or without a 3D,
// billboard or depth request it does, without shaders; otherwise it does when
// a requested platform has its compiler. Prints "Writing VRT files...\n" or
// "Writing VRT files and generating shaders...\n" when the run goes ahead.
bool OpenShaderGate(SVrt70ExporterConfig& config);
