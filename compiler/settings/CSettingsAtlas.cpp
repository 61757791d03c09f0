#include "settings/CSettingsAtlas.h"

namespace
{
const char* const kTypeName = "Atlas";
}

CSettingsAtlas::CSettingsAtlas()
{
    SetName(kTypeName);
}

CSettingsAtlas::~CSettingsAtlas() = default;

const char* CSettingsAtlas::GetTypeName() const
{
    return kTypeName;
}
