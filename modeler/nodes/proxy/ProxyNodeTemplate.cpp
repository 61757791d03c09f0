// The proxy's property template: one row per property in template order with
// its four flag bytes, the display order, and the build that turns them into
// the class's record vector, order vector and seed name.

#include "nodes/proxy/ProxyNode.h"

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
constexpr float kMax = FLT_MAX;
constexpr uint32_t kBool = ZEL_TYPE_BOOLEAN;
constexpr uint32_t kInt = ZEL_TYPE_INTEGER;
constexpr uint32_t kReal = ZEL_TYPE_REAL;

// Byte 3 bit 4 (0x10) marks the rows the bar lists as advanced.
constexpr uint32_t Plain = FlagBytes(0xA0, 0x00, 0x00, 0x01);
constexpr uint32_t PlainAdvanced = FlagBytes(0xA0, 0x00, 0x00, 0x11);
// A weighted table of Geometry, Material and Weight whose geometry list
// starts with "Spikes".
constexpr uint32_t MeshGroup = FlagBytes(0xA0, 0x07, 0x00, 0x05);
constexpr uint32_t Curve = FlagBytes(0xF2, 0x00, 0x00, 0x01);
constexpr uint32_t CurveAdvanced = FlagBytes(0xF2, 0x00, 0x00, 0x11);
constexpr uint32_t ToggleAdvanced = FlagBytes(0xF0, 0x00, 0x00, 0x11);

// A row; every row draws from the skin seed and holds its variance as a Real.
constexpr TemplateRow P(int nIndex, const char* pName, uint32_t eType, float fDefault, float fVariance, float fMin,
                        float fMax, uint32_t uiFlagBytes)
{
    return TemplateRow{nIndex, pName, eType, eType, fDefault, kReal, fVariance, fMin, fMax, CProxyNode::kSeedSkin,
                       uiFlagBytes};
}

// clang-format off
constexpr TemplateRow kRows[] = {
    P(0, "Geometry:Spike height", kReal, 20, 0.5f, 0, kMax, Plain),
    P(1, "Geometry:Spike radius", kReal, 1, 0.5f, 0, kMax, PlainAdvanced),
    P(2, "Geometry:Mesh", kInt, 0, 0, 0, 1, MeshGroup).Profile(4),
    P(3, "Rotation:Up", kReal, 0, 0.5f, 0, kMax, Curve),
    P(4, "Rotation:Out", kReal, 0, 0, 0, kMax, Curve),
    P(5, "Rotation:Right", kReal, 0, 0, 0, kMax, Curve),
    P(6, "Collision:Global scale", kReal, 1, 0, 0, kMax, CurveAdvanced),
    P(7, "Collision:Self scale", kReal, 1, 0, 0, kMax, CurveAdvanced),
    P(8, "Collision:Weight scale", kReal, 1, 0, 0, kMax, CurveAdvanced),
    P(9, "Collision:Allow", kBool, 1, 0, 0, 1, ToggleAdvanced),
};

// Display position -> template index: the rotations, the geometry, then
// "Collision:Allow" before the three scales.
constexpr int32_t kOrder[] = {3, 4, 5, 0, 1, 2, 9, 6, 7, 8};
// clang-format on

constexpr size_t kRowCount = std::size(kRows);
static_assert(kRowCount == CProxyNode::kTemplateSize, "the proxy template has one row per property");
static_assert(std::size(kOrder) == CProxyNode::kTemplateSize, "the display order lists every property");

static_assert(TemplateRowsComplete(kRows, kOrder), "rows in template order, every index once in the display order");

const NodePropertyTemplate& GetProxyTemplate(HostConsole& console)
{
    return KindTemplateFromRows<CProxyNode>(console, {"Random Seeds:Skin"}, kRows, kOrder, MakeTemplateRecord);
}
} // namespace

void CProxyNode::CheckPropertyOrder(HostConsole& console, size_t nRecordCount, size_t nOrderCount)
{
    RequireMatchingPropertyOrder(console, "ProxyNode", kTemplateName, nRecordCount, nOrderCount);
}

void CProxyNode::BuildPropertyTemplate()
{
    GetProxyTemplate(GetHostServices());
}

const std::vector<PropertyTemplateRecord>& CProxyNode::GetPropertyTemplate() const
{
    return GetProxyTemplate(GetHostServices()).m_vRecords;
}

const std::vector<int32_t>& CProxyNode::GetPropertyOrder() const
{
    return GetProxyTemplate(GetHostServices()).m_vOrder;
}

const std::vector<std::string>& CProxyNode::GetSeedNames() const
{
    return GetProxyTemplate(GetHostServices()).m_vSeedNames;
}
