/*
 * Defines the key texts and the starting values behind the struct's fields. The platform keys are
 * reached by index and the four text fields by their own constants. Defaults does not depend on
 * the keys and builds a new value on each call, so a caller can change its copy freely.
 */
#include "dialogs/SExtraCompileFields.h"

// Entry i belongs to the enumerator with value i, so the two lists have to change together:
// m_abPlatforms[2], for DX11, goes with the third name. A name left out would still compile and
// leave a null pointer at the end, since PLATFORM_COUNT sets the size.
const std::array<const char*, SExtraCompileFields::PLATFORM_COUNT> SExtraCompileFields::kPlatformNames = {
    "m_pwPlatformOpenGL", "m_pwPlatformDX9",    "m_pwPlatformDX11",   "m_pwPlatform360",
    "m_pwPlatformPS3",    "m_pwPlatformOther1", "m_pwPlatformOther2",
};
// Renaming a key would make presets stored under the old one read as empty for this field.
const char* const SExtraCompileFields::kDirectoryName = "m_pwDirectory";
const char* const SExtraCompileFields::kPathDirectoryName = "m_pwPathDirectory";
const char* const SExtraCompileFields::kExtraCodeName = "m_pwExtraCompileExtra";
const char* const SExtraCompileFields::kOptionsName = "m_pwOptions";

namespace
{
// The tool's own settings every extra shader starts with.
const char* const kDefaultExtraCode =
    "#include <Include_Symbols.fx>\n"
    "\n"
    "///////////////////////////////////////////////////////////////////////\n"
    "// Coordinate system\n"
    "\n"
    "// up axis\n"
    "#define KZ_COORDSYS_Y_UP false\n"
    "#define KZ_COORDSYS_Z_UP true\n"
    "\n"
    "// right- or left-handed\n"
    "#define KZ_COORDSYS_RIGHT_HANDED true\n"
    "#define KZ_COORDSYS_LEFT_HANDED false\n"
    "\n"
    "\n"
    "///////////////////////////////////////////////////////////////////////\n"
    "// Deferred lighting preferences\n"
    "\n"
    "#define KZ_EFFECT_AMBIENT_IMAGE_LIGHTING true\n"
    "\n"
    "\n"
    "///////////////////////////////////////////////////////////////////////\n"
    "// Antialiasing preferences\n"
    "\n"
    "#if ((KZ_OPENGL) || ((KZ_DIRECTX11) && (!KZ_XBOX_ONE)))\n"
    "\t#define KZ_NUM_MSAA_SAMPLES 4\n"
    "\t#define KZ_DEFERRED_A2C_ENABLED 1\n"
    "#else \n"
    "\t#define KZ_NUM_MSAA_SAMPLES 1\n"
    "\t#define KZ_DEFERRED_A2C_ENABLED 0\n"
    "#endif\n"
    "\n"
    "\n"
    "///////////////////////////////////////////////////////////////////////\n"
    "// Fog preferences\n"
    "\n"
    "#define KZ_FOG_CURVE\tKZ_FOG_CURVE_LINEAR\n"
    "#define KZ_FOG_COLOR\tKZ_FOG_COLOR_DYNAMIC\n"
    "\n"
    "\n"
    "///////////////////////////////////////////////////////////////////////\n"
    "// Shadow preferences\n"
    "\n"
    "#if (!KZ_DEPTH_ONLY)\n"
    "\t#define KZ_SHADOWS_ENABLED 1\n"
    "\t#define KZ_SHADOWS_SMOOTH true\n"
    "\t#define KZ_SHADOWS_NUM_MAPS 3\n"
    "#else\n"
    "\t#define KZ_SHADOWS_ENABLED 0\n"
    "#endif\n"
    "\n"
    "#define KZ_VISUALIZE_ROLLING_WIND 0\n";
} // namespace

SExtraCompileFields SExtraCompileFields::Defaults()
{
    // The member's empty braces start every platform as false, so only those that are on need a
    // line.
    SExtraCompileFields fields;
    fields.m_abPlatforms[PLATFORM_OPENGL] = true;
    fields.m_abPlatforms[PLATFORM_DX9] = true;
    fields.m_strExtraCode = QString::fromLatin1(kDefaultExtraCode);
    return fields;
}
