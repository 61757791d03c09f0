// The subdivision branch's property template: one row per property by
// template index with its four flag bytes, the display order, and the build
// that turns them into the class's record vector, order vector and seed
// names.

#include "nodes/subdiv/SubDivNode.h"
#include "node/TemplateRowValues.h"

#include "HostServices.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/PropertyTemplateCheck.h"
#include "node/TemplateFlagBytes.h"
#include "node/TemplateRow.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

namespace
{
// Serves as an open end for a range: as fMax, or negated as fMin, it leaves a row limited only by
// what a float can hold. Spine:Length runs from 0 to kMax, Cap:Offset from -kMax to kMax.
constexpr float kMax = FLT_MAX;
// This is 2^31, which a float holds exactly. The largest int32_t, 2147483647, has no float of its
// own and would round to this same number. The limit is therefore one past that type's range, so
// converting it straight to int32_t would overflow.
constexpr float kSeedMax = 2147483648.0f;
// V and N pass the row's type twice, and V passes it a third time as the variance type unless the
// row is Boolean. Rows 67, 70 and 75 are Integer rows that chain HeldAs(kReal), so their declared
// type alone does not tell how the value is held.
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
constexpr uint32_t kReal = ZEL_TYPE_REAL;
// The seed argument of rows tied to neither the spine nor the skin seed, such as the style choices
// and the material-independent segment counts.
constexpr int kNone = -1;
// kSpine and kSkin tie a row to one of the node's two random seeds. BuildSubDivTemplate passes the
// display names of the same two seeds, so a seed added or reordered in the class needs a matching
// change there.
constexpr int kSpine = CSubDivNode::kSeedSpine;
constexpr int kSkin = CSubDivNode::kSeedSkin;

// A label list is one string with its choices parted by a vertical bar, so a label cannot itself
// contain one. This list is shared by the Base and Detail style rows, 42 and 49; changing its
// order or wording changes both.
constexpr const char* kTexCoordStyles = "Relative|U relative|V relative|Absolute";
// Shared by the control point style rows for newly drawn and for resampled curves, 90 and 92, so
// both offer the same choices in the same order.
constexpr const char* kPointStyles = "Corner|Linear|Smooth";

// With a variance.
constexpr TemplateRow V(int nIndex, const char* pName, uint32_t eType, float fDefault, float fVariance, float fMin,
                        float fMax, int nSeed, uint32_t uiFlagBytes)
{
    // A Boolean's variance stays the record's default (Integer 0).
    return TemplateRow{nIndex, pName, eType, eType, fDefault, eType == kBool ? 0u : eType, fVariance, fMin, fMax,
                       nSeed, uiFlagBytes};
}

// Without one.
constexpr TemplateRow N(int nIndex, const char* pName, uint32_t eType, float fDefault, float fMin, float fMax,
                        int nSeed, uint32_t uiFlagBytes)
{
    // Variance type 0 and amount 0 mark a row without a variance. A V row with variance 0 is not
    // the same: row 9, a Real, still carries Real as its variance type, while row 84, made here,
    // carries 0. Only for a Boolean do the two agree, so row 48, built with V and variance 0, gets
    // the values N would give it.
    return TemplateRow{nIndex, pName, eType, eType, fDefault, 0, 0.0f, fMin, fMax, nSeed, uiFlagBytes};
}

// The presets E0 to B0 are named after the hex value of their first byte, and their other three
// bytes are 0x00, 0x00 and 0x01. Changing a preset changes each row that uses it; a row that needs
// its own combination calls FlagBytes in place, as row 4 does with 0xA3.
constexpr uint32_t E0 = FlagBytes(0xE0, 0x00, 0x00, 0x01);
constexpr uint32_t E7 = FlagBytes(0xE7, 0x00, 0x00, 0x01);
constexpr uint32_t F2 = FlagBytes(0xF2, 0x00, 0x00, 0x01);
constexpr uint32_t F3 = FlagBytes(0xF3, 0x00, 0x00, 0x01);
constexpr uint32_t B2 = FlagBytes(0xB2, 0x00, 0x00, 0x01);
constexpr uint32_t B3 = FlagBytes(0xB3, 0x00, 0x00, 0x01);
constexpr uint32_t A0 = FlagBytes(0xA0, 0x00, 0x00, 0x01);
constexpr uint32_t B0 = FlagBytes(0xB0, 0x00, 0x00, 0x01);
constexpr uint32_t Style = FlagBytes(0xE0, 0x80, 0x00, 0x01);  // a style that changes what the bar shows
// For the Boolean switches in rows 11 and 103. It has the same second byte, 0x80, as Style and
// differs from it only in the first byte.
constexpr uint32_t Toggle = FlagBytes(0xF0, 0x80, 0x00, 0x01);
// For the two material rows, 64 and 65. Each also names a linked row, 66 or 75, which is the
// displacement source of the same surface; those numbers are template indices and must follow if
// the source rows ever move.
constexpr uint32_t Material = FlagBytes(0xE0, 0x03, 0x00, 0x01);
constexpr uint32_t Source = FlagBytes(0xB0, 0x20, 0x00, 0x01); // a displacement map id
// For the four ambient occlusion rows, 84 to 87, whose values SubDivOcclusionPass reads. It is the
// one named preset with a third byte other than zero.
constexpr uint32_t Occlusion = FlagBytes(0x30, 0x00, 0x08, 0x01);

// clang-format off
constexpr TemplateRow kRows[] = {
    // Segments
    V(0, "Segments:Accuracy", kInt, 50, 0, 0, 100000, kNone, E0).Profile(1),
    V(1, "Segments:Length Style", kInt, 1, 0, 0, 1, kNone, FlagBytes(0xE0, 0x80, 0x01, 0x01)).Labels("Relative|Absolute"),
    V(2, "Segments:Relative length", kReal, 20, 0, 0, kMax, kNone, E7).Profile(1),
    V(3, "Segments:Absolute length", kInt, 20, 0, 1, 100000, kNone, E7).Profile(1),
    V(4, "Segments:Radial", kInt, 10, 0, 3, 100000, kNone, FlagBytes(0xA3, 0x00, 0x00, 0x01)).Profile(1),
    V(5, "Segments:Cap rings", kInt, 2, 0, 1, 100000, kNone, E7).Profile(1),
    // Spine
    V(6, "Spine:Length style", kInt, 0, 0, 0, 1, kNone, Style).Labels("Absolute|Relative"),
    V(7, "Spine:Length", kReal, 20, 5, 0, kMax, kSpine, F2).Cascade(1).Profile(1),
    V(8, "Spine:Length %", kReal, 0.5f, 0, 0, kMax, kSpine, F2).Cascade(1).Profile(1),
    V(9, "Spine:Start angle", kReal, 0, 0, 0, 1, kSpine, F2).Profile(1),
    V(10, "Spine:Roll", kReal, 0, 0, -1, 1, kSpine, F3).Profile(1),
    N(11, "Spine:Perturbance:Enabled", kBool, 1, 0, 1, kNone, Toggle),
    V(12, "Spine:Perturbance:Disturbance", kReal, 0.1f, 0.05f, -kMax, kMax, kSpine, F3),
    V(13, "Spine:Perturbance:Seed", kInt, 15000, 15000, 0, kSeedMax, kSpine, F2).Profile(1),
    V(14, "Spine:Perturbance:Jink frequency", kReal, 0.05f, 0, 0, 1, kSpine, F3).Profile(9),
    V(15, "Spine:Perturbance:Jink amount", kReal, 0.25f, 0.2f, 0, kMax, kSpine, F3).Profile(9),
    V(16, "Spine:Perturbance:Return", kReal, 0.25f, 0, 0, kMax, kSpine, F3).Profile(1),
    // Branch
    V(17, "Branch:Radius style", kInt, 0, 0, 0, 1, kNone, Style).Labels("Absolute|Relative"),
    V(18, "Branch:Absolute radius", kReal, 3, 0.05f, 0, kMax, kSkin, F3).Profile(4),
    V(19, "Branch:Relative radius", kReal, 1, 0.05f, 0, kMax, kSkin, F3).Profile(4),
    V(20, "Branch:Intersection:Smooth", kReal, 0.5f, 0.05f, 0, kMax, kSkin, F2),
    V(21, "Branch:Intersection:Upper spread", kReal, 0, 0.05f, 0, kMax, kSkin, F2),
    V(22, "Branch:Intersection:Lower spread", kReal, 0, 0.05f, 0, kMax, kSkin, F2),
    V(23, "Branch:Intersection:Relax scale", kReal, 1, 0, 0, 1, kSkin, F3).Profile(6),
    V(24, "Branch:Intersection:Texture pull", kReal, 1, 0, 0, 2, kNone, F2).Profile(1),
    V(25, "Branch:Intersection:Texture density", kReal, 1, 0, 0, kMax, kNone, F2).Profile(1),
    V(26, "Branch:Flares:Style", kInt, 0, 0, 0, 1, kNone, Style).Labels("Standard (external)|Internal"),
    V(27, "Branch:Flares:Seed", kInt, 15000, 15000, 0, kSeedMax, kSkin, B2).Profile(1),
    V(28, "Branch:Flares:Number", kInt, 0, 0, 0, kMax, kSkin, B2).Profile(4),
    V(29, "Branch:Flares:Balance", kReal, 1, 0, 0, 1, kSkin, B2).Profile(4),
    V(30, "Branch:Flares:Length", kReal, 1, 0, 0, kMax, kSkin, B3).Profile(1),
    V(31, "Branch:Flares:Width", kReal, 0.5f, 0, 0, kMax, kSkin, B2).Profile(1),
    V(32, "Branch:Flares:Height", kReal, 3, 0, 0, kMax, kSkin, B3).Profile(4),
    V(33, "Branch:Flares:Pinch", kReal, 0, 0, 0, kMax, kSkin, B2).Profile(1),
    V(34, "Branch:Flares:Twist", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(35, "Branch:Flares:Contribution", kReal, 0, 0, 0, 1, kSkin, FlagBytes(0x81, 0x00, 0x00, 0x01)).Profile(1),
    // Cap
    V(36, "Cap:Border", kReal, 0.1f, 0.05f, 0, kMax, kSkin, F2).Profile(1),
    V(37, "Cap:Offset", kReal, 0, 0, -kMax, kMax, kSkin, F2).Profile(1),
    V(38, "Cap:Lip", kReal, 0.05f, 0, 0, kMax, kSkin, F2).Profile(1),
    V(39, "Cap:Lip sharpness", kReal, 0, 0, 0, 1, kSkin, F2).Profile(1),
    V(40, "Cap:Angle", kReal, 0, 0, -kMax, kMax, kSkin, F2).Profile(1),
    V(41, "Cap:Slope", kReal, 0, 0, -kMax, kMax, kSkin, F2).Profile(1),
    // Texture Coordinates
    V(42, "Texture Coordinates:Base:Style", kInt, 0, 0, 0, 1, kNone, A0).Profile(4).Labels(kTexCoordStyles),
    V(43, "Texture Coordinates:Base:U tile", kReal, 1, 0, -kMax, kMax, kSkin, B2).Profile(4),
    V(44, "Texture Coordinates:Base:V tile", kReal, 1, 0, -kMax, kMax, kSkin, B3).Profile(1),
    V(45, "Texture Coordinates:Base:U offset", kReal, 0, 1, -kMax, kMax, kSkin, B2).Profile(4),
    V(46, "Texture Coordinates:Base:V offset", kReal, 0, 1, -kMax, kMax, kSkin, B2).Profile(4),
    V(47, "Texture Coordinates:Base:Twist", kReal, 0, 0, -kMax, kMax, kSkin, B2),
    V(48, "Texture Coordinates:Base:Flip twist", kBool, 1, 0, 0, 1, kNone, B0),
    V(49, "Texture Coordinates:Detail:Style", kInt, 0, 0, 0, 1, kNone, A0).Profile(4).Labels(kTexCoordStyles),
    V(50, "Texture Coordinates:Detail:U tile", kReal, 1, 0, -kMax, kMax, kSkin, B2).Profile(4),
    V(51, "Texture Coordinates:Detail:V tile", kReal, 1, 0, -kMax, kMax, kSkin, B3).Profile(1),
    V(52, "Texture Coordinates:Detail:U offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(4),
    V(53, "Texture Coordinates:Detail:V offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(4),
    V(54, "Texture Coordinates:Detail:Twist", kReal, 0, 0, -kMax, kMax, kSkin, B2),
    V(55, "Texture Coordinates:Detail:Flip twist", kBool, 1, 0, 0, 1, kNone, B0),
    V(56, "Texture Coordinates:Detail:Clamp:Style", kInt, 0, 0, 0, 1, kNone, A0).Profile(4).Labels("Both|U|V|Neither"),
    V(57, "Texture Coordinates:Detail:Clamp:Left", kReal, 0, 0, -kMax, kMax, kSkin, B2),
    V(58, "Texture Coordinates:Detail:Clamp:Right", kReal, 1, 0, -kMax, kMax, kSkin, B2),
    V(59, "Texture Coordinates:Detail:Clamp:Bottom", kReal, 0, 0, -kMax, kMax, kSkin, B2),
    V(60, "Texture Coordinates:Detail:Clamp:Top", kReal, 1, 0, -kMax, kMax, kSkin, B2),
    V(61, "Texture Coordinates:Detail:Start", kInt, 0, 0, 0, 1, kNone, A0).Profile(4).Labels("From bottom|From top"),
    V(62, "Texture Coordinates:Cap:Coverage", kReal, 1, 0, 0.01f, 1, kSkin, B2),
    V(63, "Texture Coordinates:Cap:Angle", kReal, 0, 0, -1, 1, kSkin, B2),
    // Materials: a dropped displacement map goes to the surface's own source.
    V(64, "Materials:Branch", kInt, 0, 0, 0, 1, kSkin, Material).Profile(4).Linked(66),
    V(65, "Materials:Cap", kInt, 0, 0, 0, 1, kSkin, Material).Profile(4).Linked(75),
    // Displacement
    V(66, "Displacement:Branch:Source", kInt, 0, 0, -kMax, kMax, kNone, Source).Profile(1),
    V(67, "Displacement:Branch:Mapping", kInt, 1, 0, -kMax, kMax, kNone, B0).Profile(1).HeldAs(kReal)
        .Labels("Use base tex coords|Override base tex coords"),
    V(68, "Displacement:Branch:Amount", kReal, 0.5f, 0, -kMax, kMax, kSkin, B3).Profile(1),
    V(69, "Displacement:Branch:Direction offset", kReal, 0, 0, 0, 1, kSkin, B3).Profile(1),
    V(70, "Displacement:Branch:U tile", kInt, 1, 0, 0, 100000, kSkin, B2).Profile(1).HeldAs(kReal),
    V(71, "Displacement:Branch:V tile", kReal, 1, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(72, "Displacement:Branch:U offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(73, "Displacement:Branch:V offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(74, "Displacement:Branch:Offset", kReal, 0, 0, -1, 1, kSkin, B2).Profile(1),
    V(75, "Displacement:Cap:Source", kInt, 0, 0, -kMax, kMax, kNone, Source).Profile(1).HeldAs(kReal),
    V(76, "Displacement:Cap:Amount", kReal, 0.25f, 0, -kMax, kMax, kSkin, B3).Profile(1),
    V(77, "Displacement:Cap:U offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(78, "Displacement:Cap:V offset", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(79, "Displacement:Cap:UV tile", kReal, 1, 0, -kMax, kMax, kSkin, B2).Profile(1),
    V(80, "Displacement:Cap:Angle", kReal, 0, 0, -kMax, kMax, kSkin, B2).Profile(1),
    // Wind
    N(81, "Wind:Apply", kBool, 0, 0, 1, kNone, E0),
    V(82, "Wind:Weight", kReal, 1, 0, -kMax, kMax, kSpine, F3).Profile(5),
    V(83, "Wind:Rotation", kReal, 0, 1, -kMax, kMax, kSpine, F2),
    // Ambient Occlusion
    N(84, "Ambient Occlusion:Offset", kReal, 0.3f, -kMax, kMax, kNone, Occlusion),
    N(85, "Ambient Occlusion:Contrast", kReal, 1, 0, kMax, kNone, Occlusion),
    N(86, "Ambient Occlusion:Min", kReal, 0.3f, 0, 1, kNone, Occlusion),
    N(87, "Ambient Occlusion:Max", kReal, 1, 0, 1, kNone, Occlusion),
    // Hand Drawn
    N(88, "Hand Drawn:Toggle hand drawn", kBool, 0, 0, 1, kNone, FlagBytes(0xE0, 0x00, 0x01, 0x09)),
    V(89, "Hand Drawn:New:Curve fit", kReal, 0.75f, 0, 0, kMax, kNone, FlagBytes(0x22, 0x00, 0x00, 0x01)).Profile(1),
    V(90, "Hand Drawn:New:Control point style", kInt, 0, 0, 0, 1, kNone, E0).Labels(kPointStyles),
    V(91, "Hand Drawn:Resample:Curve fit scalar", kReal, 1, 0, 0, kMax, kNone, FlagBytes(0x22, 0x00, 0x00, 0x03)).Profile(1),
    V(92, "Hand Drawn:Resample:Control point style", kInt, 0, 0, 0, 1, kNone, FlagBytes(0xE0, 0x00, 0x00, 0x03))
        .Labels(kPointStyles),
    // Physics
    V(93, "Physics:Bones", kInt, 1, 0, 0, 100000, kNone, FlagBytes(0x27, 0x00, 0x00, 0x01)).Profile(1),
    V(94, "Physics:Bone style", kInt, 0, 0, 0, 1, kNone, FlagBytes(0xE0, 0x00, 0x01, 0x01)).Labels("Absolute|Relative"),
    N(95, "Physics:Breakable chance", kReal, 0, 0, 1, kNone, B3).Profile(2),
    V(96, "Physics:Density", kReal, 1, 0.1f, 0, kMax, kSpine, B3).Profile(1),
    N(97, "Physics:Radius scalar", kReal, 1, 0.001f, kMax, kNone, FlagBytes(0xA3, 0x00, 0x00, 0x01)).Profile(1),
    N(98, "Physics:Length scalar", kReal, 1, 0, 1, kNone, FlagBytes(0xA2, 0x00, 0x00, 0x01)),
    // Lightmap
    V(99, "Lightmap:Scale", kReal, 1, 0, 0, kMax, kSkin, FlagBytes(0xF7, 0x00, 0x00, 0x01)).Profile(8),
    // Branch, shown with the branch group
    V(100, "Branch:Collision radius scale", kReal, 1, 0.05f, 0, 2, kSkin, F3).Profile(1),
    V(101, "Branch:Squeeze:Amount", kReal, 0, 0.05f, 0, 1, kSkin, F3).Profile(1),
    V(102, "Branch:Squeeze:Vertical dampening", kReal, 0, 0.05f, 0, 1, kSkin, F3).Profile(1),
    N(103, "Branch:Contribute to collections", kBool, 1, 0, 1, kNone, Toggle),
};

// Display position -> template index.
constexpr int32_t kOrder[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
    14, 15, 16, 13,
    88, 89, 90, 91, 92,
    17, 18, 19, 100,
    20, 23, 21, 22, 24, 25,
    26, 28, 29, 30, 31, 32, 33, 34, 27, 35,
    101, 102, 103,
    36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    61, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
    63, 62,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87,
    94, 93, 97, 98, 96, 95, 99,
};
// clang-format on

static_assert(std::size(kRows) == CSubDivNode::kTemplateSize, "the subdivision template has one row per property");
// Display order is separate from the index: position 13 holds 14, and the perturbance seed, row
// 13, comes at position 16 behind rows 14 to 16. A new property therefore needs an entry in both
// tables, or the build stops here or at the row check above.
static_assert(std::size(kOrder) == CSubDivNode::kTemplateSize, "one display position per property");

// The size checks alone would accept an order that lists 13 twice and leaves out 14, since it
// still has the right length. This check also covers the row indices: code reads properties by
// index, so a row out of its place would give a property another one's type, default and range.
static_assert(TemplateRowsComplete(kRows, kOrder), "rows by index, order a permutation");

// Turns the constant tables into the vectors the node class hands out. TemplateFromRows gets the
// seed names, the rows, the order and MakeTemplateRecord as the function that makes a record from
// a row.
NodePropertyTemplate BuildSubDivTemplate(HostConsole& console)
{
    // The seed names are listed spine first, then skin. They are not rows of kRows and so do not
    // count towards kTemplateSize.
    NodePropertyTemplate templ = TemplateFromRows({"Random Seeds:Spine", "Random Seeds:Skin"}, kRows, kOrder, MakeTemplateRecord);
    // The static checks cover the tables at compile time; this one compares the sizes of the
    // vectors actually built and has the console for its report. It needs the finished template,
    // so it stands between the build and the return.
    RequireMatchingPropertyOrder(console, "SubDivNode", "CSubDivNode", templ.m_vRecords.size(), templ.m_vOrder.size());
    return templ;
}

// Built once per process, on first use (also from a worker thread).
// A template whose build is broken is reported to the console of the first
// caller.
const NodePropertyTemplate& GetSubDivTemplate(HostConsole& console)
{
    // C++ runs the initialiser of a local static once and makes other threads that arrive
    // meanwhile wait, so no lock is needed here. Should the build throw, the static stays unset
    // and the next call tries again. After a successful build the console argument is no longer
    // used.
    static const NodePropertyTemplate templ = BuildSubDivTemplate(console);
    return templ;
}
} // namespace

// Builds the template ahead of its first real use. The returned reference is dropped on purpose,
// since the call matters only for filling the static inside GetSubDivTemplate; further calls cost
// no rebuild.
void CSubDivNode::BuildPropertyTemplate()
{
    GetSubDivTemplate(GetHostServices());
}

// The reference points into the one static template shared by all subdivision branches, so it
// stays valid after this node is gone. The records are in template index order, not in display
// order.
const std::vector<PropertyTemplateRecord>& CSubDivNode::GetPropertyTemplate() const
{
    return GetSubDivTemplate(GetHostServices()).m_vRecords;
}

// Maps a display position to a template index: entry 13 is 14, so the fourteenth property shown is
// record 14 of GetPropertyTemplate. Going the other way, from index to position, needs a search.
const std::vector<int32_t>& CSubDivNode::GetPropertyOrder() const
{
    return GetSubDivTemplate(GetHostServices()).m_vOrder;
}

// Holds the display names of the spine and skin seeds, from the same shared template as the
// records. Whichever of the three getters or BuildPropertyTemplate is called first does the build.
const std::vector<std::string>& CSubDivNode::GetSeedNames() const
{
    return GetSubDivTemplate(GetHostServices()).m_vSeedNames;
}
