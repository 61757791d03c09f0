#pragma once

class QSettings;

// The Modeler's application-wide preferences, one plain record owned by the
// main window. Every member has its key "preferences/<member name>" in the
// Modeler's settings store; bools are stored as booleans, ints as integers
// and the two floats as doubles.
struct SAppPreferences
{
    static constexpr int kKeyCount = 26;

    // Members in declaration order, with their defaults.
    bool m_bHighlightSelectedGeneratorsNodes = true;
    bool m_bCurveEditorUpdatesWithSelection = true;
    bool m_bWarnAboutNodeEditLosses = true;
    float m_fSizeIndicator = 6.0f;
    bool m_bOBypassesAODialog = false;
    int m_nFanVisibility = 0; // 0 always, 1 while wind is on, 2 never
    bool m_bCheckFileAssociations = false;
    int m_iCheckForUpdates = 1;
    bool m_bMultithreading = true;
    bool m_bGradientBackground = true;
    bool m_bAoOnSave = false;
    bool m_bReversePanning = false;
    bool m_bReverseRotating = false;
    bool m_bReverseZooming = false;
    int m_eControlScheme = 0;
    bool m_bEnableAutosave = true;
    bool m_bNotifyInConsole = true;
    float m_fAutosaveInterval = 5.0f; // minutes
    bool m_bUseGroupStacking = true;
    bool m_bSendCurveOnEdit = true;
    bool m_bShowContextualHelp = true;
    bool m_bSmoothScrolling = true;
    int m_iGroupClick = 0;
    bool m_bUseSliders = true;
    int m_nSamples = 2;       // multisampling: 0 off, 1 2x, 2 4x, 3 8x
    int m_nShadowSamples = 1; // an index, see GetShadowSampleCount

    // Each key read with the member's value as its default: an absent key
    // leaves the member as it is; no range check.
    void Load(const QSettings& store);
    // All 26 keys written from the members.
    void Save(QSettings& store) const;
    // The same on the application's own store (its organisation and
    // application names).
    void Load();
    void Save() const;

    // The auto-save interval in milliseconds: minutes x 1000 x 60 in single
    // precision, truncated (at most INT_MAX). 0 when auto-save is off or
    // the interval is not above 0, which would save without pause.
    int GetAutoSaveMilliseconds() const;

    // m_nShadowSamples 0 to 4 give 1, 5, 9, 17, 25 samples; any other value 1.
    int GetShadowSampleCount() const;
};
