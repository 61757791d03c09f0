#pragma once

#include "settings/CSettingsObject.h"

// The document's General settings: the output folder, global size scalars,
// memory use and which steps of a compile run. The steps are not saved, so
// every document starts with all of them on.
class CSettingsGeneral : public CSettingsObject
{
public:
    enum EProperty
    {
        OUTPUT_DIRECTORY,    // Folder
        SIZE_SCALAR,         // Real, 0 and up
        LOD_DISTANCE_SCALAR, // Real, 0 and up
        UNLOAD_HIDDEN_DATA,  // Boolean
        CLEAR_OUTPUT,        // Boolean
        COPY_TEXTURES,       // Boolean, not saved
        MAKE_ATLASES,        // Boolean, not saved
        RENDER_BILLBOARDS,   // Boolean, not saved
        EXPORT_TREES,        // Boolean, not saved
        PROPERTY_COUNT
    };

    CSettingsGeneral();
    ~CSettingsGeneral() override;

    // "General".
    const char* GetTypeName() const override;
    // "Steps:Render billboards" is editable only while "Steps:Make atlases" is
    // on; then the framework update, then a property-bar refresh request.
    void UpdateFromProperties() override;

    // Every property back to its default.
    void ResetToDefaults();
};
