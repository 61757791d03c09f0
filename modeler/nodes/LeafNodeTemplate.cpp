// The leaf's property template: one row per property in template order, as
// the property reference lists it (flags as four bytes, PropertyFlagBytes),
// the display order, and the build that turns them into the class's record
// vector, order vector and seed names.

#include "nodes/LeafNode.h"
#include "node/TemplateRowValues.h"

#include "ZelPropertyType.h"
#include "ZelVariant.h"
#include "node/NodePropertyTemplate.h"
#include "node/PropertyFlagBytes.h"
#include "node/PropertyTemplateCheck.h"

#include <cfloat>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Marks an open end of a range: Leaves:Size runs from 0 with no practical upper limit, and the
// mesh rotations are open in both directions.
constexpr float kMax = FLT_MAX;
// These short names keep each table row on one line; MakeRecord passes the type on to choose the
// form of the default value.
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
constexpr uint32_t kReal = ZEL_TYPE_REAL;
// Differs from a variance of 0: Cards:Jitter lists 0 and gets a variance value, while Leaves:Flip
// lists none and its record keeps the default variance.
constexpr float kNone = -1.0f; // no variance listed (no variance in the table is negative)

// The seed numbers come from CLeafNode, so the table follows if they change there. Rows without a
// seed, such as Wind:Group, use -1.
enum SeedColumn : int
{
    kNoSeed = -1,
    kPlacement = CLeafNode::kSeedPlacement,
    kSkin = CLeafNode::kSeedSkin,
    kLod = CLeafNode::kSeedLod
};

// One template record. The spare fields keep the record's defaults unless
// a row sets them: aux id (linked property) -1, aux float (parent cascade)
// 0, aux int A (parent curve preset) 1, aux int B (profile curve preset) 3.
struct Row
{
    // Repeats the row's position so that IsComplete can check it; MakeRecord does not copy it. A
    // row put in the middle without renumbering the ones after it stops the build.
    int nIndex;
    const char* pName;
    uint32_t eType;
    // A float whatever the type, so that one row layout serves them all. MakeRecord hands it to
    // TemplateDefaultValue together with the type.
    float fDefault;
    float fVariance;
    float fMin;
    float fMax;
    int nSeed;
    const char* pLabels; // "|"-separated, label i for value i
    PropertyFlagBytes flags;
    float fAuxFloat = 0.0f;
    int nAuxA = 1;
    int nAuxB = 3;
    bool bStoredAsReal = false; // an Integer whose default is held as a Real

    // Returns a changed copy, which allows chaining inside the constexpr table: Ambient
    // Occlusion:Dimming sets all three spare fields in one expression, and they end up as 1, 4 and
    // 1.
    constexpr Row AuxFloat(float f) const
    {
        Row row = *this;
        row.fAuxFloat = f;
        return row;
    }
    // Called only by rows that need another parent curve preset than 1, for example
    // Placement:Angle with 8.
    constexpr Row AuxA(int n) const
    {
        Row row = *this;
        row.nAuxA = n;
        return row;
    }
    // Sets the profile curve preset when it is not 3: Placement:Max distance uses 9 and
    // Wind:Scalar uses 5.
    constexpr Row AuxB(int n) const
    {
        Row row = *this;
        row.nAuxB = n;
        return row;
    }
    // Changes only how the default is held. The record of Growth:Timing:Sync with, the one row
    // that uses this, is still typed as an integer.
    constexpr Row StoredAsReal() const
    {
        Row row = *this;
        row.bStoredAsReal = true;
        return row;
    }
};

// clang-format off
constexpr Row kRows[] = {
    Row{0, "Leaves:Size", kReal, 4, 0.5f, 0, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{1, "Leaves:Flip", kBool, 1, kNone, 0, kMax, kSkin, nullptr, {0xB0, 0x00, 0x00, 0x11}},
    Row{2, "Cards:Aspect ratio", kReal, 1, 0.1f, 0, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{3, "Cards:X pivot offset", kReal, 0, 0.05f, -0.5f, 0.5f, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{4, "Cards:Y pivot offset", kReal, 0.15f, 0.05f, -0.5f, 0.5f, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{5, "Cards:Jitter", kReal, 0.4f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{6, "Cards:Leaf card offset A", kReal, 0, 1, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{7, "Cards:Leaf card offset B", kReal, 0, 1, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{8, "Cards:Leaf card offset C", kReal, 0, 1, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{9, "Cards:Leaf card offset D", kReal, 0, 1, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{10, "Meshes:Alignment", kReal, 1, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{11, "Meshes:Hang", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{12, "Meshes:Up rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{13, "Meshes:Out rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{14, "Meshes:Right rotation", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{15, "Placement:Max distance", kReal, 4, 0, -kMax, kMax, kPlacement, nullptr, {0xF3, 0x00, 0x04, 0x01}}.AuxB(9),
    Row{16, "Placement:Min distance", kReal, 0.5f, 0, -kMax, kMax, kPlacement, nullptr, {0xF3, 0x00, 0x04, 0x11}}.AuxB(1),
    Row{17, "Placement:Exponent", kReal, 1, 0, -kMax, kMax, kPlacement, nullptr, {0xF2, 0x00, 0x00, 0x11}},
    Row{18, "Placement:Distance", kReal, 0.5f, 0.5f, 0, 1, kPlacement, nullptr, {0xF2, 0x00, 0x00, 0x11}},
    Row{19, "Placement:Angle", kReal, 0.35f, 0, -kMax, kMax, kPlacement, nullptr, {0xF2, 0x00, 0x00, 0x11}}.AuxA(8),
    Row{20, "Leaves:Type", kInt, 0, kNone, 0, 1, kPlacement, nullptr, {0xA0, 0x1F, 0x00, 0x01}},
    Row{21, "Lighting:Local smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{22, "Lighting:Global reference", kReal, 1, 0, 0, kMax, kSkin, nullptr, {0x92, 0x00, 0x00, 0x11}}.AuxA(3),
    Row{23, "Lighting:Global smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{24, "Lighting:Card smoothing", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{25, "Ambient Occlusion:Dimming", kReal, 0, 0, 0, 1, kSkin, nullptr, {0xB3, 0x00, 0x00, 0x11}}.AuxFloat(1.0f).AuxA(4).AuxB(1),
    Row{26, "Ambient Occlusion:Offset", kReal, 0.5f, kNone, -kMax, kMax, kNoSeed, nullptr, {0x30, 0x00, 0x08, 0x11}},
    Row{27, "Ambient Occlusion:Contrast", kReal, 1, kNone, 0, kMax, kNoSeed, nullptr, {0x30, 0x00, 0x08, 0x11}},
    Row{28, "Ambient Occlusion:Min", kReal, 0.3f, kNone, 0, 1, kNoSeed, nullptr, {0x30, 0x00, 0x08, 0x11}},
    Row{29, "Ambient Occlusion:Max", kReal, 1, kNone, 0, 1, kNoSeed, nullptr, {0x30, 0x00, 0x08, 0x11}},
    Row{30, "Level of Detail:Keep override", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0xA0, 0x00, 0x00, 0x11}},
    Row{31, "Level of Detail:Size scale", kReal, 2, 0.1f, 0, kMax, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{32, "Level of Detail:Keep", kReal, 0.25f, 0.1f, 0, kMax, kLod, nullptr, {0xBB, 0x00, 0x00, 0x01}}.AuxB(4),
    Row{33, "Level of Detail:Position influence", kReal, 1, 0, 0, 1, kNoSeed, nullptr, {0xC2, 0x00, 0x24, 0x11}}.AuxFloat(1.0f).AuxA(4),
    Row{34, "Level of Detail:Size influence", kReal, 0, 0, 0, 1, kNoSeed, nullptr, {0xA0, 0x00, 0x00, 0x11}},
    Row{35, "Level of Detail:Fuzziness", kReal, 0.5f, 0, 0, 1, kLod, nullptr, {0x90, 0x00, 0x10, 0x11}},
    Row{36, "Lighting:Range", kReal, 0, 0, 0, 1, kNoSeed, nullptr, {0x81, 0x00, 0x00, 0x11}},
    Row{37, "Placement:Spread scalar", kReal, 1, 0, 0, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{38, "Placement:Cull scalar", kReal, 1, 0, 0, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x11}},
    Row{39, "Placement:Edit leaf collision...", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0x20, 0x00, 0x00, 0x01}},
    Row{40, "Placement:Ignore spread", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0x60, 0x00, 0x00, 0x11}},
    Row{41, "Wind:Scalar", kReal, 1, kNone, -10, 10, kSkin, nullptr, {0xB3, 0x00, 0x00, 0x01}}.AuxB(5),
    Row{42, "Wind:Group", kInt, 0, 0, 0, 1, kNoSeed, "1|2", {0xE0, 0x00, 0x01, 0x11}},
    Row{43, "Level of Detail:Mesh index", kReal, 1, 0, 0, 1, kNoSeed, nullptr, {0xEB, 0x00, 0x04, 0x01}}.AuxB(4),
    Row{44, "Wind:Edit global wind", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0xE0, 0x00, 0x00, 0x19}},
    Row{45, "Placement:Weld", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0xE0, 0x80, 0x00, 0x01}},
    Row{46, "Placement:Surface adhesion", kReal, 1, 0, 0, 1, kPlacement, nullptr, {0xF2, 0x00, 0x00, 0x11}}.AuxB(9),
    Row{47, "Meshes:Face camera", kBool, 0, kNone, 0, kMax, kSkin, nullptr, {0xB0, 0x00, 0x00, 0x00}},
    Row{48, "Meshes:Jitter", kReal, 0, 0, -kMax, kMax, kSkin, nullptr, {0xB3, 0x00, 0x00, 0x01}}.AuxB(1),
    Row{49, "Meshes:Orientation", kInt, 0, 0, 0, 1, kNoSeed, "Default|Sky sensitive|Camera facing", {0xE0, 0x80, 0x00, 0x01}},
    Row{50, "Meshes:Sensitivity:Parent", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{51, "Meshes:Sensitivity:Sky", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{52, "Meshes:Sensitivity:Angle", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{53, "Meshes:Sensitivity:Parent amount", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{54, "Leaves:Use actual size", kBool, 0, kNone, 0, 1, kSkin, nullptr, {0xB0, 0x80, 0x01, 0x11}},
    Row{55, "Growth:Speed scale", kReal, 1, 0, 0, kMax, kPlacement, nullptr, {0xF3, 0x00, 0x40, 0x01}},
    Row{56, "Growth:Start Scalars:Rotation", kReal, 1, 0, 0, kMax, kPlacement, nullptr, {0xF3, 0x00, 0x40, 0x01}},
    Row{57, "Growth:Start Scalars:Orientation", kReal, 1, 0, 0, kMax, kPlacement, nullptr, {0xF3, 0x00, 0x40, 0x01}},
    Row{58, "Growth:Timing:Orientation time", kReal, 2, 0, 0, kMax, kPlacement, nullptr, {0xF2, 0x00, 0x40, 0x01}},
    Row{59, "Growth:Timing:Start %", kReal, 1, 0, 0, 1, kPlacement, nullptr, {0xF2, 0x00, 0x40, 0x01}},
    Row{60, "Growth:Timing:Sync with", kInt, 0, 0, 0, 1, kPlacement, "Parent|Siblings|Parent's start and end|In place", {0xE0, 0x00, 0x40, 0x01}}.StoredAsReal(),
    Row{61, "Growth:Timing:Offset", kReal, 0, 0, -kMax, kMax, kPlacement, nullptr, {0xF2, 0x00, 0x40, 0x01}},
    Row{62, "Growth:Start Scalars:Size", kReal, 0, 0, 0, 1, kPlacement, nullptr, {0xF2, 0x00, 0x40, 0x01}},
    Row{63, "Season:Start distance", kReal, 30, 0.05f, 0, kMax, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{64, "Season:Anatomical sensitivity", kReal, 0.8f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{65, "Season:Change duration", kReal, 0.2f, 0.05f, 0, 1, kSkin, nullptr, {0xB3, 0x00, 0x00, 0x01}},
    Row{66, "Season:Life duration", kReal, 0.2f, 0.05f, 0, 2, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{67, "Season:Visibility", kReal, 0, 0.05f, -1, 1, kSkin, nullptr, {0xB3, 0x00, 0x00, 0x01}}.AuxB(1),
    Row{68, "Season:Visibility style", kInt, 0, 0, 0, 1, kNoSeed, "Pop|Scale|Scale in, pop out|pop in, scale out", {0xE0, 0x80, 0x00, 0x01}},
    Row{69, "Lighting:Global style", kInt, 0, 0, 0, 1, kNoSeed, "Parent curve reference|Anatomical anchor", {0xE0, 0x80, 0x01, 0x01}},
    Row{70, "Lighting:Global anchor", kReal, 0.5f, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{71, "Lighting:Per vertex smoothing", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0xA0, 0x00, 0x00, 0x01}},
    Row{72, "Level of Detail:Collapse:Point %", kReal, 0.65f, 0, 0, 2, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{73, "Level of Detail:Collapse:Line %", kReal, 0.75f, 0, 0, 1, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{74, "Level of Detail:Grow:Point %", kReal, 0.8f, 0, 0, 2, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{75, "Level of Detail:Grow:Size Scale:X", kReal, 1, 0, 0, 2, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{76, "Level of Detail:Grow:Size Scale:Y", kReal, 1, 0, 0, 2, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{77, "Level of Detail:Grow:Size Scale:Z", kReal, 1, 0, 0, 2, kNoSeed, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{78, "Lighting:Puffiness", kReal, 0, 0, 0, 1, kSkin, nullptr, {0xB2, 0x00, 0x00, 0x01}},
    Row{79, "Lightmap:Scale", kReal, 1, 0, 0, kMax, kSkin, nullptr, {0xF2, 0x00, 0x00, 0x01}},
    Row{80, "Placement:Unify orientation", kBool, 0, kNone, 0, 1, kNoSeed, nullptr, {0xE0, 0x80, 0x00, 0x01}},
    Row{81, "Leaves:Ignore size scalar", kBool, 0, kNone, 0, 1, kSkin, nullptr, {0xB0, 0x80, 0x01, 0x01}},
};

// Display position -> template index.
constexpr int32_t kOrder[] = {
    45, 80, 46, 18, 15, 16, 17, 19, 37, 38, 40, 39, 0, 54, 81, 1, 20, 49, 50, 53, 52, 51, 47, 10, 11, 12, 13,
    14, 48, 2, 5, 3, 4, 6, 7, 8, 9, 69, 71, 22, 70, 23, 21, 24, 78, 36, 25, 26, 27, 28, 29, 41, 42, 44, 30, 31,
    32, 33, 34, 35, 43, 72, 73, 74, 75, 76, 77, 55, 62, 57, 56, 60, 59, 61, 58, 63, 64, 65, 66, 67, 68, 79};
// clang-format on

constexpr size_t kRowCount = std::size(kRows);
// IsComplete walks the rows and the display order with a single index, so it depends on this check
// and the next one: both arrays must have exactly the template's size.
static_assert(kRowCount == CLeafNode::kTemplateSize, "the leaf template has one row per property");
// Counts entries only. An order that names one property twice and leaves another out would still
// pass here; IsComplete catches that.
static_assert(std::size(kOrder) == CLeafNode::kTemplateSize, "the display order lists every property");

// Whether the rows are in template order and the order names every index
// exactly once.
constexpr bool IsComplete()
{
    // Marks the indices met so far. When as many entries as there are properties are all in range
    // and none repeats, none can be missing, so no second pass over the array is needed.
    bool abSeen[CLeafNode::kTemplateSize] = {};
    for (size_t i = 0; i < kRowCount; ++i)
    {
        // A row's position is its template index, and the display order refers to rows by that
        // number, so a misplaced row would show up under another property's place.
        if (kRows[i].nIndex != static_cast<int>(i))
            return false;
        // The first entry is 45, so Placement:Weld is displayed first although its record stays at
        // index 45.
        const int32_t nIndex = kOrder[i];
        // The range is tested before the lookup, so a wrong entry is rejected instead of reading
        // outside abSeen.
        if (nIndex < 0 || nIndex >= CLeafNode::kTemplateSize || abSeen[nIndex])
            return false;
        abSeen[nIndex] = true;
    }
    return true;
}
// Evaluated while compiling, so a mistake in either table stops the build instead of mixing up
// properties at run time. A new property needs a row at the end, a place in the display order and
// a larger kTemplateSize.
static_assert(IsComplete(), "rows in template order, every index once in the display order");

// Converts one table row to the record the node classes share. BuildLeafTemplate passes it to
// TemplateFromRows as the conversion to use for the rows.
PropertyTemplateRecord MakeRecord(const Row& row)
{
    PropertyTemplateRecord record;
    // The labels of Wind:Group, "1|2", show value 0 as "1" and value 1 as "2". Rows without labels
    // pass null here.
    record.m_vOptions = SplitTemplateLabels(row.pLabels);
    record.m_strName = row.pName;
    record.m_eType = row.eType;
    // Only the default's type is switched for a row stored as real; m_eType above keeps the row's
    // own type.
    record.m_vDefault = TemplateDefaultValue(row.bStoredAsReal ? kReal : row.eType, row.fDefault);
    // The exact float comparison works because rows without a variance hold this very constant,
    // not a computed value.
    if (row.fVariance != kNone)
        record.m_vVariance = ZelVariant::FromFloat(row.fVariance);
    record.m_nSeedIndex = row.nSeed;
    record.m_fMin = row.fMin;
    record.m_fMax = row.fMax;
    // The three spare fields get their meaning here. Only Ambient Occlusion:Dimming and Level of
    // Detail:Position influence set a parent cascade, both to 1; other rows pass 0.
    record.m_fParentCascade = row.fAuxFloat;
    record.m_nParentCurvePreset = row.nAuxA;
    record.m_nProfileCurvePreset = row.nAuxB;
    // Applied last, to a record whose other fields are already filled from the row.
    ApplyPropertyFlagBytes(record, row.flags);
    return record;
}

NodePropertyTemplate BuildLeafTemplate()
{
    // The seed names are listed as placement, skin and level of detail; keep them in step with the
    // seed numbers in CLeafNode that the rows use.
    NodePropertyTemplate templ = TemplateFromRows({"Random Seeds:Placement", "Random Seeds:Skin", "Random Seeds:Level of detail"}, kRows, kOrder, MakeRecord);
    // Checks the vectors as they were built, while the static asserts above cover only the source
    // tables.
    CLeafNode::CheckPropertyOrder(templ.m_vRecords.size(), templ.m_vOrder.size());
    return templ;
}

// Built once per process, on first use; a function-local static is
// initialised once even when the first request comes from a worker thread.
const NodePropertyTemplate& GetLeafTemplate()
{
    // If the build throws, the static stays uninitialised and the next call runs the build again.
    static const NodePropertyTemplate templ = BuildLeafTemplate();
    return templ;
}
} // namespace

// Takes bare counts, so it can be called without a template. It adds the class and template names
// to the shared check.
void CLeafNode::CheckPropertyOrder(size_t nRecordCount, size_t nOrderCount)
{
    RequireMatchingPropertyOrder("LeafNode", kTemplateName, nRecordCount, nOrderCount);
}

void CLeafNode::BuildPropertyTemplate()
{
    // The result is dropped on purpose: the call is made for its side effect of building the
    // template. Calling it is optional, since each getter below builds the template if it is still
    // needed.
    GetLeafTemplate();
}

const std::vector<PropertyTemplateRecord>& CLeafNode::GetPropertyTemplate() const
{
    // A reference into the one shared template, so all leaves read the same records and no copy is
    // made.
    return GetLeafTemplate().m_vRecords;
}

const std::vector<int32_t>& CLeafNode::GetPropertyOrder() const
{
    // Entry i holds the template index of the property displayed at position i, not the display
    // position of property i.
    return GetLeafTemplate().m_vOrder;
}

const std::vector<std::string>& CLeafNode::GetSeedNames() const
{
    // Comes from the same object as the records, so the names and the seed numbers in those
    // records belong to one build.
    return GetLeafTemplate().m_vSeedNames;
}
