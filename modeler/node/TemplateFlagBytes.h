#pragma once

#include <cstdint>

struct PropertyTemplateRecord;

// Node templates given as four flag bytes (byte 0 first). The bytes hold the
// record's 30 behaviour flags in their declared order, lowest bit first: byte
// 0 the curve and invalidation flags (0x30 = random variance and an editable
// value, the defaults), byte 1 the asset references and property-bar
// refreshes, byte 2 dependents, random scale, draw batches and the curve
// shapes, byte 3 saving, hand-drawn refits and the edit kind.
constexpr uint32_t FlagBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return static_cast<uint32_t>(b0) | (static_cast<uint32_t>(b1) << 8) | (static_cast<uint32_t>(b2) << 16) |
           (static_cast<uint32_t>(b3) << 24);
}

// Sets every flag of the record from the packed bytes.
void ApplyFlagBytes(PropertyTemplateRecord& record, uint32_t uiBytes);

// The packed bytes of the record's flags (the inverse of ApplyFlagBytes).
uint32_t GetFlagBytes(const PropertyTemplateRecord& record);
