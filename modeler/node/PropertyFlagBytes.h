#pragma once

#include <cstdint>

struct PropertyTemplateRecord;

// A template record's behaviour flags packed as four bytes: the flags of
// PropertyTemplateRecord in their declared order, eight per byte from bit 0
// of byte 0 (m_bProfileCurve) to bit 5 of byte 3 (m_bInheritedGeometry).
// Node classes whose templates list their flags this way decode them here;
// every flag is set from its bit, so a row states all of them.
struct PropertyFlagBytes
{
    uint8_t m_auBytes[4];
};

// Sets the record's 30 flags from the bytes; bits 6 and 7 of byte 3 are
// spare and ignored.
void ApplyPropertyFlagBytes(PropertyTemplateRecord& record, const PropertyFlagBytes& flags);
