/*
 * Builds a settings object from two parallel tables, one of property names and types and one of
 * default numbers, both indexed by EProperty. The constructor creates the properties from the
 * first table, attaches option lists and a clamp, fills in the defaults and then switches editing
 * off for all of them. The other methods look the properties up again by number: one turns two of
 * them into a command-line fragment, and two bring properties up to date and then give a fixed
 * answer. Each lookup by number is checked for null before it is used.
 */
#include "settings/CSettingsCompile.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"

namespace
{
const char* const kTypeName = "Compile";
// The merge mode the export always asks for; it lies beyond the choices of
// "Shader Compilation:Material merging".
const int kExportMergeMode = 6;

// Position is identity here: row i is the property that EProperty value i looks up, so a new
// property has to go in at the same place in the enum, in this table and in kDefaults. The array
// size rejects surplus rows, but a missing one compiles and leaves a zeroed entry at the end.
const CSettingsObject::SPropertyDef kProperties[CSettingsCompile::PROPERTY_COUNT] = {
    {"General:Reporting", ZEL_TYPE_INTEGER},
    {"General:Coordinate system", ZEL_TYPE_INTEGER},
    {"General:Render mode", ZEL_TYPE_INTEGER},
    {"General:Template path", ZEL_TYPE_FOLDER},
    {"General:Include path", ZEL_TYPE_FOLDER},
    {"General:Shared shader path", ZEL_TYPE_FOLDER},
    {"General:Include bones", ZEL_TYPE_BOOLEAN},
    {"General:Show commands", ZEL_TYPE_BOOLEAN},
    {"Platforms:DirectX 9", ZEL_TYPE_BOOLEAN},
    {"Platforms:DirectX 11", ZEL_TYPE_BOOLEAN},
    {"Platforms:OpenGL", ZEL_TYPE_BOOLEAN},
    {"Platforms:Xbox 360", ZEL_TYPE_BOOLEAN},
    {"Platforms:Xbox One", ZEL_TYPE_BOOLEAN},
    {"Platforms:PlayStation 3", ZEL_TYPE_BOOLEAN},
    {"Platforms:PlayStation 4", ZEL_TYPE_BOOLEAN},
    {"Effects:Enable wind", ZEL_TYPE_BOOLEAN},
    {"Effects:Enable rolling wind", ZEL_TYPE_BOOLEAN},
    {"Effects:Enable shadows", ZEL_TYPE_BOOLEAN},
    {"Effects:Shadow maps", ZEL_TYPE_INTEGER},
    {"Effects:Alpha effect", ZEL_TYPE_INTEGER},
    {"Effects:Flip texcoords", ZEL_TYPE_BOOLEAN},
    {"Fog:Falloff", ZEL_TYPE_INTEGER},
    {"Fog:Color", ZEL_TYPE_INTEGER},
    {"Fog:Apply to", ZEL_TYPE_INTEGER},
    {"Shader Types:3D", ZEL_TYPE_BOOLEAN},
    {"Shader Types:Billboard", ZEL_TYPE_BOOLEAN},
    {"Shader Types:Depth pre-pass", ZEL_TYPE_BOOLEAN},
    {"Shader Compilation:Material merging", ZEL_TYPE_INTEGER},
    {"Shader Compilation:Float precision", ZEL_TYPE_INTEGER},
    {"Shader Compilation:Optimization", ZEL_TYPE_BOOLEAN},
    {"Shader Compilation:Parallel build", ZEL_TYPE_BOOLEAN},
    {"Shader Compilation:Debugging info", ZEL_TYPE_BOOLEAN},
    {"Shader Compilation:Leave source", ZEL_TYPE_BOOLEAN},
    {"Shader Compilation:Erase old shaders", ZEL_TYPE_BOOLEAN},
};

// The default of every Integer and Boolean property, by number; folders
// default to empty.
const int kDefaults[CSettingsCompile::PROPERTY_COUNT] = {
    1, 0, 0, 0, 0, 0,          // reporting .. shared shader path
    0, 0,                      // include bones, show commands
    1, 0, 0, 0, 0, 0, 0,       // platforms: DirectX 9 only
    1, 0, 0, 2, 2, 0,          // wind, rolling wind, shadows, shadow maps, alpha effect, flip
    1, 1, 1,                   // fog falloff, colour, apply to
    1, 1, 0,                   // shader types
    4, 1, 1, 1, 0, 0, 1,       // shader compilation
};
} // namespace

CSettingsCompile::CSettingsCompile()
{
    SetName(kTypeName);
    // The properties must exist before the steps below, which all find them by number.
    CreateNumberedProperties(kProperties, PROPERTY_COUNT, true);
    AttachOptions(REPORTING, {"Concise", "Detailed", "Very detailed"});
    AttachOptions(COORDINATE_SYSTEM, {"Right-handed Z-up", "Right-handed Y-up", "Left-handed Z-up", "Left-handed Y-up"});
    AttachOptions(RENDER_MODE, {"Forward", "Deferred"});
    // This integer has a range instead of a list of options; its default of 2 lies inside it.
    if (ZelProperty* pShadowMaps = GetPropertyByNumber(SHADOW_MAPS))
        pShadowMaps->SetClamp(1, 4);
    AttachOptions(ALPHA_EFFECT, {"No additional effect", "Alpha noise", "Alpha to coverage"});
    AttachOptions(FOG_FALLOFF, {"None (disabled)", "Linear", "Exp", "Exp2", "Custom"});
    AttachOptions(FOG_COLOR, {"Constant (faster)", "Dynamic (slower)"});
    // The one list whose stored values differ from the shown positions.
    AttachOptions(FOG_APPLY_TO, {"None", "Billboards only", "Billboards & 3D geometry"}, {2, 0, 1});
    // Six choices with stored values 0 to 5. The default of 4 is the fifth entry, and
    // kExportMergeMode, 6, matches none of them.
    AttachOptions(MATERIAL_MERGING, {"Minimal", "Across geometry types", "Aggressive up (looks better)",
                                     "Aggressive down (runs faster)", "Verdaxion 5.x style", "Unified shaders"});
    AttachOptions(FLOAT_PRECISION, {"Default", "Force full floats"});
    // A default is a stored value, not a position in the list: the 1 for FOG_APPLY_TO picks the
    // third entry, because that list stores 2, 0, 1.
    ResetToDefaults();
    SetAllEditable(false);
}

CSettingsCompile::~CSettingsCompile() = default;

const char* CSettingsCompile::GetTypeName() const
{
    return kTypeName;
}

void CSettingsCompile::ResetToDefaults()
{
    for (int i = 0; i < PROPERTY_COUNT; ++i)
    {
        ZelProperty* pProperty = GetPropertyByNumber(static_cast<size_t>(i));
        if (pProperty == nullptr)
            continue;
        // The type of the property decides how its number in kDefaults is read: the 1 of
        // ENABLE_WIND becomes true, the 2 of SHADOW_MAPS stays 2, and the 0 of a folder is only a
        // placeholder, since folders get an empty string.
        switch (pProperty->GetType())
        {
        case ZEL_TYPE_BOOLEAN:
            pProperty->SetBool(kDefaults[i] != 0);
            break;
        case ZEL_TYPE_INTEGER:
            pProperty->SetInt(kDefaults[i]);
            break;
        default:
            pProperty->SetString(std::string());
            break;
        }
    }
}

std::string CSettingsCompile::BuildExporterSwitches() const
{
    const ZelProperty* pCoordinates = GetPropertyByNumber(COORDINATE_SYSTEM);
    const ZelProperty* pReporting = GetPropertyByNumber(REPORTING);
    const int nCoordinates = pCoordinates != nullptr ? pCoordinates->GetInt() : 0;
    const int nReporting = pReporting != nullptr ? pReporting->GetInt() : 0;
    // With the defaults, coordinate system 0 and reporting 1, this gives "-coordsys 0 -report 1
    // -wind -parallel -forcefullfloats -merge_materials 6 -lightmap ". The blank at the end lets
    // further arguments be appended directly.
    return "-coordsys " + std::to_string(nCoordinates) + " -report " + std::to_string(nReporting) +
           " -wind -parallel -forcefullfloats -merge_materials " + std::to_string(kExportMergeMode) + " -lightmap ";
}

bool CSettingsCompile::UsesUnifiedShaders() const
{
    // The value is never fetched; bringing the property up to date is the only effect of this
    // lookup.
    if (const ZelProperty* pMerging = GetPropertyByNumber(MATERIAL_MERGING))
        pMerging->EnsureUpToDate();
    return true;
}

bool CSettingsCompile::UsesUnifiedShadersForBillboards() const
{
    // Neither Deferred rendering nor any merging choice changes the answer; both properties are
    // only brought up to date.
    if (const ZelProperty* pRenderMode = GetPropertyByNumber(RENDER_MODE))
        pRenderMode->EnsureUpToDate();
    if (const ZelProperty* pMerging = GetPropertyByNumber(MATERIAL_MERGING))
        pMerging->EnsureUpToDate();
    return true;
}
