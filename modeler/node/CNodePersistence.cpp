// CNode: the node's part of its model-file element (flags, the edit marker
// and the hand-drawn record).
#include "node/CNode.h"

#include "ZelBase64.h"
#include "ZelMasterXMLInterface.h"
#include "ZelNumberText.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <type_traits>

namespace
{
// Whole vectors are copied to and from the file as raw bytes, so padding or an added member would
// change the layout of each saved block. These checks stop the build before that happens.
static_assert(sizeof(ZelVector3) == 12 && std::is_trivially_copyable<ZelVector3>::value,
              "hand-drawn points are stored as three raw floats");
// WriteXml writes only m_af while ReadFixed fills a whole ZelMatrix3. The two agree only as long
// as the nine floats are all the struct holds.
static_assert(sizeof(ZelMatrix3) == 36 && std::is_trivially_copyable<ZelMatrix3>::value,
              "frames are stored as nine raw floats");

template <typename T>
void WriteArray(const CNode& node, ZelMasterXMLInterface& xml, const char* pCountName, const char* pBlockName,
                const std::vector<T>& values)
{
    // WriteBinary takes its size as an int, so the byte count is checked before the cast. For
    // 12-byte points the limit is 178,956,970 entries.
    const size_t nBytes = values.size() * sizeof(T);
    if (nBytes > static_cast<size_t>(INT_MAX))
    {
        node.PrintError("Hand-drawn data '%s' is too large to save (%zu entries).\n", pBlockName, values.size());
        // A zero count keeps the element consistent: ReadArray then reads an empty array and never
        // looks for the block that was not written.
        xml.WriteInt(pCountName, 0);
        return;
    }
    xml.WriteInt(pCountName, static_cast<int>(values.size()));
    // An empty array gets its count but no block, which matches ReadArray returning on a count of
    // 0 before it asks for one.
    if (!values.empty())
        xml.WriteBinary(pBlockName, values.data(), static_cast<int>(nBytes));
}

// Reads one counted array. The count comes from the file and is trusted only
// as far as the block holds entries: a larger count (or a missing or broken
// block) keeps what can be decoded and reports the rest.
template <typename T>
void ReadArray(const CNode& node, const ZelMasterXMLInterface& xml, const char* pCountName, const char* pBlockName,
               std::vector<T>& values)
{
    // A missing count reads as 0, so an element without this array gives an empty one and no
    // warning.
    const int nCount = xml.ReadInt(pCountName, 0);
    // Clearing comes before the early returns, so none of them can leave entries from before the
    // load.
    values.clear();
    if (nCount == 0)
        return;
    if (nCount < 0)
    {
        node.PrintWarning("Hand-drawn data '%s' has the count %d; read as empty.\n", pBlockName, nCount);
        return;
    }
    const std::string strText = xml.ReadString(pBlockName, std::string());
    // Four base64 characters give three bytes, and a remainder of 2 or 3 characters gives 1 or 2
    // more. Padding characters are counted too, so this is an upper bound and Base64Decode still
    // has the last word.
    const size_t nDecodable = strText.size() / 4 * 3 + (strText.size() % 4) * 6 / 8;
    // The allocation is bounded by the text and not by the count alone. A count of 1000 with 32
    // characters of text gives 24 bytes, so two 12-byte points are taken.
    const size_t nTake = std::min(static_cast<size_t>(nCount), nDecodable / sizeof(T));
    if (nTake > 0)
    {
        values.resize(nTake);
        if (!Base64Decode(strText, values.data(), static_cast<int>(nTake * sizeof(T))))
        {
            // The entries made by resize are dropped, so a failed decode cannot pass zeros or
            // half-decoded data on as points. The return also keeps the warning about missing
            // entries from following this one.
            values.clear();
            node.PrintWarning("Hand-drawn data '%s' is not valid base64; read as empty.\n", pBlockName);
            return;
        }
    }
    if (nTake < static_cast<size_t>(nCount))
        node.PrintWarning("Hand-drawn data '%s' holds %zu of the %d entries its count gives; the rest are left out.\n",
                          pBlockName, nTake, nCount);
}
// A fixed-size block; the value is kept unless the whole block decodes.
template <typename T>
void ReadFixed(const ZelMasterXMLInterface& xml, const char* pName, T& value)
{
    // Decoding goes into a temporary, so a failed read cannot leave the caller's value half
    // overwritten.
    T decoded;
    if (xml.ReadBinary(pName, &decoded, static_cast<int>(sizeof(T))))
        value = decoded;
}
// The flag values of a node element, in the order the writer puts them.
enum FlagValue
{
    kHasProperties,
    kHasSkin,
    kValidPosition,
    kDeleted,
    kEdited,
    kCulled,
    // Has to stay last: it sizes both the name table and the array of views in ReadXml.
    kFlagValueCount
};

// Indexed by FlagValue, so a new flag needs its name at the same position here. A name left out
// would shift the later ones or leave a null pointer at the end.
const char* const kFlagValueNames[kFlagValueCount] = {"HasProperties", "m_bHasSkin", "m_bValidPosition",
                                                      "m_bDeleted",    "m_bEdited",  "m_bCulled"};

// A flag as ZelMasterXMLInterface::ReadBool reads it.
bool ReadBoolValue(std::string_view strValue, bool bDefault)
{
    // A null data pointer marks a value the element lacks, while a present but empty value still
    // goes to the parser. Only the pointer is passed on, so the parser has to find the end of the
    // text itself.
    return strValue.data() != nullptr ? ZelParseBool(strValue.data()) : bDefault;
}
} // namespace

void CNode::WriteXml(ZelMasterXMLInterface& xml)
{
    // The first property record stands for the whole node. Without an edit property there nothing
    // is written, and ReadXml takes the missing value as false.
    const NodePropertyRecord* pFirst = Records().GetPropertyRecord(0);
    if (pFirst != nullptr && pFirst->GetEditProperty() != nullptr)
        xml.WriteBool("HasProperties", true);
    xml.WriteBool("m_bHasSkin", Flags().HasStateFlag(NodeFlags::kStateHasSkin));
    xml.WriteBool("m_bValidPosition", Flags().HasStateFlag(NodeFlags::kStateValidPosition));
    xml.WriteBool("m_bDeleted", Flags().HasNodeFlag(NodeFlags::kNodeDeleted));
    xml.WriteBool("m_bEdited", Flags().HasNodeFlag(NodeFlags::kNodeEdited));
    xml.WriteBool("m_bCulled", Flags().HasStateFlag(NodeFlags::kStateCulled));

    // The absence of the HandDrawn element is itself information: ReadXml takes a loaded node out
    // of its hand-drawn state when it finds none.
    if (!m_pHandDrawn)
        return;
    const HandDrawnRecord& record = *m_pHandDrawn;
    // ToParent at the end pairs with a child that was entered, so a failed AddChild returns
    // without it.
    if (!xml.AddChild("HandDrawn"))
        return;
    WriteArray(*this, xml, "NumHandDrawnPoints", "HandDrawnPoints", record.m_vPathPoints);
    WriteArray(*this, xml, "NumControlPoints", "ControlPoints", record.m_vControlPoints);
    WriteArray(*this, xml, "NumTransformedControlPoints", "TransformedControlPoints",
               record.m_vTransformedControlPoints);
    WriteArray(*this, xml, "NumControlPointOffsets", "ControlPointOffsets", record.m_vControlPointOffsets);
    WriteArray(*this, xml, "NumControlPointStyles", "ControlPointStyles", record.m_vControlPointStyles);
    xml.WriteBinary("m_vecStartPos", &record.m_vecStartPos, sizeof(ZelVector3));
    xml.WriteBinary("m_matStart", record.m_matStart.m_af, sizeof(ZelMatrix3));
    xml.WriteBinary("m_matStartInverse", record.m_matStartInverse.m_af, sizeof(ZelMatrix3));
    xml.WriteFloat("m_fStartSizeScalar", record.m_fStartSizeScalar);
    xml.WriteFloat("m_fControlPointScalar", record.m_fControlPointScalar);
    // The start percents, seed, sink and size scalars from here on belong to the node and not to
    // the record, yet they are saved only for a node that has a record.
    xml.WriteFloat("m_fAbsoluteStartPercent", m_fAbsoluteStartPercent);
    xml.WriteFloat("m_fRelativeStartPercent", m_fRelativeStartPercent);
    xml.WriteFloat("m_fAngleStartPercent", m_fAngleStartPercent);
    // The seed passes through a signed int and is cast back on reading: 4294967295 is written as
    // -1 and returns as 4294967295.
    xml.WriteInt("m_uiSeedId", static_cast<int>(m_uiSeedId));
    xml.WriteFloat("m_fLocalSizeScalar", m_fLocalSizeScalar);
    xml.WriteFloat("m_fSink", m_fSink);
    xml.WriteFloat("m_fInheritedSizeScalar", m_fInheritedSizeScalar);
    xml.ToParent();
}

void CNode::ReadXml(ZelMasterXMLInterface& xml)
{
    // The flags in one pass over the element: every node of a file has them.
    std::string_view astrFlags[kFlagValueCount];
    // The views do not own their text, and all of them are used before the cursor moves to the
    // child element.
    xml.ReadStringViews(kFlagValueNames, kFlagValueCount, astrFlags);
    // The edit properties must exist before the object's property block is read.
    if (ReadBoolValue(astrFlags[kHasProperties], false))
    {
        // A false or missing HasProperties skips this block and does not remove edit properties
        // the node already has.
        Edits().CreateNodeEditProperties(GetPropertyTemplate());
        Edits().ResetEditProperties(GetPropertyTemplate());
    }
    // Each flag falls back to its present state, so a value missing from the file leaves that flag
    // as it was.
    Flags().SetStateFlag(NodeFlags::kStateHasSkin,
                         ReadBoolValue(astrFlags[kHasSkin], Flags().HasStateFlag(NodeFlags::kStateHasSkin)));
    Flags().SetStateFlag(
        NodeFlags::kStateValidPosition,
        ReadBoolValue(astrFlags[kValidPosition], Flags().HasStateFlag(NodeFlags::kStateValidPosition)));
    Flags().SetNodeFlag(NodeFlags::kNodeDeleted,
                        ReadBoolValue(astrFlags[kDeleted], Flags().HasNodeFlag(NodeFlags::kNodeDeleted)));
    Flags().SetNodeFlag(NodeFlags::kNodeEdited,
                        ReadBoolValue(astrFlags[kEdited], Flags().HasNodeFlag(NodeFlags::kNodeEdited)));
    Flags().SetStateFlag(NodeFlags::kStateCulled,
                         ReadBoolValue(astrFlags[kCulled], Flags().HasStateFlag(NodeFlags::kStateCulled)));

    if (!xml.ToChild("HandDrawn"))
    {
        // The file describes a node that is not hand-drawn, so a record left from before the load
        // must not survive it.
        if (m_pHandDrawn)
            GetHandDrawnEditing().LeaveHandDrawn();
        return;
    }
    // An existing record is reused. Its arrays are replaced below, but a start position, frame or
    // record scalar missing from the file keeps the value it had.
    if (!m_pHandDrawn)
        m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    HandDrawnRecord& record = *m_pHandDrawn;
    ReadArray(*this, xml, "NumHandDrawnPoints", "HandDrawnPoints", record.m_vPathPoints);
    ReadArray(*this, xml, "NumControlPoints", "ControlPoints", record.m_vControlPoints);
    ReadArray(*this, xml, "NumTransformedControlPoints", "TransformedControlPoints",
              record.m_vTransformedControlPoints);
    ReadArray(*this, xml, "NumControlPointOffsets", "ControlPointOffsets", record.m_vControlPointOffsets);
    ReadArray(*this, xml, "NumControlPointStyles", "ControlPointStyles", record.m_vControlPointStyles);
    ReadFixed(xml, "m_vecStartPos", record.m_vecStartPos);
    ReadFixed(xml, "m_matStart", record.m_matStart);
    ReadFixed(xml, "m_matStartInverse", record.m_matStartInverse);
    record.m_fStartSizeScalar = xml.ReadFloat("m_fStartSizeScalar", record.m_fStartSizeScalar);
    record.m_fControlPointScalar = xml.ReadFloat("m_fControlPointScalar", record.m_fControlPointScalar);
    // Unlike the record's scalars, the node's own values fall back to fixed defaults, 0 for
    // offsets and the seed and 1 for size factors, and not to what the node held.
    m_fAbsoluteStartPercent = xml.ReadFloat("m_fAbsoluteStartPercent", 0.0f);
    m_fRelativeStartPercent = xml.ReadFloat("m_fRelativeStartPercent", 0.0f);
    m_fAngleStartPercent = xml.ReadFloat("m_fAngleStartPercent", 0.0f);
    m_uiSeedId = static_cast<uint32_t>(xml.ReadInt("m_uiSeedId", 0));
    m_fLocalSizeScalar = xml.ReadFloat("m_fLocalSizeScalar", 1.0f);
    m_fSink = xml.ReadFloat("m_fSink", 0.0f);
    m_fInheritedSizeScalar = xml.ReadFloat("m_fInheritedSizeScalar", 1.0f);
    // This comes after the arrays are replaced, so control points made from the earlier data do
    // not outlive it. A node without a tree model skips the step.
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(this, true);
    // Returns the cursor to the node's element, where the caller had it.
    xml.ToParent();
}
