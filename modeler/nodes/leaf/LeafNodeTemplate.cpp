// The leaf's property template: one row per property in template order, as
// the property reference lists it (flags as four bytes, PropertyFlagBytes),
// the display order, and the build that turns them into the class's record
// vector, order vector and seed names.

#include "nodes/leaf/LeafNode.h"
#include "node/TemplateRowValues.h"

#include "HostServices.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/TemplateFlagBytes.h"
#include "node/TemplateRow.h"
#include "node/PropertyTemplateCheck.h"

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Stands for "no limit" in the rows, as -kMax does at the lower end. Code that works with a row's
// range must not take the difference of the two: kMax - (-kMax) overflows a float to infinity.
constexpr float kMax = FLT_MAX;
// Defaults and limits are floats whatever the type, so a switch that starts on has the default 1
// and one that starts off has 0.
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
// Integer rows with labels hold the zero-based position of the chosen label. "Wind:Group" has the
// labels "1|2" and the default 0, which reads as "1"; WriteXml adds 1 to the option index, so the
// file also says 1.
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
// Also the type that L gives to a variance, whatever the type of the value itself: "Wind:Group" is
// an integer row whose variance is typed as real.
constexpr uint32_t kReal = ZEL_TYPE_REAL;
constexpr float kNone = -1.0f; // no variance listed (no variance in the table is negative)

// Short names for the seed column of the rows, taken from the class's own constants so that the
// table and the class cannot drift apart. The enum is unscoped because L takes the column as a
// plain int.
enum SeedColumn : int
{
    // For rows tied to none of the three seeds, such as the ambient occlusion limits and most of
    // the switches that choose a mode.
    kNoSeed = -1,
    kPlacement = CLeafNode::kSeedPlacement,
    kSkin = CLeafNode::kSeedSkin,
    kLod = CLeafNode::kSeedLod
};

// A row; a variance of kNone keeps the record's default.
constexpr TemplateRow L(int nIndex, const char* pName, uint32_t eType, float fDefault, float fVariance, float fMin,
                        float fMax, int nSeed, const char* pLabels, uint32_t uiFlagBytes)
{
    // The type is passed twice because a row can be held as another type than it is shown;
    // "Growth:Timing:Sync with" changes that afterwards with HeldAs. A variance of kNone gives the
    // variance type 0, while a listed 0 is still a real variance: "Leaves:Flip" gets type 0 with
    // -1 stored beside it, "Meshes:Hang" gets kReal with 0. So test the type, not the value, to
    // learn whether a row has a variance. The flag bytes go before the labels here, the reverse of
    // L's own parameters.
    return TemplateRow{nIndex, pName, eType, eType, fDefault, fVariance == kNone ? 0u : kReal, fVariance, fMin, fMax,
                       nSeed, uiFlagBytes, pLabels};
}

// clang-format off
constexpr TemplateRow kRows[] = {
    L(0, "Leaves:Size", kReal, 4, 0.5f, 0, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(1, "Leaves:Flip", kBool, 1, kNone, 0, kMax, kSkin, nullptr, FlagBytes(0xB0, 0x00, 0x00, 0x11)),
    L(2, "Cards:Aspect ratio", kReal, 1, 0.1f, 0, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(3, "Cards:X pivot offset", kReal, 0, 0.05f, -0.5f, 0.5f, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(4, "Cards:Y pivot offset", kReal, 0.15f, 0.05f, -0.5f, 0.5f, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(5, "Cards:Jitter", kReal, 0.4f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(6, "Cards:Leaf card offset A", kReal, 0, 1, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(7, "Cards:Leaf card offset B", kReal, 0, 1, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(8, "Cards:Leaf card offset C", kReal, 0, 1, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(9, "Cards:Leaf card offset D", kReal, 0, 1, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(10, "Meshes:Alignment", kReal, 1, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(11, "Meshes:Hang", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(12, "Meshes:Up rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(13, "Meshes:Out rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(14, "Meshes:Right rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(15, "Placement:Max distance", kReal, 4, 0, -kMax, kMax, kPlacement, nullptr, FlagBytes(0xF3, 0x00, 0x04, 0x01)).Profile(9),
    L(16, "Placement:Min distance", kReal, 0.5f, 0, -kMax, kMax, kPlacement, nullptr, FlagBytes(0xF3, 0x00, 0x04, 0x11)).Profile(1),
    L(17, "Placement:Exponent", kReal, 1, 0, -kMax, kMax, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x00, 0x11)),
    L(18, "Placement:Distance", kReal, 0.5f, 0.5f, 0, 1, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x00, 0x11)),
    L(19, "Placement:Angle", kReal, 0.35f, 0, -kMax, kMax, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x00, 0x11)).ParentPreset(8),
    L(20, "Leaves:Type", kInt, 0, kNone, 0, 1, kPlacement, nullptr, FlagBytes(0xA0, 0x1F, 0x00, 0x01)),
    L(21, "Lighting:Local smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(22, "Lighting:Global reference", kReal, 1, 0, 0, kMax, kSkin, nullptr, FlagBytes(0x92, 0x00, 0x00, 0x11)).ParentPreset(3),
    L(23, "Lighting:Global smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(24, "Lighting:Card smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(25, "Ambient Occlusion:Dimming", kReal, 0, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB3, 0x00, 0x00, 0x11)).Cascade(1.0f).ParentPreset(4).Profile(1),
    L(26, "Ambient Occlusion:Offset", kReal, 0.5f, kNone, -kMax, kMax, kNoSeed, nullptr, FlagBytes(0x30, 0x00, 0x08, 0x11)),
    L(27, "Ambient Occlusion:Contrast", kReal, 1, kNone, 0, kMax, kNoSeed, nullptr, FlagBytes(0x30, 0x00, 0x08, 0x11)),
    L(28, "Ambient Occlusion:Min", kReal, 0.3f, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0x30, 0x00, 0x08, 0x11)),
    L(29, "Ambient Occlusion:Max", kReal, 1, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0x30, 0x00, 0x08, 0x11)),
    L(30, "Level of Detail:Keep override", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0xA0, 0x00, 0x00, 0x11)),
    L(31, "Level of Detail:Size scale", kReal, 2, 0.1f, 0, kMax, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(32, "Level of Detail:Keep", kReal, 0.25f, 0.1f, 0, kMax, kLod, nullptr, FlagBytes(0xBB, 0x00, 0x00, 0x01)).Profile(4),
    L(33, "Level of Detail:Position influence", kReal, 1, 0, 0, 1, kNoSeed, nullptr, FlagBytes(0xC2, 0x00, 0x24, 0x11)).Cascade(1.0f).ParentPreset(4),
    L(34, "Level of Detail:Size influence", kReal, 0, 0, 0, 1, kNoSeed, nullptr, FlagBytes(0xA0, 0x00, 0x00, 0x11)),
    L(35, "Level of Detail:Fuzziness", kReal, 0.5f, 0, 0, 1, kLod, nullptr, FlagBytes(0x90, 0x00, 0x10, 0x11)),
    L(36, "Lighting:Range", kReal, 0, 0, 0, 1, kNoSeed, nullptr, FlagBytes(0x81, 0x00, 0x00, 0x11)),
    L(37, "Placement:Spread scalar", kReal, 1, 0, 0, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(38, "Placement:Cull scalar", kReal, 1, 0, 0, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x11)),
    L(39, "Placement:Edit leaf collision...", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0x20, 0x00, 0x00, 0x01)),
    L(40, "Placement:Ignore spread", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0x60, 0x00, 0x00, 0x11)),
    L(41, "Wind:Scalar", kReal, 1, kNone, -10, 10, kSkin, nullptr, FlagBytes(0xB3, 0x00, 0x00, 0x01)).Profile(5),
    L(42, "Wind:Group", kInt, 0, 0, 0, 1, kNoSeed, "1|2", FlagBytes(0xE0, 0x00, 0x01, 0x11)),
    L(43, "Level of Detail:Mesh index", kReal, 1, 0, 0, 1, kNoSeed, nullptr, FlagBytes(0xEB, 0x00, 0x04, 0x01)).Profile(4),
    L(44, "Wind:Edit global wind", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0xE0, 0x00, 0x00, 0x19)),
    L(45, "Placement:Weld", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0xE0, 0x80, 0x00, 0x01)),
    L(46, "Placement:Surface adhesion", kReal, 1, 0, 0, 1, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x00, 0x11)).Profile(9),
    L(47, "Meshes:Face camera", kBool, 0, kNone, 0, kMax, kSkin, nullptr, FlagBytes(0xB0, 0x00, 0x00, 0x00)),
    L(48, "Meshes:Jitter", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, FlagBytes(0xB3, 0x00, 0x00, 0x01)).Profile(1),
    L(49, "Meshes:Orientation", kInt, 0, 0, 0, 1, kNoSeed, "Default|Sky sensitive|Camera facing", FlagBytes(0xE0, 0x80, 0x00, 0x01)),
    L(50, "Meshes:Sensitivity:Parent", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(51, "Meshes:Sensitivity:Sky", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(52, "Meshes:Sensitivity:Angle", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(53, "Meshes:Sensitivity:Parent amount", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(54, "Leaves:Use actual size", kBool, 0, kNone, 0, 1, kSkin, nullptr, FlagBytes(0xB0, 0x80, 0x01, 0x11)),
    L(55, "Growth:Speed scale", kReal, 1, 0, 0, kMax, kPlacement, nullptr, FlagBytes(0xF3, 0x00, 0x40, 0x01)),
    L(56, "Growth:Start Scalars:Rotation", kReal, 1, 0, 0, kMax, kPlacement, nullptr, FlagBytes(0xF3, 0x00, 0x40, 0x01)),
    L(57, "Growth:Start Scalars:Orientation", kReal, 1, 0, 0, kMax, kPlacement, nullptr, FlagBytes(0xF3, 0x00, 0x40, 0x01)),
    L(58, "Growth:Timing:Orientation time", kReal, 2, 0, 0, kMax, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x40, 0x01)),
    L(59, "Growth:Timing:Start %", kReal, 1, 0, 0, 1, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x40, 0x01)),
    L(60, "Growth:Timing:Sync with", kInt, 0, 0, 0, 1, kPlacement, "Parent|Siblings|Parent's start and end|In place", FlagBytes(0xE0, 0x00, 0x40, 0x01)).HeldAs(kReal),
    L(61, "Growth:Timing:Offset", kReal, 0, 0, -kMax, kMax, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x40, 0x01)),
    L(62, "Growth:Start Scalars:Size", kReal, 0, 0, 0, 1, kPlacement, nullptr, FlagBytes(0xF2, 0x00, 0x40, 0x01)),
    L(63, "Season:Start distance", kReal, 30, 0.05f, 0, kMax, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(64, "Season:Anatomical sensitivity", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(65, "Season:Change duration", kReal, 0.2f, 0.05f, 0, 1, kSkin, nullptr, FlagBytes(0xB3, 0x00, 0x00, 0x01)),
    L(66, "Season:Life duration", kReal, 0.2f, 0.05f, 0, 2, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(67, "Season:Visibility", kReal, 0, 0.05f, -1, 1, kSkin, nullptr, FlagBytes(0xB3, 0x00, 0x00, 0x01)).Profile(1),
    L(68, "Season:Visibility style", kInt, 0, 0, 0, 1, kNoSeed, "Pop|Scale|Scale in, pop out|pop in, scale out", FlagBytes(0xE0, 0x80, 0x00, 0x01)),
    L(69, "Lighting:Global style", kInt, 0, 0, 0, 1, kNoSeed, "Parent curve reference|Anatomical anchor", FlagBytes(0xE0, 0x80, 0x01, 0x01)),
    L(70, "Lighting:Global anchor", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(71, "Lighting:Per vertex smoothing", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0xA0, 0x00, 0x00, 0x01)),
    L(72, "Level of Detail:Collapse:Point %", kReal, 0.65f, 0, 0, 2, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(73, "Level of Detail:Collapse:Line %", kReal, 0.75f, 0, 0, 1, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(74, "Level of Detail:Grow:Point %", kReal, 0.8f, 0, 0, 2, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(75, "Level of Detail:Grow:Size Scale:X", kReal, 1, 0, 0, 2, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(76, "Level of Detail:Grow:Size Scale:Y", kReal, 1, 0, 0, 2, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(77, "Level of Detail:Grow:Size Scale:Z", kReal, 1, 0, 0, 2, kNoSeed, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(78, "Lighting:Puffiness", kReal, 0, 0, 0, 1, kSkin, nullptr, FlagBytes(0xB2, 0x00, 0x00, 0x01)),
    L(79, "Lightmap:Scale", kReal, 1, 0, 0, kMax, kSkin, nullptr, FlagBytes(0xF2, 0x00, 0x00, 0x01)),
    L(80, "Placement:Unify orientation", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, FlagBytes(0xE0, 0x80, 0x00, 0x01)),
    L(81, "Leaves:Ignore size scalar", kBool, 0, kNone, 0, 1, kSkin, nullptr, FlagBytes(0xB0, 0x80, 0x01, 0x01)),
};

// Display position -> template index.
constexpr int32_t kOrder[] = {
    45, 80, 46, 18, 15, 16, 17, 19, 37, 38, 40, 39, 0, 54, 81, 1, 20, 49, 50, 53, 52, 51, 47, 10, 11, 12, 13,
    14, 48, 2, 5, 3, 4, 6, 7, 8, 9, 69, 71, 22, 70, 23, 21, 24, 78, 36, 25, 26, 27, 28, 29, 41, 42, 44, 30, 31,
    32, 33, 34, 35, 43, 72, 73, 74, 75, 76, 77, 55, 62, 57, 56, 60, 59, 61, 58, 63, 64, 65, 66, 67, 68, 79};
// clang-format on

constexpr size_t kRowCount = std::size(kRows);
// The rows run from index 0 to 81, so kTemplateSize has to be 82. The same constant bounds the
// loop in UpdateFromProperties; a row added without raising it stops the build here instead of
// being skipped there. A new property needs its row, its place in the display order and the larger
// size together.
static_assert(kRowCount == CLeafNode::kTemplateSize, "the leaf template has one row per property");
// This compares lengths only. An order that lists one index twice and leaves another out still has
// the right length, and the next check is there to catch it.
static_assert(std::size(kOrder) == CLeafNode::kTemplateSize, "the display order lists every property");

// A row's index is its identity: records, edits and the class's property constants are all
// addressed by it. Two swapped rows would compile and then give one property the name, limits and
// default of another. The display order carries no such meaning, so moving a property in the panel
// means changing kOrder and leaving kRows alone.
static_assert(TemplateRowsComplete(kRows, kOrder), "rows in template order, every index once in the display order");

// The one source for the build call and the three getters below, so records, order and seed names
// come from the same tables. It returns a reference, and the getters hand out references to its
// members, so the template must outlive their callers' use of them.
const NodePropertyTemplate& GetLeafTemplate(HostConsole& console)
{
    // The seed names stand in the same order as the seeds in SeedColumn: placement, skin, level of
    // detail. Reordering one without the other would put the wrong name on a seed. The class is
    // given as the template argument, and MakeTemplateRecord is passed along as a function, not
    // called here.
    return KindTemplateFromRows<CLeafNode>(console, {"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"}, kRows, kOrder, MakeTemplateRecord);
}
} // namespace

// Works on counts that the caller supplies, so it can look at vectors as they are at run time,
// which the compile-time checks on the tables above cannot do.
void CLeafNode::CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount)
{
    // Equal counts are all that can be compared here, since no indices are passed; which index
    // stands where is covered by the check on kRows and kOrder. The two names identify the leaf
    // and its template to the check.
    RequireMatchingPropertyOrder(console, "LeafNode", kTemplateName, nRecordCount, nOrderCount);
}

// Lets the template be requested without reading anything from it.
void CLeafNode::BuildPropertyTemplate()
{
    // The returned reference is dropped on purpose; the call is made for the build alone. It goes
    // through the same function as the getters, so it cannot produce a template that differs from
    // theirs.
    GetLeafTemplate(GetHostServices());
}

// Records in template order, so position i describes the node's record i. UpdateFromProperties
// relies on this when it reads the row flags and the record with one index.
const std::vector<PropertyTemplateRecord>& CLeafNode::GetPropertyTemplate() const
{
    // Defaults are in the unit the node's code expects, not always the one a reader would guess.
    // "Placement:Angle" starts at 0.35, which PlaceLeaf multiplies by 180 to turn the frame by 63
    // degrees.
    return GetLeafTemplate(GetHostServices()).m_vRecords;
}

// Maps a display position to a template index, not the other way round. Position 0 holds 45, so
// "Placement:Weld" comes first, and "Leaves:Size", which is index 0, stands at position 12.
const std::vector<int32_t>& CLeafNode::GetPropertyOrder() const
{
    // Use the value found here to index the records; using the position itself would pick another
    // property wherever the two orders differ.
    return GetLeafTemplate(GetHostServices()).m_vOrder;
}

// Three names for the whole class, not one per property: many rows share a seed, and rows marked
// kNoSeed have no name in this list.
const std::vector<std::string>& CLeafNode::GetSeedNames() const
{
    // Returned by reference like the records and the order, so a caller that wants to change the
    // list has to copy it first.
    return GetLeafTemplate(GetHostServices()).m_vSeedNames;
}
