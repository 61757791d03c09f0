#pragma once

#include "XmlTestHelpers.h"
#include "ZelGuid.h"
#include "document/GuidText.h"

#include <cstdint>
#include <string>

// GUIDs that tell the objects of a test apart by their first word.
namespace document_test
{
inline ZelGuid Guid(uint32_t uiFirst)
{
    return ZelGuid{{uiFirst, 0x11111111u, 0x22222222u, 0x33333333u}};
}

inline std::string GuidText(uint32_t uiFirst)
{
    return GuidToText(Guid(uiFirst));
}
} // namespace document_test
