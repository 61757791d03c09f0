/*
 * Moves the preference record to and from a settings store, and turns two of its raw values into
 * usable numbers. Load and Save share one member walk, VisitMembers, and differ only in the
 * visitor passed to it, so both directions use the same keys. The overloads without a store open
 * the default one and forward to the others. Loaded values are not range-checked, so the two
 * getters handle odd values themselves.
 */
#include "shell/SAppPreferences.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <climits>

namespace
{
// One visit per member, in declaration order, for both directions.
template <class Visitor>
void VisitMembers(SAppPreferences& preferences, Visitor&& visit)
{
    // The member's type picks the visitor's overload, and the text is the stored key. A changed
    // text no longer finds the value saved under the old one, and a member without a line here is
    // neither loaded nor saved.
    visit("m_bHighlightSelectedGeneratorsNodes", preferences.m_bHighlightSelectedGeneratorsNodes);
    visit("m_bCurveEditorUpdatesWithSelection", preferences.m_bCurveEditorUpdatesWithSelection);
    visit("m_bWarnAboutNodeEditLosses", preferences.m_bWarnAboutNodeEditLosses);
    visit("m_fSizeIndicator", preferences.m_fSizeIndicator);
    visit("m_bOBypassesAODialog", preferences.m_bOBypassesAODialog);
    visit("m_nFanVisibility", preferences.m_nFanVisibility);
    visit("m_bCheckFileAssociations", preferences.m_bCheckFileAssociations);
    visit("m_iCheckForUpdates", preferences.m_iCheckForUpdates);
    visit("m_bMultithreading", preferences.m_bMultithreading);
    visit("m_bGradientBackground", preferences.m_bGradientBackground);
    visit("m_bAoOnSave", preferences.m_bAoOnSave);
    visit("m_bReversePanning", preferences.m_bReversePanning);
    visit("m_bReverseRotating", preferences.m_bReverseRotating);
    visit("m_bReverseZooming", preferences.m_bReverseZooming);
    visit("m_eControlScheme", preferences.m_eControlScheme);
    visit("m_bEnableAutosave", preferences.m_bEnableAutosave);
    visit("m_bNotifyInConsole", preferences.m_bNotifyInConsole);
    visit("m_fAutosaveInterval", preferences.m_fAutosaveInterval);
    visit("m_bUseGroupStacking", preferences.m_bUseGroupStacking);
    visit("m_bSendCurveOnEdit", preferences.m_bSendCurveOnEdit);
    visit("m_bShowContextualHelp", preferences.m_bShowContextualHelp);
    visit("m_bSmoothScrolling", preferences.m_bSmoothScrolling);
    visit("m_iGroupClick", preferences.m_iGroupClick);
    visit("m_bUseSliders", preferences.m_bUseSliders);
    visit("m_nSamples", preferences.m_nSamples);
    visit("m_nShadowSamples", preferences.m_nShadowSamples);
}

QString KeyOf(const char* pMember)
{
    return QStringLiteral("preferences/") + QLatin1String(pMember);
}

// Passes the member's current value as the fallback for an absent key. A key that is present but
// does not convert gives 0 or false instead.
struct Reader
{
    const QSettings& m_store;
    void operator()(const char* pMember, bool& bValue) const { bValue = m_store.value(KeyOf(pMember), bValue).toBool(); }
    void operator()(const char* pMember, int& nValue) const { nValue = m_store.value(KeyOf(pMember), nValue).toInt(); }
    void operator()(const char* pMember, float& fValue) const
    {
        // Widening a float to double and narrowing it again gives the same float, so an absent key
        // leaves the member exactly as it was.
        fValue = static_cast<float>(m_store.value(KeyOf(pMember), static_cast<double>(fValue)).toDouble());
    }
};

struct Writer
{
    QSettings& m_store;
    void operator()(const char* pMember, bool bValue) const { m_store.setValue(KeyOf(pMember), bValue); }
    void operator()(const char* pMember, int nValue) const { m_store.setValue(KeyOf(pMember), nValue); }
    void operator()(const char* pMember, float fValue) const
    {
        m_store.setValue(KeyOf(pMember), static_cast<double>(fValue));
    }
};
} // namespace

void SAppPreferences::Load(const QSettings& store)
{
    VisitMembers(*this, Reader{store});
}

void SAppPreferences::Save(QSettings& store) const
{
    // The visit takes the members by reference; writing changes none.
    SAppPreferences copy = *this;
    VisitMembers(copy, Writer{store});
}

void SAppPreferences::Load()
{
    const QSettings store;
    Load(store);
}

void SAppPreferences::Save() const
{
    // The destructor of QSettings writes pending changes out, so they are handed over by the time
    // this returns.
    QSettings store;
    Save(store);
}

int SAppPreferences::GetShadowSampleCount() const
{
    static const int kCounts[] = {1, 5, 9, 17, 25};
    // Must come before the table access, since a loaded index can be any integer. The default
    // index 1 passes and gives 5.
    if (m_nShadowSamples < 0 || m_nShadowSamples > 4)
        return 1;
    return kCounts[m_nShadowSamples];
}

int SAppPreferences::GetAutoSaveMilliseconds() const
{
    // The negated comparison also catches a NaN interval, which a plain test for 0 or less would
    // let through.
    if (!m_bEnableAutosave || !(m_fAutosaveInterval > 0.0f))
        return 0;
    // The default of 5 minutes gives 5 x 1000 x 60 = 300000.
    const float fMilliseconds = m_fAutosaveInterval * 1000.0f * 60.0f;
    // A hand-edited store may hold any number; the conversion must not overflow.
    if (!(fMilliseconds < static_cast<float>(INT_MAX)))
        return INT_MAX;
    // As a float INT_MAX rounds up to 2147483648, so the strict comparison above leaves only
    // values that fit an int.
    return static_cast<int>(fMilliseconds);
}
