#pragma once

#include <QString>

#include <array>

// The values of the extra shader compile dialog's fields: what a preset
// stores and what the tool's command line is built from.
struct SExtraCompileFields
{
    // The platform check boxes, in the order a preset stores them.
    enum EPlatform
    {
        PLATFORM_OPENGL,
        PLATFORM_DX9,
        PLATFORM_DX11,
        PLATFORM_360,
        PLATFORM_PS3,
        PLATFORM_OTHER1,
        PLATFORM_OTHER2,
        PLATFORM_COUNT
    };

    // The object names of the dialog's fields, which are also the keys of a
    // preset's values.
    static const std::array<const char*, PLATFORM_COUNT> kPlatformNames;
    static const char* const kDirectoryName;
    static const char* const kPathDirectoryName;
    static const char* const kExtraCodeName;
    static const char* const kOptionsName;

    // What the dialog shows when it is built: DirectX 9 and OpenGL on and
    // the default additional code.
    static SExtraCompileFields Defaults();

    std::array<bool, PLATFORM_COUNT> m_abPlatforms{};
    QString m_strDirectory;     // folder or file to compile
    QString m_strPathDirectory; // include path override; empty for none
    QString m_strExtraCode;     // code put before every shader
    QString m_strOptions;       // more options for the tool, as typed
};
