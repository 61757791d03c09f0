#pragma once

#include <cstddef>
#include <cstdint>

// The payload of an asset dragged from an asset pane onto the view: the
// asset kind, its row in the pane (its place in the library's list of the
// kind) and its id, three 32-bit integers in the machine's byte order.
struct AssetDropRecord
{
    // Kinds, each with its own drag type.
    static const int32_t kColorSet = 1;
    static const int32_t kMaterial = 2;
    static const int32_t kMesh = 3;
    static const int32_t kDisplacement = 4;
    static const int32_t kMask = 5;
    static const size_t kPayloadSize = 12;

    int32_t m_nKind = 0;
    int32_t m_nRow = 0;
    int32_t m_nAssetId = 0;

    // The drag type of a kind ("KZ_ColorSet", "KZ_Material", "KZ_Mesh",
    // "KZ_Roughness", "KZ_Mask"); null for any other kind.
    static const char* GetMimeType(int32_t nKind);
    // The kind of a drag type; 0 for an unknown or null one.
    static int32_t GetKindOfMimeType(const char* pMimeType);

    // The 12 payload bytes.
    void ToBytes(unsigned char aBytes[kPayloadSize]) const;
    // False, the record unchanged, for a payload shorter than 12 bytes;
    // bytes beyond the twelfth are ignored.
    bool FromBytes(const unsigned char* pBytes, size_t nSize);
};

static_assert(sizeof(AssetDropRecord) == AssetDropRecord::kPayloadSize, "the payload is three int32");
