#include "preferences/SCompilerPreferences.h"

#include <QSettings>

#include <memory>

const char* const SCompilerPreferences::kOrganization = "Tamrel, Inc.";
const char* const SCompilerPreferences::kApplication = "VerdaxionCompiler";

std::unique_ptr<QSettings> SCompilerPreferences::OpenStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(SCompilerPreferences::kOrganization),
                                       QString::fromLatin1(SCompilerPreferences::kApplication));
}

namespace
{
const char* const kWindowsKitCompiler = "C:/Program Files (x86)/Windows Kits/8.1/bin/x64/fxc.exe";

// The keys in store order, each bound to its member: one table serves both
// directions, so loading and saving cannot drift apart.
template <typename Preferences, typename Visitor>
void VisitKeys(Preferences& preferences, Visitor&& visit)
{
    visit("preferences/m_strShaderCompilerDX9", preferences.m_strShaderCompilerDX9);
    visit("preferences/m_strShaderCompilerDX11", preferences.m_strShaderCompilerDX11);
    visit("preferences/m_strShaderCompilerXB360", preferences.m_strShaderCompilerXB360);
    visit("preferences/m_strShaderCompilerXBOne", preferences.m_strShaderCompilerXBOne);
    visit("preferences/m_strShaderCompilerPS3", preferences.m_strShaderCompilerPS3);
    visit("preferences/m_strShaderCompilerPS4", preferences.m_strShaderCompilerPS4);
    visit("preferences/m_strShaderCompilerPSVita", preferences.m_strShaderCompilerPSVita);
    visit("preferences/m_bUseGroupStacking", preferences.m_bUseGroupStacking);
    visit("preferences/m_bSmoothScrolling", preferences.m_bSmoothScrolling);
    visit("preferences/m_iGroupClick", preferences.m_iGroupClick);
    visit("preferences/m_bReversePanning", preferences.m_bReversePanning);
    visit("preferences/m_bReverseRotating", preferences.m_bReverseRotating);
    visit("preferences/m_bReverseZooming", preferences.m_bReverseZooming);
}

struct SReader
{
    const QSettings& m_store;

    void operator()(const char* pKey, QString& strValue) const
    {
        strValue = m_store.value(QString::fromLatin1(pKey), strValue).toString();
    }
    void operator()(const char* pKey, bool& bValue) const
    {
        bValue = m_store.value(QString::fromLatin1(pKey), bValue).toBool();
    }
    void operator()(const char* pKey, int32_t& nValue) const
    {
        nValue = m_store.value(QString::fromLatin1(pKey), nValue).toInt();
    }
};

struct SWriter
{
    QSettings& m_store;

    void operator()(const char* pKey, const QString& strValue) const
    {
        m_store.setValue(QString::fromLatin1(pKey), strValue);
    }
    void operator()(const char* pKey, bool bValue) const { m_store.setValue(QString::fromLatin1(pKey), bValue); }
    void operator()(const char* pKey, int32_t nValue) const { m_store.setValue(QString::fromLatin1(pKey), nValue); }
};
} // namespace

SCompilerPreferences::SCompilerPreferences()
    : m_strShaderCompilerDX9(QString::fromLatin1(kWindowsKitCompiler)),
      m_strShaderCompilerDX11(QString::fromLatin1(kWindowsKitCompiler)),
      m_strShaderCompilerXB360(QStringLiteral("%XEDK%/Bin/win32/fxc.exe")),
      m_strShaderCompilerXBOne(QStringLiteral("%DurangoXDK%/151100/xdk/FXC/amd64/FXC.exe")),
      m_strShaderCompilerPS3(QStringLiteral("%SCE_PS3_ROOT%/host-win32/Cg/bin/sce-cgc.exe")),
      m_strShaderCompilerPS4(QStringLiteral("%SCE_ORBIS_SDK_DIR%/host_tools/bin/orbis-psslc.exe")),
      m_strShaderCompilerPSVita(QStringLiteral("%SCE_PSP2_SDK_DIR%/host_tools/build/bin/psp2cgc.exe")),
      m_bUseGroupStacking(true),
      m_bSmoothScrolling(true),
      m_iGroupClick(0),
      m_bReversePanning(false),
      m_bReverseRotating(false),
      m_bReverseZooming(false)
{
}

void SCompilerPreferences::Load()
{
    {
        const std::unique_ptr<QSettings> pStore = OpenStore();
        VisitKeys(*this, SReader{*pStore});
    }
    Save();
}

void SCompilerPreferences::Save() const
{
    const std::unique_ptr<QSettings> pStore = OpenStore();
    VisitKeys(*this, SWriter{*pStore});
    pStore->sync();
}
