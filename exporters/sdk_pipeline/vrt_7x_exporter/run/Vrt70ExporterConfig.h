#pragma once

#include "shaders/ShaderPlatform.h"

#include <cstdint>
#include <string>

// The exporter's configuration: filled once from the command line on the
// main thread (ParseExporterCommandLine, CheckRequestedShaderCompilers) and
// read-only during the export run. No switch sets a field back to its default.
struct SVrt70ExporterConfig
{
    bool        m_bForestPreset = false;                          // "-verdaxforest"
    bool        m_abPlatforms[SHADER_PLATFORM_COUNT] = {};        // "-opengl" ... "-psvita", by ShaderPlatform
    bool        m_bLeaveSource = false;                           // "-leavesource"
    bool        m_bEraseOld = false;                              // "-erase_old"
    bool        m_bCopyTextures = false;                          // "-copy_textures"
    bool        m_bDeferred = false;                              // "-deferred"
    bool        m_bWind = false;                                  // "-wind"
    bool        m_bRollingWind = false;                           // "-rolling_wind"
    bool        m_bAlphaNoise = false;                            // "-alpha_noise"
    bool        m_bDeferredA2C = false;                           // "-deferred_a2c"
    bool        m_bFlipTexCoords = false;                         // "-flip_texcoords"
    bool        m_b3dShaders = false;                             // "-3d_shaders"
    bool        m_bBillboardShaders = false;                      // "-billboard_shaders"
    bool        m_bDepth = false;                                 // "-depth"
    bool        m_bBones = false;                                 // "-bones"
    bool        m_bShowCommand = false;                           // "-show_command"
    std::string m_strShaderPath;                                  // "-shader_path"
    std::string m_strTemplatePath;                                // "-template_path"; empty means "ShaderTemplates"
    std::string m_strIncludePath;                                 // "-include_path"
    bool        m_bDebug = false;                                 // "-debug"
    bool        m_bOptimize = false;                              // "-optimize"
    bool        m_bHalfFloatPositions = true;                     // on by default; "-halffloatpos" leaves it on
    bool        m_bForceFullFloats = false;                       // "-forcefullfloats"
    int32_t     m_nMergeMaterials = 0;                            // "-merge_materials", modes 0 to 6
    bool        m_bLightmap = false;                              // "-lightmap"
    int32_t     m_eShadowMaps = 0;                                // "-shadowmaps", 0 (none) to 4
    int32_t     m_nFogCurve = 1;                                  // "-fog_curve"
    int32_t     m_nFogColor = 1;                                  // "-fog_color"
    int32_t     m_nFogGeometry = 1;                               // "-fog_geometry"
    bool        m_bParallel = false;                              // "-parallel"
};

// Number of shadow maps of the forest preset.
const int32_t SHADOW_MAPS_4 = 4;
