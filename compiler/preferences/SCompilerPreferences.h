#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QSettings;

// The Compiler's application preferences, kept in its settings store
// (organisation "Tamrel, Inc.", application "VerdaxionCompiler", native
// format, user scope) under "preferences/" and the member's name: the paths
// of seven platform shader compilers (the exporter utility reads them from
// the same store), three property-bar options and three navigation options.
// Paths are stored as typed, environment references such as "%XEDK%"
// unexpanded; they start empty (no compiler configured).
struct SCompilerPreferences
{
    // The store's organisation and application names.
    static const char* const kOrganization;
    static const char* const kApplication;

    // The defaults.
    SCompilerPreferences();

    // Reads every key, the member's current value standing in for a missing
    // one, then saves, so that after the first start every key exists.
    void Load();
    // Writes every key: the seven paths (DirectX 9, DirectX 11, Xbox 360,
    // Xbox One, PS3, PS4, PS Vita), then group stacking, smooth scrolling,
    // group click and the three reverse flags.
    void Save() const;

    QString m_strShaderCompilerDX9;
    QString m_strShaderCompilerDX11;
    QString m_strShaderCompilerXB360;
    QString m_strShaderCompilerXBOne;
    QString m_strShaderCompilerPS3;
    QString m_strShaderCompilerPS4;
    QString m_strShaderCompilerPSVita;
    bool m_bUseGroupStacking;
    bool m_bSmoothScrolling;
    // The property bar's group-click choice: 0 "Reveals", 1 "Slams to top".
    int32_t m_iGroupClick;
    bool m_bReversePanning;
    bool m_bReverseRotating;
    bool m_bReverseZooming;
};
