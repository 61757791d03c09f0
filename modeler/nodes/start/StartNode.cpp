/*
 * Defines the tree-wide settings as a table of property rows and gives the root node its identity,
 * seeds, child placement and file block. The table, its display order and the seed names are built
 * together on first request and shared by all root nodes; the constructor sizes a node's records
 * and seeds from them. A row's position in the table is its index, and record reads, generator
 * rules and the display order all rely on it. Child placement combines the sink and roll records
 * with the ground radius, which is saved so that a loaded node can place children before its next
 * compute.
 */
#include "nodes/start/StartNode.h"

#include "ZelMasterXMLInterface.h"
#include "ZelMatrix3.h"
#include "ZelPropertyType.h"
#include "ZelVector3.h"
#include "node/NodePropertyRecord.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace
{
// Change flags of a template row.
const unsigned kDirty = 0x1;      // a change marks the node dirty
const unsigned kGeometry = 0x2;   // ... and its geometry
const unsigned kDependants = 0x4; // a change re-runs the dependant enabling rule
const unsigned kFull = 0x8;       // not listed in the property bar's basic mode

const float kPi = 3.14159265358979f;

// Common base of the row builders below: it spreads the flag bits over the record's switches and
// sets an integer zero variance. Each row gets seed index -1, for which GetSeed answers null.
PropertyTemplateRecord Describe(const char* pPath, uint32_t eType, const ZelVariant& value, unsigned uiFlags)
{
    PropertyTemplateRecord record;
    record.m_strName = pPath;
    record.m_eType = eType;
    record.m_vDefault = value;
    record.m_vVariance = ZelVariant::FromInt(0);
    record.m_nSeedIndex = -1;
    record.m_bAffectsSkeleton = (uiFlags & kDirty) != 0;
    record.m_bAffectsGeometry = (uiFlags & kGeometry) != 0;
    record.m_bUpdatesDependents = (uiFlags & kDependants) != 0;
    record.m_bAdvanced = (uiFlags & kFull) != 0;
    return record;
}

// The integer zero variance from Describe is replaced by a float one, so that default and variance
// have the same type. Rows pass FLT_MAX or -FLT_MAX where a side is meant to be open.
PropertyTemplateRecord Real(const char* pPath, float fDefault, float fMin, float fMax, unsigned uiFlags)
{
    PropertyTemplateRecord record = Describe(pPath, ZEL_TYPE_REAL, ZelVariant::FromFloat(fDefault), uiFlags);
    record.m_vVariance = ZelVariant::FromFloat(0.0f);
    record.m_fMin = fMin;
    record.m_fMax = fMax;
    return record;
}

// The bounds are kept as floats, which hold whole numbers exactly up to 16777216. The largest
// bound in the table, 10000000, is therefore stored without rounding.
PropertyTemplateRecord Int(const char* pPath, int32_t nDefault, int32_t nMin, int32_t nMax, unsigned uiFlags)
{
    PropertyTemplateRecord record = Describe(pPath, ZEL_TYPE_INTEGER, ZelVariant::FromInt(nDefault), uiFlags);
    record.m_fMin = static_cast<float>(nMin);
    record.m_fMax = static_cast<float>(nMax);
    return record;
}

// An Integer holding the index of the chosen item; no clamp applies.
PropertyTemplateRecord Options(const char* pPath, int32_t nDefault, std::vector<std::string> items, unsigned uiFlags)
{
    PropertyTemplateRecord record = Describe(pPath, ZEL_TYPE_INTEGER, ZelVariant::FromInt(nDefault), uiFlags);
    record.m_fMin = 0.0f;
    // The highest valid index, so five items give 4. It has to be read before the list is moved
    // away on the next line, and the list must not be empty, because size() - 1 is unsigned and
    // would wrap around.
    record.m_fMax = static_cast<float>(items.size() - 1);
    record.m_vOptions = std::move(items);
    return record;
}

PropertyTemplateRecord Bool(const char* pPath, bool bDefault, unsigned uiFlags)
{
    return Describe(pPath, ZEL_TYPE_BOOLEAN, ZelVariant::FromBool(bDefault), uiFlags);
}

// The default is an empty text that carries the row's own type, so one builder serves both the
// file name and the string rows.
PropertyTemplateRecord Text(uint32_t eType, const char* pPath, unsigned uiFlags)
{
    return Describe(pPath, eType, ZelVariant::FromText(eType, std::string()), uiFlags);
}

// "4096x4096" down to "128x128": the larger side is halved in turn, the
// width first.
std::vector<std::string> AtlasSizeItems()
{
    std::vector<std::string> items;
    int nWidth = 4096;
    int nHeight = 4096;
    // Equal sides halve the width, unequal ones the height: 4096x4096, 2048x4096, 2048x2048,
    // 1024x2048, 1024x1024 and so on. After "128x128" the width drops to 64 and the loop ends with
    // 11 items. The atlas row's default index 4 is thus "1024x1024"; changing the start size or
    // the step shifts what a stored index means.
    while (nWidth > 64)
    {
        char acItem[32];
        std::snprintf(acItem, sizeof(acItem), "%dx%d", nWidth, nHeight);
        items.emplace_back(acItem);
        if (nWidth < nHeight)
            nHeight /= 2;
        else
            nWidth /= 2;
    }
    return items;
}

// Three lists that must agree: the rows by template index, the template index for each display
// position, and the seed names by seed index.
struct TemplateData
{
    std::vector<PropertyTemplateRecord> m_vTemplate;
    std::vector<int32_t> m_vOrder;
    std::vector<std::string> m_vSeedNames;
};

TemplateData MakeTemplateData()
{
    TemplateData data;
    // The trailing numbers are the row indices. A row inserted or removed in the middle shifts all
    // later ones and breaks the k* constants, the literal indices in StartGeneratorRules and the
    // display order. A new row belongs at the end, with kTemplateSize raised and its index added
    // to the order.
    data.m_vTemplate = {
        Real("Shape:Radius", 10.0f, 0.0f, FLT_MAX, kDirty), // 0
        Real("Shape:Sink", 0.0f, -FLT_MAX, FLT_MAX, kDirty), // 1
        Real("Shape:Roll", 0.0f, -FLT_MAX, FLT_MAX, kDirty), // 2
        Int("Level of Detail:Count", 3, 1, 3, 0), // 3
        Real("Level of Detail:Near", 100.0f, 0.0f, FLT_MAX, 0), // 4
        Real("Level of Detail:Far", 300.0f, 0.0f, FLT_MAX, 0), // 5
        Real("Level of Detail:Billboard start", 400.0f, 0.0f, FLT_MAX, 0), // 6
        Real("Level of Detail:Billboard end", 500.0f, 0.0f, FLT_MAX, 0), // 7
        Options("Level of Detail:Preview style", 0, {"Manual", "Use screen area"}, 0), // 8
        Real("Level of Detail:Transition range", 1.0f, 0.0f, 1.0f, 0), // 9
        Bool("Level of Detail:Enabled", false, kDependants), // 10
        Real("Leaf Collision:Cull tolerance", 0.45f, 0.0f, FLT_MAX, 0), // 11
        Bool("Leaf Collision:Cull", false, kFull), // 12
        Bool("Leaf Collision:Spread out", false, kFull), // 13
        Bool("Leaf Collision:Restore culled", false, kFull), // 14
        Real("Leaf Collision:Spread factor", 1.0f, 0.0f, FLT_MAX, 0), // 15
        // 16
        Options("Leaf Collision:Automatic", 4,
                {"None", "Cull", "Spread", "Spread then cull", "Cull then spread"}, kFull),
        Bool("Leaf Collision:Restore spread", false, kFull), // 17
        Bool("Leaf Collision:Enabled", false, kDependants), // 18
        Bool("APEX:Enable breaking", false, kFull), // 19
        Real("APEX:Joint break force", 1000.0f, 0.0f, FLT_MAX, kFull), // 20
        Real("APEX:Joint break torque", 1000.0f, 0.0f, FLT_MAX, kFull), // 21
        Real("APEX:Joint spring force", 2000.0f, 0.0f, FLT_MAX, kFull), // 22
        Real("APEX:Joint damping", 500.0f, 0.0f, FLT_MAX, kFull), // 23
        Real("APEX:Branch swing range", 50.0f, 0.0f, FLT_MAX, kFull), // 24
        Real("APEX:Plastic threshold angle", 30.0f, 0.0f, FLT_MAX, kFull), // 25
        Real("APEX:Length moment", 1.0f, 0.0f, FLT_MAX, kFull), // 26
        Real("APEX:Radial moment", 0.1f, 0.0f, FLT_MAX, kFull), // 27
        Real("APEX:Projectiles:Size", 1.0f, 0.0f, FLT_MAX, kFull), // 28
        Real("APEX:Projectiles:Density", 0.1f, 0.0f, FLT_MAX, kFull), // 29
        Real("APEX:Projectiles:Spread", 0.5f, 0.0f, FLT_MAX, kFull), // 30
        Real("APEX:Projectiles:Speed", 100.0f, 0.0f, FLT_MAX, kFull), // 31
        Real("APEX:Projectiles:Variation", 0.0f, 0.0f, FLT_MAX, kFull), // 32
        Bool("Degradation:Enabled", false, kDependants), // 33
        Real("Degradation:Segments scalar", 1.0f, 0.0f, 1.0f, kFull), // 34
        Bool("Degradation:Allow welding", true, kFull), // 35
        Bool("Degradation:Allow collision", true, kFull), // 36
        Bool("Degradation:Draw proxies as spikes", true, kFull), // 37
        Bool("Interactive Degradation:Enabled", false, kDependants), // 38
        Real("Interactive Degradation:Segments scalar", 1.0f, 0.0f, 1.0f, kFull), // 39
        Bool("Interactive Degradation:Allow welding", false, kFull), // 40
        Bool("Interactive Degradation:Allow skin compute", true, kFull), // 41
        Bool("Interactive Degradation:Allow propagation", false, kFull), // 42
        Bool("Interactive Degradation:Low detail navigation", false, 0), // 43
        Bool("Interactive Degradation:Allow curve edit compute", true, kFull), // 44
        Bool("File:Use compression", true, kFull), // 45
        Bool("File:Embed geometry", true, kDependants | kFull), // 46
        Bool("File:Compute AO on load", false, kFull), // 47
        Bool("File:Fix leaf winding", false, kFull), // 48
        Bool("File:Maximize compatibility", false, 0), // 49
        Real("Degradation:Frequency scalar", 1.0f, 0.0f, 1.0f, 0), // 50
        Bool("Interactive Degradation:Allow force compute", false, kFull), // 51
        Text(ZEL_TYPE_FILENAME, "APEX:Leaf Particles:Wind asset", kFull), // 52
        Real("APEX:Break size scale", 1.0f, 0.0f, FLT_MAX, kFull), // 53
        Text(ZEL_TYPE_STRING, "Custom:User data 1", kFull), // 54
        Text(ZEL_TYPE_STRING, "Custom:User data 2", kFull), // 55
        Text(ZEL_TYPE_STRING, "Custom:User data 3", kFull), // 56
        Text(ZEL_TYPE_STRING, "Custom:User data 4", kFull), // 57
        Text(ZEL_TYPE_STRING, "Custom:User data 5", kFull), // 58
        Real("APEX:Gravity", -32.0f, -FLT_MAX, FLT_MAX, kFull), // 59
        // 60
        Options("APEX:Rest State:Action", 1,
                {"Don't try", "Filter only", "Find rest state"}, kDirty | kGeometry | kDependants | kFull),
        Real("APEX:Rest State:Gravity", 0.0f, -FLT_MAX, FLT_MAX, kFull), // 61
        Int("APEX:Rest State:Max iteration w/o improvement", 50, 0, 100000, kFull), // 62
        Int("APEX:Rest State:Max iterations until sleep", 10000, 0, 100000, kFull), // 63
        Int("APEX:Solver iterations", 20, 0, 100000, kFull), // 64
        Real("APEX:Cross scale 1", 1.25f, -FLT_MAX, FLT_MAX, kFull), // 65
        Real("APEX:Cross scale 2", 1.25f, -FLT_MAX, FLT_MAX, kFull), // 66
        Real("APEX:Rest State:Filter scalar", 1.2f, 0.0f, FLT_MAX, kFull), // 67
        Real("APEX:Broken moment multiplier", 0.05f, 0.0f, FLT_MAX, kFull), // 68
        Real("APEX:Distribute mass", 0.5f, 0.0f, 1.0f, kFull), // 69
        Real("APEX:Mass scalar", 1.0f, 0.0f, FLT_MAX, kFull), // 70
        Bool("Proxy Collision:Automatic", false, 0), // 71
        Bool("Proxy Collision:Cull", false, kFull), // 72
        Bool("Proxy Collision:Restore culled", false, kFull), // 73
        Real("Proxy Collision:Scale", 1.0f, 0.0f, FLT_MAX, 0), // 74
        Options("Generation:Geometry:Branches/Caps", 0, {"Triangles", "Quads"}, kFull), // 75
        Options("Generation:Geometry:Leaves/Fronds/Meshes", 0, {"Triangles", "Quads"}, kFull), // 76
        Options("Generation:Geometry:Subdivision", 0, {"Triangles", "Quads"}, kFull), // 77
        Options("Leaf Collision:Style", 2, {"Classic", "Accelerated", "Best guess"}, kFull), // 78
        Bool("Degradation:Use lowest LOD mesh", true, kFull), // 79
        Bool("Compile:Make billboards", true, kDependants), // 80
        Bool("Compile:Horizontal billboard", true, kDependants), // 81
        Options("Compile:Billboard atlas size", 4, AtlasSizeItems(), 0), // 82
        Bool("Leaf Collision:View based", false, kDependants), // 83
        Options("Leaf Collision:Collision test", 0, {"Favor speed", "Favor accuracy"}, 0), // 84
        Real("Level of Detail:Screen area scale", 1.0f, 0.0f, 5.0f, 0), // 85
        // 86
        Options("Lightmap:Target resolution", 3,
                {"16", "32", "64", "128", "256", "512", "1024", "2048", "4096"}, 0),
        Options("Lightmap:Display multiplier", 0, {"x1 (Same as target)", "x2", "x4", "x8"}, 0), // 87
        Real("Lightmap:World units scale", 30.48f, 0.0f, FLT_MAX, 0), // 88
        Int("Global:Randomize with seed", 0, 0, 10000000, 0), // 89
    };
    // Held as a Boolean false and a Real 0; both read as 0.
    for (int nIndex : {75, 76, 77})
        data.m_vTemplate[static_cast<size_t>(nIndex)].m_vDefault = ZelVariant::FromBool(false);
    // Only the default is replaced; the row stays an integer one with the range 0 to 10000000.
    data.m_vTemplate[CStartNode::kRandomizeWithSeed].m_vDefault = ZelVariant::FromFloat(0.0f);

    // A permutation of 0 to 89 with each index exactly once. Position 0 shows row 75 and position
    // 3 shows row 0, the radius. An index left out would have no display position, and a repeated
    // one would have two.
    data.m_vOrder = {75, 76, 77, 0,  1,  2,  10, 8,  3,  4,  5,  6,  7,  9,  85, 80, 81, 82,
                     86, 87, 88, 18, 78, 16, 15, 13, 17, 11, 84, 12, 14, 83, 71, 74, 72, 73,
                     33, 35, 36, 79, 37, 34, 50, 38, 42, 41, 40, 51, 44, 39, 43, 64, 19, 59,
                     53, 20, 21, 22, 23, 24, 25, 26, 27, 65, 66, 68, 69, 70, 60, 61, 62, 63,
                     67, 52, 28, 29, 30, 31, 32, 89, 45, 46, 47, 48, 49, 54, 55, 56, 57, 58};
    // The length of this list also sets how many seed streams each node holds.
    data.m_vSeedNames = {"Random Seeds:Physics"};
    return data;
}

// Built on first use; a function-local static is initialised once even when
// compute workers ask for it first.
const TemplateData& GetTemplateData()
{
    static const TemplateData data = MakeTemplateData();
    return data;
}
} // namespace

// The first node made also triggers the build of the shared tables. Seeds are sized by the name
// list, so seed i belongs to name i, and the records by the template, so that each row has its
// record. The disc skin exists from here on, which lets GetGroundDisc and the drawing dereference
// it without a check.
CStartNode::CStartNode() : m_vSeeds(GetTemplateData().m_vSeedNames.size()), m_pDisc(std::make_unique<NodeSkin>())
{
    Records().Reset(GetPropertyTemplate().size());
}

CStartNode::~CStartNode() = default;

ZelGuid CStartNode::GetClassId() const
{
    return ZelGuid{{0x1D80ED0Cu, 0x48A7BDC0u, 0x6D1D8D82u, 0xB2D625F3u}};
}

const char* CStartNode::GetTypeName() const
{
    return "Tree";
}

const char* CStartNode::GetKindName() const
{
    return "Tree";
}

ZelGuid CStartNode::GetKindId() const
{
    // The identifier's fields (32, 16, 32, 32 and 16 bits: C61B68C2, 9775,
    // 3BB74696, 75ED2A20, 80AB) packed byte by byte, little-endian, into the
    // four words.
    return ZelGuid{{0xC61B68C2u, 0x46969775u, 0x2A203BB7u, 0x80AB75EDu}};
}

const std::vector<std::string>& CStartNode::GetSeedNames() const
{
    return GetSeedNameList();
}

const std::vector<PropertyTemplateRecord>& CStartNode::GetPropertyTemplate() const
{
    return BuildTemplate();
}

const std::vector<int32_t>& CStartNode::GetPropertyOrder() const
{
    return GetDisplayOrder();
}

RandomStream* CStartNode::GetSeed(int nIndex)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With a single seed name only index 0 passes. The pointer leads into the node's own
    // vector and must not outlive the node.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_vSeeds.size())
        return nullptr;
    return &m_vSeeds[static_cast<size_t>(nIndex)];
}

void CStartNode::BuildPropertyTemplate()
{
    // Called only for its effect of building the tables; the returned reference is dropped.
    BuildTemplate();
}

const std::vector<PropertyTemplateRecord>& CStartNode::BuildTemplate()
{
    // The reference points into the function-local static, so it stays valid as nodes come and go.
    return GetTemplateData().m_vTemplate;
}

const std::vector<int32_t>& CStartNode::GetDisplayOrder()
{
    return GetTemplateData().m_vOrder;
}

const std::vector<std::string>& CStartNode::GetSeedNameList()
{
    return GetTemplateData().m_vSeedNames;
}

// Turns the radial and angle fractions into a point on the disc and a frame about the up axis.
// With radius 10, sink 1 and roll 0, fStart 0.5 and fAngle 0.25 give a quarter turn, the position
// (0, 5, -1) and a frame turned by 180 degrees. StartHandDrawnEditing::GetHandDrawnRange undoes
// this mapping, so a change to the roll, sink or radius terms must be made there as well.
bool CStartNode::ComputeChildFrame(float fStart, float fAngle, ZelVector3& vPosition, ZelMatrix3& matFrame,
                                   ZelMatrix3& matStartFrame, float& fBaseDistance, PlacementContext*, uint32_t,
                                   CNodeGenerator*, bool)
{
    // A missing record counts as 0, which leaves the disc at height 0 and unturned.
    const NodePropertyRecord* pSink = Records().GetPropertyRecord(kShapeSink);
    const NodePropertyRecord* pRoll = Records().GetPropertyRecord(kShapeRoll);
    const float fSink = pSink != nullptr ? pSink->GetFloat() : 0.0f;
    const float fRoll = pRoll != nullptr ? pRoll->GetFloat() : 0.0f;

    // In radians: a full fAngle of 1 is one whole turn, while a roll of 1 is only half a turn.
    const float fTurn = 2.0f * kPi * fAngle + kPi * fRoll;
    vPosition = ZelVector3(std::cos(fTurn) * fStart * m_fRadius, std::sin(fTurn) * fStart * m_fRadius, -fSink);
    // RotateAxis turns the matrix it is called on, so whatever the caller passed in has to be
    // cleared first.
    matFrame.SetIdentity();
    // The same turn as above but in degrees, plus a quarter turn: 360 per unit of angle and 180
    // per unit of roll. Both lines must change together, or children would no longer face in line
    // with their position.
    matFrame.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), 360.0f * fAngle + 90.0f + 180.0f * fRoll);
    // The root adds no tilt of its own, so the start frame equals the final one, and the distance
    // at the base is 0 wherever the child sits.
    matStartFrame = matFrame;
    fBaseDistance = 0.0f;
    return true;
}

// --- model file ---------------------------------------------------------------------------------

void CStartNode::WriteXml(ZelMasterXMLInterface& xml)
{
    // The base block goes first, and ReadXml reads in the same order.
    CNode::WriteXml(xml);
    xml.WriteFloat("m_fRadius", m_fRadius);
    // Read by the compiler, not by this node.
    xml.WriteBool("LOD_enabled", RecordBool(kLodEnabled));
    // The four distances are written even when levels of detail are off; the switch above tells
    // the two cases apart.
    xml.WriteFloat("LOD_near", RecordFloat(kLodNear));
    xml.WriteFloat("LOD_far", RecordFloat(kLodFar));
    xml.WriteFloat("LOD_BB_start", RecordFloat(kBillboardStart));
    xml.WriteFloat("LOD_BB_end", RecordFloat(kBillboardEnd));
    // Relies on the five user data rows being consecutive: records 54 to 58 become "UserData1" to
    // "UserData5". All five entries are written, with an empty text where there is none.
    for (int i = 0; i < 5; ++i)
    {
        // A record the generator has not filled yet holds no text.
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kUserData1 + i);
        // The type is checked before GetText, so a record that is absent or holds another type
        // leads to the empty text.
        const bool bText = pRecord != nullptr && pRecord->GetValue().GetType() == ZEL_TYPE_STRING;
        const std::string strName = "UserData" + std::to_string(i + 1);
        xml.WriteString(strName.c_str(), bText ? pRecord->GetText() : std::string());
    }
    xml.WriteBool("GeometryEmbedded", RecordBool(kEmbedGeometry));
}

// Of the values WriteXml adds after the base block, only the radius is taken back here.
void CStartNode::ReadXml(ZelMasterXMLInterface& xml)
{
    CNode::ReadXml(xml);
    // A missing value reads as 0, which passes the check below and gives no warning. The warning
    // is left for values such as -5, infinity or NaN.
    const float fRadius = xml.ReadFloat("m_fRadius", 0.0f);
    // Children are placed along the radius until the next compute: a value
    // that cannot be a radius is not taken.
    if (std::isfinite(fRadius) && fRadius >= 0.0f)
    {
        m_fRadius = fRadius;
        return;
    }
    PrintWarning("The tree's ground radius in the file is not usable; read as 0.\n");
    // Set outright, because the node may still hold an earlier radius. With 0, ComputeChildFrame
    // puts each child on the up axis at height -Sink until the skeleton is computed.
    m_fRadius = 0.0f;
}
