// The zone's property template: one row per property in template order with
// its four flag bytes, the display order, and the build that turns them into
// the class's record vector, order vector and seed names.

#include "nodes/zone/ZoneNode.h"

#include "HostServices.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/PropertyTemplateCheck.h"
#include "node/TemplateFlagBytes.h"
#include "node/TemplateRow.h"
#include "node/TemplateRowValues.h"

#include <cfloat>
#include <cstdint>
#include <iterator>

namespace
{
// Stands for an open end of a range: rows from -kMax to kMax accept either sign, rows from 0 to
// kMax only refuse negative values.
constexpr float kMax = FLT_MAX;
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
// Row 23 is declared real, with a range of 0 to 1, but is held as this type through HeldAs.
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
constexpr uint32_t kReal = ZEL_TYPE_REAL;
// For rows that draw on no seed, such as the occlusion rows 15 to 18 and the growth rows 20 to 25.
constexpr int kNoSeed = -1;
// Rows 7 to 11 and 19, which decide where the zone sits and how large it is, draw on this seed.
// The orientation rows 2 to 6 draw on kSkin, so a zone's place and its turn can vary apart.
constexpr int kPlacement = CZoneNode::kSeedPlacement;
constexpr int kSkin = CZoneNode::kSeedSkin;

// With a variance.
constexpr TemplateRow V(int nIndex, const char* pName, uint32_t eType, float fDefault, float fVariance, float fMin,
                        float fMax, int nSeed, uint32_t uiFlagBytes)
{
    // One type serves for the value and its variance. A variance of 0, as in row 0, still leaves
    // the row with a variance type, so it remains a row that can vary.
    return TemplateRow{nIndex, pName, eType, eType, fDefault, eType, fVariance, fMin, fMax, nSeed, uiFlagBytes};
}

// Without one.
constexpr TemplateRow N(int nIndex, const char* pName, uint32_t eType, float fDefault, float fMin, float fMax,
                        int nSeed, uint32_t uiFlagBytes)
{
    // The 0 in place of the variance type is what sets these rows apart from V rows whose variance
    // merely starts at 0.
    return TemplateRow{nIndex, pName, eType, eType, fDefault, 0, 0.0f, fMin, fMax, nSeed, uiFlagBytes};
}

// Byte 3 bit 4 (0x10) marks the rows the bar lists as advanced.
constexpr uint32_t F2 = FlagBytes(0xF2, 0x00, 0x00, 0x01);
constexpr uint32_t F2Advanced = FlagBytes(0xF2, 0x00, 0x00, 0x11);
// Used by row 29. Row 1 spells out the same four bytes itself, so a change here does not reach it.
constexpr uint32_t Toggle = FlagBytes(0xF0, 0x80, 0x00, 0x01);
// Shared by the four occlusion rows 15 to 18, which therefore change together.
constexpr uint32_t Occlusion = FlagBytes(0x30, 0x00, 0x08, 0x11);
// Differs from F2 in byte 0 as well as in its users, rows 23 and 28, so the two cannot be swapped.
constexpr uint32_t Growth = FlagBytes(0xE0, 0x00, 0x00, 0x01);
constexpr uint32_t GrowthAdvanced = FlagBytes(0xE0, 0x00, 0x00, 0x11);

// clang-format off
constexpr TemplateRow kRows[] = {
    V(0, "Meshes:Size", kReal, 1, 0, 0, kMax, kSkin, F2),
    N(1, "Meshes:Use actual size", kBool, 1, 0, kMax, kSkin, FlagBytes(0xF0, 0x80, 0x00, 0x01)),
    V(2, "Placement:Orientation:Alignment", kReal, 0, 0, 0, 1, kSkin, F2Advanced),
    V(3, "Placement:Orientation:Hang", kReal, 0, 0, 0, 1, kSkin, F2Advanced),
    V(4, "Placement:Orientation:Up rotation", kReal, -0.5f, 0, -kMax, kMax, kSkin, F2),
    V(5, "Placement:Orientation:Out rotation", kReal, 0, 0, -kMax, kMax, kSkin, F2),
    V(6, "Placement:Orientation:Right rotation", kReal, 0, 0, -kMax, kMax, kSkin, F2),
    V(7, "Placement:Max distance", kReal, 0, 0, -kMax, kMax, kPlacement, FlagBytes(0xF3, 0x00, 0x04, 0x01)).Profile(9),
    V(8, "Placement:Min distance", kReal, 0, 0, -kMax, kMax, kPlacement, FlagBytes(0xF3, 0x00, 0x04, 0x11)).Profile(1),
    V(9, "Placement:Exponent", kReal, 1, 0, -kMax, kMax, kPlacement, F2Advanced),
    V(10, "Placement:Distance", kReal, 0.5f, 0.5f, 0, 1, kPlacement, F2Advanced),
    V(11, "Placement:Angle", kReal, 0, 0, -kMax, kMax, kPlacement, F2Advanced),
    N(12, "Meshes:Enable", kBool, 0, 0, kMax, kSkin, FlagBytes(0xF0, 0x80, 0x01, 0x01)),
    N(13, "Meshes:Include in model", kBool, 0, 0, kMax, kSkin, FlagBytes(0x70, 0x80, 0x00, 0x01)),
    N(14, "Meshes:Meshes", kInt, 0, 0, 1, kPlacement, FlagBytes(0xA0, 0x07, 0x00, 0x01)),
    N(15, "Ambient Occlusion:Offset", kReal, 0.5f, -kMax, kMax, kNoSeed, Occlusion),
    N(16, "Ambient Occlusion:Contrast", kReal, 1, 0, kMax, kNoSeed, Occlusion),
    N(17, "Ambient Occlusion:Min", kReal, 0.3f, 0, 1, kNoSeed, Occlusion),
    N(18, "Ambient Occlusion:Max", kReal, 1, 0, 1, kNoSeed, Occlusion),
    V(19, "Placement:Radius", kReal, 1, 0, 0, kMax, kPlacement, FlagBytes(0xF2, 0x00, 0x04, 0x01)),
    N(20, "Meshes:Growth:Influence of forces", kReal, 0.5f, 0, 1, kNoSeed, F2Advanced).Profile(5),
    N(21, "Meshes:Growth:Iteration scale", kReal, 1, 0, kMax, kNoSeed, F2Advanced).Profile(5),
    N(22, "Meshes:Growth:Adapt to masks", kBool, 0, 0, 1, kNoSeed, FlagBytes(0xE0, 0x80, 0x00, 0x01)),
    N(23, "Meshes:Growth:Surface Adhesion", kReal, 0, 0, 1, kNoSeed, Growth).HeldAs(kInt),
    N(24, "Meshes:Growth:Constant sink", kReal, 0, 0, kMax, kNoSeed, GrowthAdvanced),
    N(25, "Meshes:Growth:Slope based sink", kReal, 0, 0, kMax, kNoSeed, GrowthAdvanced),
    V(26, "Meshes:Level of detail", kReal, 1, 0, 0, kMax, kSkin, FlagBytes(0x89, 0x00, 0x00, 0x11)).Profile(4),
    N(27, "Meshes:Apply wind", kBool, 0, 0, kMax, kSkin, FlagBytes(0xF0, 0x80, 0x00, 0x11)),
    N(28, "Meshes:Growth:Area influence", kBool, 0, 0, 1, kNoSeed, Growth),
    N(29, "Meshes:Place at origin", kBool, 0, 0, kMax, kSkin, Toggle),
    V(30, "Lightmap:Scale", kReal, 1, 0, 0, kMax, kSkin, F2),
};

// Display position -> template index.
constexpr int32_t kOrder[] = {10, 19, 7, 8, 11, 9, 2, 3, 4, 5, 6, 12, 13, 29, 1, 0,
                              26, 27, 14, 28, 22, 21, 23, 20, 24, 25, 15, 16, 17, 18, 30};
// clang-format on

constexpr size_t kRowCount = std::size(kRows);
// A new property needs a larger kTemplateSize, a row and a place in the display order in the same
// change; otherwise one of these checks stops the build.
static_assert(kRowCount == CZoneNode::kTemplateSize, "the zone template has one row per property");
static_assert(std::size(kOrder) == CZoneNode::kTemplateSize, "the display order lists every property");

// The counts alone would pass an order that names 14 twice and leaves out 28, since it still has
// 31 entries. This check catches that, and rows out of sequence too.
static_assert(TemplateRowsComplete(kRows, kOrder), "rows in template order, every index once in the display order");

// The one way to the template: the build call and the three getters all pass through here, so they
// work from the same rows, order and seed names. It returns a reference, so the template has to
// outlive the call.
const NodePropertyTemplate& GetZoneTemplate(HostConsole& console)
{
    return KindTemplateFromRows<CZoneNode>(console, {"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"}, kRows, kOrder, MakeTemplateRecord);
}
} // namespace

// Adds the zone's names to the two counts and leaves the comparison, and what follows from a
// mismatch, to the shared check.
void CZoneNode::CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount)
{
    RequireMatchingPropertyOrder(console, "ZoneNode", kTemplateName, nRecordCount, nOrderCount);
}

// The returned reference is dropped; the call is made only to have the template built.
void CZoneNode::BuildPropertyTemplate()
{
    GetZoneTemplate(GetHostServices());
}

// Position in this vector is the property index, because the rows are checked to be in template
// order. UpdateFromProperties relies on that when it pairs entry i with record i.
const std::vector<PropertyTemplateRecord>& CZoneNode::GetPropertyTemplate() const
{
    return GetZoneTemplate(GetHostServices()).m_vRecords;
}

// Holds indices into the record vector, not records: entry 0 is 10, the distance, and entry 1 is
// 19, the radius. Reordering the bar means changing kOrder and leaving the rows in place.
const std::vector<int32_t>& CZoneNode::GetPropertyOrder() const
{
    return GetZoneTemplate(GetHostServices()).m_vOrder;
}

// The names come back in the order they are listed in GetZoneTemplate: placement, skin, level of
// detail.
const std::vector<std::string>& CZoneNode::GetSeedNames() const
{
    return GetZoneTemplate(GetHostServices()).m_vSeedNames;
}
