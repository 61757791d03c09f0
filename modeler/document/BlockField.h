#pragma once

#include "ZelMasterXMLInterface.h"

#include <cstddef>
#include <string>
#include <variant>

// One value of a model-file block: the element that holds it and the record
// field it belongs to. A block is a table of these, and writing and reading
// walk the same table, so the two directions cannot list different fields.
template <class Record>
struct BlockField
{
    // What reading a present block that lacks the element puts in the field.
    enum class Missing
    {
        KeepCurrent, // the field keeps its value
        TakeInitial, // the field takes the record's initial value
    };

    // The field's type picks the element's encoding.
    using Member = std::variant<int Record::*, float Record::*, bool Record::*, std::string Record::*>;

    const char* pElement;
    Member member;
    Missing eMissing = Missing::KeepCurrent;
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
} // namespace block_field

// Adds the block under the cursor with one child per field, in table order;
// the cursor stays where it was.
template <class Record, std::size_t N>
void WriteBlockFields(ZelMasterXMLInterface& xml, const char* pBlock, const Record& record,
                      const BlockField<Record> (&fields)[N])
{
    xml.AddChild(pBlock);
    for (const BlockField<Record>& field : fields)
        std::visit([&](auto pMember) { block_field::Write(xml, field.pElement, record.*pMember); }, field.member);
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
    const Record initial{};
    for (const BlockField<Record>& field : fields)
    {
        std::visit(
            [&](auto pMember) {
                const bool bInitial = field.eMissing == BlockField<Record>::Missing::TakeInitial;
                record.*pMember = block_field::Read(xml, field.pElement, bInitial ? initial.*pMember : record.*pMember);
            },
            field.member);
    }
    xml.ToParent();
    return true;
}
