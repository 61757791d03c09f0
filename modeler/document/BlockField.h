#pragma once

#include "ZelMasterXMLInterface.h"

#include <cstddef>
#include <string>

// One value of a model-file block: the element that holds it and how the
// record's field is written and read. A block is a table of these, and
// writing and reading walk the same table, so the two directions cannot list
// different fields. Make entries with BlockFieldOf.
template <class Record>
struct BlockField
{
    // What reading a present block that lacks the element puts in the field.
    enum class Missing
    {
        KeepCurrent, // the field keeps its value
        TakeInitial, // the field takes the record's initial value
    };

    const char* pElement;
    void (*pfnWrite)(ZelMasterXMLInterface& xml, const char* pElement, const Record& record);
    void (*pfnRead)(const ZelMasterXMLInterface& xml, const char* pElement, Record& record, bool bTakeInitial);
    Missing eMissing;
};

namespace block_field
{
inline void Write(ZelMasterXMLInterface& xml, const char* pName, int nValue)
{
    xml.WriteInt(pName, nValue);
}
inline void Write(ZelMasterXMLInterface& xml, const char* pName, float fValue)
{
    xml.WriteFloat(pName, fValue);
}
inline void Write(ZelMasterXMLInterface& xml, const char* pName, bool bValue)
{
    xml.WriteBool(pName, bValue);
}
inline void Write(ZelMasterXMLInterface& xml, const char* pName, const std::string& strValue)
{
    xml.WriteString(pName, strValue);
}

inline int Read(const ZelMasterXMLInterface& xml, const char* pName, int nDefault)
{
    return xml.ReadInt(pName, nDefault);
}
inline float Read(const ZelMasterXMLInterface& xml, const char* pName, float fDefault)
{
    return xml.ReadFloat(pName, fDefault);
}
inline bool Read(const ZelMasterXMLInterface& xml, const char* pName, bool bDefault)
{
    return xml.ReadBool(pName, bDefault);
}
inline std::string Read(const ZelMasterXMLInterface& xml, const char* pName, const std::string& strDefault)
{
    return xml.ReadString(pName, strDefault);
}

template <class MemberPointer>
struct MemberOf;
template <class Record, class Value>
struct MemberOf<Value Record::*>
{
    using RecordType = Record;
};
} // namespace block_field

// The table entry of one record field; the field's type picks the element's
// encoding (integer, float, boolean or text).
template <auto pMember>
constexpr auto BlockFieldOf(
    const char* pElement,
    typename BlockField<typename block_field::MemberOf<decltype(pMember)>::RecordType>::Missing eMissing =
        BlockField<typename block_field::MemberOf<decltype(pMember)>::RecordType>::Missing::KeepCurrent)
{
    using Record = typename block_field::MemberOf<decltype(pMember)>::RecordType;
    return BlockField<Record>{
        pElement,
        [](ZelMasterXMLInterface& xml, const char* pName, const Record& record) {
            block_field::Write(xml, pName, record.*pMember);
        },
        [](const ZelMasterXMLInterface& xml, const char* pName, Record& record, bool bTakeInitial) {
            static const Record s_initial{};
            record.*pMember = block_field::Read(xml, pName, bTakeInitial ? s_initial.*pMember : record.*pMember);
        },
        eMissing};
}

// Adds the block under the cursor with one child per field, in table order;
// the cursor stays where it was.
template <class Record, std::size_t N>
void WriteBlockFields(ZelMasterXMLInterface& xml, const char* pBlock, const Record& record,
                      const BlockField<Record> (&fields)[N])
{
    xml.AddChild(pBlock);
    for (const BlockField<Record>& field : fields)
        field.pfnWrite(xml, field.pElement, record);
    xml.ToParent();
}

// Reads the block under the cursor into the record. A missing block leaves
// the record as it is and answers false; the cursor stays where it was.
template <class Record, std::size_t N>
bool ReadBlockFields(ZelMasterXMLInterface& xml, const char* pBlock, Record& record,
                     const BlockField<Record> (&fields)[N])
{
    if (!xml.ToChild(pBlock))
        return false;
    for (const BlockField<Record>& field : fields)
        field.pfnRead(xml, field.pElement, record, field.eMissing == BlockField<Record>::Missing::TakeInitial);
    xml.ToParent();
    return true;
}
