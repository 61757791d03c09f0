/*
 * Loads and saves the preferences through one key table, which hands each key and its member to a
 * reader or a writer. The visitor's overload is picked by the member's type: text, bool or 32-bit
 * integer. Loading ends with a save, so both directions run at start.
 */
#include "preferences/SCompilerPreferences.h"

#include "preferences/CompilerSettingsStore.h"

#include <QSettings>

#include <memory>

const char* const SCompilerPreferences::kOrganization = "Tamrel, Inc.";
const char* const SCompilerPreferences::kApplication = "VerdaxionCompiler";

namespace
{
// The keys in store order, each bound to its member: one table serves both
// directions, so loading and saving cannot drift apart.
template <typename Preferences, typename Visitor>
void VisitKeys(Preferences& preferences, Visitor&& visit)
{
    // The key text is what finds a stored value: after a rename the old entry is no longer read
    // and the member keeps its default.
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
        // The current member value is passed as the fallback, so a missing key leaves it
        // unchanged.
        strValue = m_store.value(QString::fromLatin1(pKey), strValue).toString();
    }
    void operator()(const char* pKey, bool& bValue) const
    {
        bValue = m_store.value(QString::fromLatin1(pKey), bValue).toBool();
    }
    void operator()(const char* pKey, int32_t& nValue) const
    {
        // Text that is no number converts to 0, which for the group click means "Reveals".
        nValue = m_store.value(QString::fromLatin1(pKey), nValue).toInt();
    }
};

// Takes its values without changing them, because Save visits a const object.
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

// No shader compiler is installed with the system on Linux: the paths start
// empty, and the exporter names the platform whose compiler it cannot find.
SCompilerPreferences::SCompilerPreferences()
    : m_bUseGroupStacking(true),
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
        // The inner block closes the reading store before Save opens its own.
        const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
        VisitKeys(*this, SReader{*pStore});
    }
    Save();
}

void SCompilerPreferences::Save() const
{
    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    VisitKeys(*this, SWriter{*pStore});
    // Writes pending changes out now instead of leaving that to the store's destructor.
    pStore->sync();
}
