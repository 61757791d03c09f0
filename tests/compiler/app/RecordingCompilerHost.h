#pragma once

#include "host/CCompilerHost.h"

#include <cstdint>
#include <string>
#include <vector>

// A compiler host for tests: counts the dialogs asked for, records texture
// names, warnings and model folders, and answers the two queries from
// settable fields. It registers itself while no other host is registered.
class RecordingCompilerHost : public CCompilerHost
{
public:
    void EditEffectLod() override { ++m_nEffectLodEdits; }
    void EditWindLod() override { ++m_nWindLodEdits; }
    void InvalidateTexture(const std::string& strFileName) override { m_vInvalidatedTextures.push_back(strFileName); }
    bool UseExtraSpaceNow(CSettingsAtlas* pAtlas) override
    {
        (void)pAtlas;
        return m_bUseExtraSpace;
    }
    void QueueTextureDeletion(uint32_t uiTextureName) override { m_vQueuedDeletions.push_back(uiTextureName); }
    void ShowLodWarning(const std::string& strTreeName) override { m_vLodWarnings.push_back(strTreeName); }
    bool IsImageCreationSkipped() override { return m_bSkipImages; }
    void UpdateZoomText() override { ++m_nZoomTextUpdates; }
    void ShowAtlasSummary(CSettingsAtlas* pAtlas) override { m_vSummaries.push_back(pAtlas); }
    void ShowInformation(const std::string& strTitle, const std::string& strText) override
    {
        m_vInformation.push_back(strTitle + ": " + strText);
    }
    void SetModelFolder(const std::string& strFolder) override { m_vModelFolders.push_back(strFolder); }
    // No settings document in these tests.
    const CSettingsCompile* GetCompileSettings() override { return nullptr; }
    const CSettingsTextures* GetTextureSettings() override { return nullptr; }

    int m_nEffectLodEdits = 0;
    int m_nWindLodEdits = 0;
    std::vector<std::string> m_vInvalidatedTextures;
    std::vector<uint32_t> m_vQueuedDeletions;
    std::vector<std::string> m_vLodWarnings;
    int m_nZoomTextUpdates = 0;
    std::vector<CSettingsAtlas*> m_vSummaries;
    // "title: text" per box.
    std::vector<std::string> m_vInformation;
    // Every folder handed over, in order ("" when a load ends).
    std::vector<std::string> m_vModelFolders;
    bool m_bUseExtraSpace = false;
    bool m_bSkipImages = false;
};
