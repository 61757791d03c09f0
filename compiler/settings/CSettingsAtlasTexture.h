#pragma once

#include "settings/CSettingsObject.h"

class CSettingsTree;

// One rectangle of an atlas page: a material texture of the atlas or one
// billboard image of a tree. So far it carries its 17 properties with their
// defaults and ranges, and the link to the tree that owns a billboard image,
// from which SyncBillboardSettings copies the billboard values.
class CSettingsAtlasTexture : public CSettingsObject
{
public:
    enum EProperty
    {
        GO_TO_TREE,              // push button
        SCALE_X,                 // 0.1 to 1
        SCALE_Y,                 // 0.1 to 1
        SCALE_UNIFORM,           // 0.1 to 1
        SCALE_RESET,             // push button
        INNER_SCALE,             // 0.1 to 1
        OUTER_MARGIN,            // pixels, 0 to 1073741823
        BILLBOARD_SIZE_SCALAR,   // mirrors the tree's
        BILLBOARD_AMBIENT,       // mirrors the tree's
        DIFFUSE_SATURATION,      // 0 to 2
        DIFFUSE_CONTRAST,        // 0 to 2
        DIFFUSE_BRIGHTNESS,      // -2 to 2
        DIFFUSE_ALPHA,           // -2 to 2
        NORMAL_MAP_INVERT_GREEN,
        TEXTURE_MAP_DIFFUSE,     // Filename, not editable
        TEXTURE_MAP_NORMAL,      // Filename, not editable
        TEXTURE_MAP_SPECULAR,    // Filename, not editable
        PROPERTY_COUNT
    };

    CSettingsAtlasTexture();
    ~CSettingsAtlasTexture() override;

    // "AtlasTexture".
    const char* GetTypeName() const override;

    // The tree whose billboard image this is; none for a material texture.
    CSettingsTree* GetTree() const { return m_pTree; }
    void SetTree(CSettingsTree* pTree) { m_pTree = pTree; }

    // Copies the owning tree's "Billboards:Size scalar" and "Billboards:Ambient
    // contribution" into the properties of the same names and its outer
    // margin into "Size:Outer margin (pixels)", each only where it differs.
    // Nothing without a tree.
    void SyncBillboardSettings();

private:
    CSettingsTree* m_pTree = nullptr; // not owned
};
