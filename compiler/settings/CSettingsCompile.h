#pragma once

#include "settings/CSettingsObject.h"

#include <string>

// The document's Compile settings: the parameters of the run-time export and
// of shader generation. All of them are saved and read, and all are shown
// greyed: the export uses a fixed set of switches (BuildExporterSwitches).
//
// UsesUnifiedShaders and UsesUnifiedShadersForBillboards are also called from
// the compile's worker threads; they only read properties, so the object must
// be up to date (no edit pending) before such a loop starts.
class CSettingsCompile : public CSettingsObject
{
public:
    enum EProperty
    {
        REPORTING,              // 0 Concise, 1 Detailed, 2 Very detailed
        COORDINATE_SYSTEM,      // 0 RH Z-up, 1 RH Y-up, 2 LH Z-up, 3 LH Y-up
        RENDER_MODE,            // 0 Forward, 1 Deferred
        TEMPLATE_PATH,          // Folder
        INCLUDE_PATH,           // Folder
        SHARED_SHADER_PATH,     // Folder
        INCLUDE_BONES,
        SHOW_COMMANDS,
        PLATFORM_DIRECTX9,
        PLATFORM_DIRECTX11,
        PLATFORM_OPENGL,
        PLATFORM_XBOX360,
        PLATFORM_XBOXONE,
        PLATFORM_PS3,
        PLATFORM_PS4,
        ENABLE_WIND,
        ENABLE_ROLLING_WIND,
        ENABLE_SHADOWS,
        SHADOW_MAPS,            // 1 to 4
        ALPHA_EFFECT,           // 0 none, 1 alpha noise, 2 alpha to coverage
        FLIP_TEXCOORDS,
        FOG_FALLOFF,            // 0 none, 1 linear, 2 exp, 3 exp2, 4 custom
        FOG_COLOR,              // 0 constant, 1 dynamic
        FOG_APPLY_TO,           // 2 none, 0 billboards only, 1 billboards and 3D geometry
        SHADER_TYPE_3D,
        SHADER_TYPE_BILLBOARD,
        SHADER_TYPE_DEPTH_PREPASS,
        MATERIAL_MERGING,       // 0 to 5
        FLOAT_PRECISION,        // 0 default, 1 force full floats
        OPTIMIZATION,
        PARALLEL_BUILD,
        DEBUGGING_INFO,
        LEAVE_SOURCE,
        ERASE_OLD_SHADERS,
        PROPERTY_COUNT
    };

    CSettingsCompile();
    ~CSettingsCompile() override;

    // "Compile".
    const char* GetTypeName() const override;

    // Every property back to its default.
    void ResetToDefaults();

    // The run-time exporter's switches, each followed by one blank:
    // "-coordsys <coordinate system> -report <reporting> -wind -parallel
    // -forcefullfloats -merge_materials 6 -lightmap ". No other property is
    // consulted.
    std::string BuildExporterSwitches() const;
    // True whatever the settings; reads "Shader Compilation:Material merging"
    // (bringing the object up to date) and ignores it.
    bool UsesUnifiedShaders() const;
    // True whatever the settings; reads "General:Render mode" and
    // "Shader Compilation:Material merging" and ignores them.
    bool UsesUnifiedShadersForBillboards() const;
};
