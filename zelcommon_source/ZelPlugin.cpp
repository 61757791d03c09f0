/*
 * Copies the type name into a string, taking a null name as empty.
 */
#include "ZelPlugin.h"

ZelPlugin::ZelPlugin() = default;

ZelPlugin::~ZelPlugin() = default;

std::string ZelPlugin::GetTypeNameString() const
{
    const char* pTypeName = GetTypeName();
    return pTypeName != nullptr ? std::string(pTypeName) : std::string();
}
