/*
 * Builds the tree window's property table once and hands out the same read-only copy afterwards.
 * BuildTable appends rows through the typed helpers of TableBuilder, and the free functions then
 * mark a row hidden, ranged, read-only or an action. A row's position is its TreeWindowProperty
 * value, so the order of the calls is part of the data. Defaults and limits of numeric, Boolean
 * and colour rows share one double representation.
 */
#include "treewindow/TreeWindowProperties.h"

#include "treewindow/TreeWindowRules.h"

#include "ZelPropertyType.h"

#include <cfloat>

namespace
{
using Spec = TreeWindowPropertySpec;
using Options = std::vector<std::pair<std::string, int>>;

// The largest float, widened to double. As an upper limit it leaves a real practically unbounded
// while the limit itself still fits a float.
const double kLargest = FLT_MAX;

// Rows are appended in slot order; each helper answers its row so that the
// caller can mark it hidden or give it a range.
struct TableBuilder
{
    std::vector<Spec> m_vSpecs;

    // Appends a row and returns a reference into the vector. The next Add may reallocate the
    // storage, so the reference must be used up within the same statement, as the nested calls in
    // BuildTable do.
    Spec& Add(const char* pPath, uint32_t uiType, double dDefault, const char* pHelp)
    {
        Spec spec;
        // The path and help pointers are stored, not the text behind them. They must outlive the
        // table, which the string literals passed by BuildTable do.
        spec.m_pPath = pPath;
        spec.m_uiType = uiType;
        spec.m_dDefault = dDefault;
        spec.m_pHelp = pHelp;
        m_vSpecs.push_back(spec);
        return m_vSpecs.back();
    }
    Spec& Bool(const char* pPath, bool bDefault, const char* pHelp = "")
    {
        return Add(pPath, ZEL_TYPE_BOOLEAN, bDefault ? 1.0 : 0.0, pHelp);
    }
    // The options come before the help text, so a plain integer with help has to pass an empty {}
    // first, as the grid spacing row does.
    Spec& Int(const char* pPath, int nDefault, Options options = {}, const char* pHelp = "")
    {
        Spec& spec = Add(pPath, ZEL_TYPE_INTEGER, nDefault, pHelp);
        spec.m_vOptions = std::move(options);
        return spec;
    }
    Spec& Real(const char* pPath, double dDefault, const char* pHelp = "")
    {
        return Add(pPath, ZEL_TYPE_REAL, dDefault, pHelp);
    }
    // A packed 32-bit colour fits a double exactly, since a double holds integers up to 2^53.
    // 0xFF000000 is stored as 4278190080 without loss.
    Spec& Color(const char* pPath, uint32_t uiDefault, const char* pHelp = "")
    {
        return Add(pPath, ZEL_TYPE_COLOR, uiDefault, pHelp);
    }
    // The default field is numeric and cannot carry a path, so 0.0 is only a filler here.
    Spec& File(const char* pPath) { return Add(pPath, ZEL_TYPE_FILENAME, 0.0, ""); }
};

// A hidden row still occupies its slot, so hiding one does not shift the rows after it. The
// marking helpers return their argument, which lets them nest; they write separate fields, so the
// nesting order makes no difference.
Spec& Hidden(Spec& spec)
{
    spec.m_bHidden = true;
    return spec;
}

// The limits are recorded without checking the default against them, so the caller must pick a
// default inside the range. Integer rows use the same double limits.
Spec& Range(Spec& spec, double dMinimum, double dMaximum)
{
    spec.m_bRange = true;
    spec.m_dMinimum = dMinimum;
    spec.m_dMaximum = dMaximum;
    return spec;
}

// Uses a small floor instead of zero, for values such as scales, widths and snap spacings. Rows
// where zero is acceptable call Range with 0.0 themselves.
Spec& Positive(Spec& spec)
{
    return Range(spec, 0.0001, kLargest);
}

// Each name gets its position as its value, starting at 0: {"None", "x2", "x4"} becomes 0, 1, 2.
// Inserting a name in the middle therefore renumbers the later ones, and the defaults and code
// that compare against those numbers must follow.
Options Named(std::initializer_list<const char*> names)
{
    Options options;
    int nValue = 0;
    for (const char* pName : names)
        options.emplace_back(pName, nValue++);
    return options;
}

// Hides the row as well, so a read-only row needs no Hidden around it.
Spec& ReadOnly(Spec& spec)
{
    spec.m_bReadOnly = true;
    return Hidden(spec);
}

// Only sets the flag: the row keeps its Boolean type, its default and its visibility, and Hidden
// can still be wrapped around it.
Spec& Action(Spec& spec)
{
    spec.m_bAction = true;
    return spec;
}

// The rows must follow the TreeWindowProperty enumerators one for one. A new property needs its
// row and its enumerator at the same position, together with the new count in the static_assert;
// that assertion counts enumerators, not rows, so a row out of place here still compiles and
// shifts the meaning of the slots after it.
std::vector<Spec> BuildTable()
{
    TableBuilder t;
    Hidden(t.Bool("General Rendering:Use shaders", true));
    Hidden(t.Bool("General Rendering:Frustum culling", true, "Enables optimizations based on visibility"));
    Hidden(t.Bool("General Rendering:Level of detail", true,
                  "Enables Level-of-Detail optimizations for those objects that use it"));
    Hidden(t.Int("General Rendering:Initialize", 0, Named({"Common render states", "No render states"}),
                 "Controls which render states are reset per frame"));
    Hidden(t.Bool("General Rendering:Render States:Lighting", true, "Enables lighting"));
    t.Int("General Rendering:Transparency", 0,
          Named({"Best available (A2C if possible)", "Alpha test only", "Blending only", "Alpha test and blending",
                 "None"}));
    t.Real("General Rendering:Alpha test value", 0.333, "Sets the value used for the alpha test");
    // The values are 1, 2 and 4, not consecutive positions, so the pairs are written out instead
    // of going through Named. The default 1 is "Outline".
    t.Int("General Rendering:Tree selection style", 1, {{"Outline", 1}, {"Wireframe", 2}, {"Box", 4}});
    // The default is the position in the list, not the factor: 4 selects "x16", whereas "x4" is 2.
    t.Int("General Rendering:Anisotropic filtering", 4, Named({"None", "x2", "x4", "x8", "x16"}));
    t.Bool("General Rendering:Conserve graphics card memory", false);
    Hidden(t.Bool("General Rendering:Render States:Wireframe", false, "Enables wireframe (lines only) rendering"));
    Hidden(t.Bool("General Rendering:Render States:Texture mapping", true, "Enables texture mapping"));
    Hidden(t.Bool("General Rendering:Render States:Backface culling", false,
                  "Enables rendering optimizations based on polygon visibility"));
    Hidden(Positive(t.Real("General Rendering:Render States:Line width", 1.0, "Controls the width of lines")));
    Hidden(t.Bool("General Rendering:Render States:Line smooth", true, "Enables anti-aliasing for lines"));
    Hidden(Positive(t.Real("General Rendering:Render States:Point size", 3.0, "Controls the size of points")));
    Hidden(t.Bool("General Rendering:Render States:Point smooth", true, "Enables anti-aliasing for points"));
    Hidden(t.Bool("General Rendering:Render States:Alpha test", true, "Enables alpha testing"));
    Hidden(t.Bool("General Rendering:Render States:Blending", true, "Enables blending (a must for transparency)"));
    // The default 2 is "All".
    Hidden(t.Int("General Rendering:3D icons", 2, Named({"None", "Selected only", "All"}),
                 "Determines when 3D icons are rendered"));
    Positive(t.Real("General Rendering:3D icon scale", 2.0, "Scales the size of all 3D icons"));
    // The default 1 is "Absolute", the value StrokeSpacingFor compares against. Reordering these
    // names would swap the two spacing styles there.
    t.Int("Hand Drawing:Spacing style", 1, Named({"Relative", "Absolute"}));
    // Zero is a permitted spacing here, unlike in the rows that use Positive.
    Range(t.Real("Hand Drawing:Relative spacing", 0.01), 0.0, kLargest);
    Range(t.Real("Hand Drawing:Absolute spacing", 0.01), 0.0, kLargest);
    Hidden(Range(t.Real("Hand Drawing:Curve fit", 0.75), 0.0, kLargest));
    Hidden(t.Int("Hand Drawing:Control point style", 0, Named({"Corner", "Linear", "Smooth"})));
    t.Real("Hand Drawing:Control point size", 3.0);
    t.Int("Shadow Mapping:Resolution", 1024);
    Range(t.Real("Shadow Mapping:Bias", 0.001), 0.0, kLargest);
    Range(t.Real("Shadow Mapping:Ground shadow weight", 0.25), 0.0, 1.0);
    // The numbers match the tool modes of NextToolMode: 0 for no tool, then translate, rotate and
    // scale as 1 to 3. The default is translate.
    t.Int("Manipulator:Mode", 1, Named({"None", "Translate", "Rotate", "Scale"}),
          "Sets the type of mouse-controlled manipulation currently in use");
    t.Int("Manipulator:Coordinate system", 0, Named({"Global", "Parent", "Local"}),
          "Sets the coordinate system used for mouse-controlled manipulation");
    Hidden(t.Bool("Manipulator:Show text", false,
                  "Enables text displaying transformation information on the manipulator"));
    Hidden(t.Bool("Manipulator:Smooth lines", true, "Enables anti-aliasing of manipulator lines"));
    // The floor of 0.05 keeps the manipulator from being scaled down to nothing.
    Range(t.Real("Manipulator:Size scale", 1.0, "Controls the size of the manipulator"), 0.05, kLargest);
    t.Bool("Manipulator:Show node manipulator", true);
    Hidden(t.Bool("Frustum:Automatic clipping planes", true, "Determines how near and far clipping planes are computed"));
    // Both an action and hidden: the command has a slot but no entry in the property bar.
    Hidden(Action(t.Bool("Frustum:Update automatic planes now", false,
                         "Resets the automatic near and far clipping planes based on current scene extents")));
    Positive(t.Real("Frustum:Near clipping plane scale", 1.0,
                    "Multiplier used on the automatically computed near clipping plane (should stay near 1.0 for "
                    "most scenes)"));
    Positive(t.Real("Frustum:Far clipping plane scale", 1.0,
                    "Multiplier used on the automatically computed far clipping plane (should stay near 1.0 for most "
                    "scenes)"));
    // The default is the constant from which ManualFarMinimum derives the far plane's floor, so
    // changing it moves both and keeps the far limit above the near default.
    Hidden(Positive(t.Real("Frustum:Manual near clipping plane", TreeWindowRules::kManualNearDefault,
                           "User controlled near clipping plane value")));
    // The floor follows the near plane's default, not its later edits.
    Hidden(Range(t.Real("Frustum:Manual far clipping plane", 100.0, "User controlled far clipping plane value"),
                 TreeWindowRules::ManualFarMinimum(), kLargest));
    Range(t.Real("Frustum:Fog start", 0.5), -1.0, 1.0);
    Range(t.Real("Frustum:Fog exponent", 1.0), 0.0, kLargest);
    t.Int("Viewport:Layout", 0, Named({"One", "Four", "Two (over under)", "Two (side by side)"}),
          "Determines the number of viewports visible");
    t.File("Viewport:Camera FBX file");
    // The default comes from TreeWindowRules because ViewportResetValues uses the same constant; a
    // literal here could drift away from what a reset restores.
    t.Color("Viewport:Background color", TreeWindowRules::kDefaultBackgroundColor, "Sets the background color");
    t.File("Viewport:Background image");
    t.Int("Viewport:Background image style", 0, Named({"Full frame", "Letterbox", "Stretch", "Disabled"}));
    t.Color("Viewport:Scribe color", 0xFF000000u);
    t.Color("Viewport:Grid lines color", TreeWindowRules::kDefaultGridColor, "Sets the grid color");
    Hidden(t.Color("Viewport:Label color", TreeWindowRules::DefaultLabelColor(),
                   "Sets the color of the viewport labels"));
    // The default 1 labels viewports only when several are visible.
    Hidden(t.Int("Viewport:Show labels", 1,
                 Named({"Always", "Only when multiple viewports are visible", "Never"}),
                 "Controls when viewports are labelled"));
    t.Bool("Viewport:Show overlay", true);
    Hidden(t.Bool("Viewport:Report vertices", false));
    t.Bool("Viewport:Show light", true);
    t.Bool("Viewport:Show height", true);
    t.Bool("Viewport:Show axis indicator", true);
    t.Bool("Viewport:Show ground", true);
    t.Bool("Viewport:Show grid", true, "Enables the rendering of grid lines");
    Hidden(t.Int("Viewport:Grid:Line style", 0, Named({"Lines", "Points", "Crosshairs"}),
                 "Sets the style used for the grid"));
    Hidden(t.Bool("Viewport:Grid:Translation snap enabled", false, "Enables translation snapping"));
    Hidden(Positive(t.Real("Viewport:Grid:Translation snap spacing", 1.0,
                           "Smallest unit of movement when snapping is enabled")));
    // The lower limit of 1 rules out a zero or negative number of snap units between lines.
    Range(t.Int("Viewport:Grid spacing", 10, {}, "Number of snap units between each grid line"), 1, 1073741823);
    Hidden(t.Bool("Viewport:Grid:Rotation snap enabled", false, "Enables rotation snapping"));
    Hidden(Positive(t.Real("Viewport:Grid:Rotation snap units", 5.0,
                           "Smallest degrees of rotation when snap is enabled")));
    Hidden(t.Bool("Viewport:Grid:Scale snap enabled", false, "Enables scale snapping"));
    Hidden(Positive(t.Real("Viewport:Grid:Scale snap units", 0.1, "Smallest amount of scaling when snap is enabled")));
    Hidden(t.Bool("Viewport:Grid:Apply changes to all projections", true,
                  "When enabled, changes go to all viewports -- not just the active one"));
    // The defaults that ViewportResetValues lists repeat those of the matching rows in this group.
    // When one of these defaults changes, the reset list has to change with it.
    Action(t.Bool("Viewport:Reset to defaults", false));
    // Despite the percent sign the value is a fraction from 0 to 1. At the default 0.3,
    // LightmapPreviewSquare puts the far edge at about 0.359 of the widget's shorter side.
    Range(t.Real("Viewport:Lightmap view %", 0.3), 0.0, 1.0);
    Hidden(t.Bool("Hover:Enabled", false,
                  "Toggles the computation/reporting of the object under the pointer and the pointer's position"));
    // Calls Add directly because no typed helper covers display objects; the 0.0 stands for no
    // object.
    ReadOnly(t.Add("Hover:Object", ZEL_TYPE_DISPLAY_OBJECT, 0.0, "The object under the pointer"));
    ReadOnly(t.Int("Hover:X", 0, {}, "The X coordinate of the pointer relative to the window (measured in pixels)"));
    ReadOnly(t.Int("Hover:Y", 0, {}, "The Y coordinate of the pointer relative to the window (measured in pixels)"));
    ReadOnly(t.Real("Hover:X percent", 0.0,
                    "The X coordinate of the pointer relative to the window (a percentage in the range [0.0, 1.0])"));
    ReadOnly(t.Real("Hover:Y percent", 0.0,
                    "The Y coordinate of the pointer relative to the window (a percentage in the range [0.0, 1.0])"));
    t.Bool("Screenshot Safe Frame:Show", false);
    Range(t.Int("Screenshot Safe Frame:Width", 1024), 16, 4096);
    Range(t.Int("Screenshot Safe Frame:Height", 1024), 16, 4096);
    Hidden(t.Bool("Miscellaneous:Print scene graph", false, "Prints the scene graph to the console each frame"));
    Hidden(Positive(t.Real("Miscellaneous:Zoom selected bias", 1.0,
                           "Scales how far away cameras are placed from target objects during zoom operations")));
    t.Bool("Miscellaneous:Check for OpenGL errors on each object", false,
           "Enables OpenGL error checking per object (incurring a performance penalty)");
    t.Bool("Screenshot Assist:Enabled", false);
    t.Int("Screenshot Assist:Seed", 42);
    // Variations and boosts are signed, so they can shift a value either way. The chance below is
    // a probability-like fraction and stays within 0 to 1.
    Range(t.Real("Screenshot Assist:Variations:Hue", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Variations:Saturation", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Variations:Value", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Variations:Chance", 1.0), 0.0, 1.0);
    Range(t.Real("Screenshot Assist:Boosts:Hue", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Boosts:Saturation", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Boosts:Value", 0.0), -1.0, 1.0);
    Range(t.Real("Screenshot Assist:Boosts:Normal", 0.0), -1.0, 1.0);
    // The user constants carry no range, so negative and large values are accepted. The first
    // starts as (1, 0, 0, 0), the second as all zeros and hidden.
    t.Real("User Shader Constant 1:X", 1.0);
    t.Real("User Shader Constant 1:Y", 0.0);
    t.Real("User Shader Constant 1:Z", 0.0);
    t.Real("User Shader Constant 1:W", 0.0);
    Hidden(t.Real("User Shader Constant 2:X", 0.0));
    Hidden(t.Real("User Shader Constant 2:Y", 0.0));
    Hidden(t.Real("User Shader Constant 2:Z", 0.0));
    Hidden(t.Real("User Shader Constant 2:W", 0.0));
    // Returns a copy of the builder's vector. The references given out by the helpers point into
    // the builder and end with it.
    return t.m_vSpecs;
}
} // namespace

const std::vector<TreeWindowPropertySpec>& GetTreeWindowPropertyTable()
{
    // Built on the first call, with initialisation that the language makes thread-safe. Later
    // calls return the same vector, so references to its rows stay valid for the rest of the
    // program.
    static const std::vector<TreeWindowPropertySpec> table = BuildTable();
    return table;
}
