#pragma once

#include "settings/CSettingsObject.h"

#include <string>

// The document's Textures settings: image formats, size limits and file-name
// suffixes of copied textures and atlas pages. All of them are saved and
// read, and all are shown greyed: the output is always TGA.
//
// GetFileExtension is also called from the compile's worker threads; it reads
// no property.
class CSettingsTextures : public CSettingsObject
{
public:
    enum EProperty
    {
        DEFAULT_FILE_TYPE,          // 0 BMP .. 9 TGA, 10 TIF
        DEFAULT_BOOST_MIPMAP_ALPHA,
        COPIED_FILE_TYPE,           // 0 Default, then the default's types as 1 to 11
        COPIED_SIZE_SCALAR,         // 0 100%, 1 50%, 2 25%
        COPIED_MAXIMUM_SIZE,        // 0 4096 .. 6 64
        ATLAS_FILE_TYPE,            // as COPIED_FILE_TYPE
        ATLAS_SIZE_SCALAR,          // as COPIED_SIZE_SCALAR
        ATLAS_MAXIMUM_SIZE,         // as COPIED_MAXIMUM_SIZE
        ATLAS_SUFFIX_DIFFUSE,       // String
        ATLAS_SUFFIX_NORMAL,        // String
        ATLAS_SUFFIX_SPECULAR,      // String
        NORMAL_MAP_FILE_TYPE,       // 0 Default .. 13 TIF
        NORMAL_MAP_INVERT_GREEN,
        PROPERTY_COUNT
    };

    // The image role of GetFileExtension that stands for a normal map.
    static const int kRoleNormalMap = 2;

    CSettingsTextures();
    ~CSettingsTextures() override;

    // "Textures".
    const char* GetTypeName() const override;

    // Every property back to its default.
    void ResetToDefaults();

    // The extension of an output image without the dot: "tga" for every
    // role and atlas flag, whatever the file-type properties hold.
    std::string GetFileExtension(int nRole, bool bAtlasPage) const;
    // Whether normal-map atlas pages are written as DXT5n (the export then
    // adds "-dxtn "); never, as the extension is always "tga".
    bool IsNormalMapDxt5n() const;
    // Shrinks an image of a copied texture (bCopied) or an atlas page to its
    // group's size scalar (50% or 25%), then halves both sides while the
    // larger exceeds the group's maximum size (4096 down to 64). The sides are
    // not rounded. True when the size changed.
    bool ApplySizeLimits(float& fWidth, float& fHeight, bool bCopied) const;
};
