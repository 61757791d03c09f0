/*
 * Maps asset kinds to drag type names and back, and converts the record to and from raw bytes.
 * Both lookups walk the same table, so an entry added there works in both directions.
 */
#include "model/AssetDropRecord.h"

#include <cstring>

namespace
{
struct MimeEntry
{
    int32_t m_nKind;
    const char* m_pType;
};

const MimeEntry kMimeTypes[] = {{AssetDropRecord::kColorSet, "KZ_ColorSet"},
                                {AssetDropRecord::kMaterial, "KZ_Material"},
                                {AssetDropRecord::kMesh, "KZ_Mesh"},
                                {AssetDropRecord::kDisplacement, "KZ_Roughness"},
                                {AssetDropRecord::kMask, "KZ_Mask"}};
} // namespace

const char* AssetDropRecord::GetMimeType(int32_t nKind)
{
    for (const MimeEntry& entry : kMimeTypes)
    {
        if (entry.m_nKind == nKind)
            return entry.m_pType;
    }
    return nullptr;
}

int32_t AssetDropRecord::GetKindOfMimeType(const char* pMimeType)
{
    if (pMimeType == nullptr)
        return 0;
    for (const MimeEntry& entry : kMimeTypes)
    {
        // The match is exact, including upper and lower case.
        if (std::strcmp(entry.m_pType, pMimeType) == 0)
            return entry.m_nKind;
    }
    return 0;
}

void AssetDropRecord::ToBytes(unsigned char aBytes[kPayloadSize]) const
{
    // FromBytes reads the values back in this same order, so the two must change together.
    const int32_t anValues[3] = {m_nKind, m_nRow, m_nAssetId};
    std::memcpy(aBytes, anValues, kPayloadSize);
}

bool AssetDropRecord::FromBytes(const unsigned char* pBytes, size_t nSize)
{
    if (pBytes == nullptr || nSize < kPayloadSize)
        return false;
    int32_t anValues[3];
    // Copying into local integers puts no alignment demand on pBytes, and the size check above
    // keeps the read within the payload.
    std::memcpy(anValues, pBytes, kPayloadSize);
    m_nKind = anValues[0];
    m_nRow = anValues[1];
    m_nAssetId = anValues[2];
    return true;
}
