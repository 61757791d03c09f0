#include "node/PropertyFlagBytes.h"

#include "node/TemplateFlagBytes.h"

void ApplyPropertyFlagBytes(PropertyTemplateRecord& record, const PropertyFlagBytes& flags)
{
    // The packed form's decoder; bits 6 and 7 of byte 3 name no flag.
    ApplyFlagBytes(record, FlagBytes(flags.m_auBytes[0], flags.m_auBytes[1], flags.m_auBytes[2],
                                     static_cast<uint8_t>(flags.m_auBytes[3] & 0x3Fu)));
}
