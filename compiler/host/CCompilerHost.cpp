/*
 * Holds one process-wide pointer to the registered host and supplies a do-nothing host while it is
 * null. Construction and destruction change the pointer by compare-and-swap, so a second host
 * neither displaces the first nor clears its registration.
 */
#include "host/CCompilerHost.h"

#include <atomic>

namespace
{
std::atomic<CCompilerHost*> g_pHost{nullptr};

// Answers calls made while no application exists (static set-up, tools that
// read settings alone): there is nothing to show, load or ask.
class NoCompilerHost final : public CCompilerHost
{
public:
    // The tag selects the constructor that leaves g_pHost alone, so the fallback does not take the
    // place of a real host.
    NoCompilerHost() : CCompilerHost(Unregistered()) {}
    void EditEffectLod() override {}
    void EditWindLod() override {}
    void InvalidateTexture(const std::string& strFileName) override { (void)strFileName; }
    bool UseExtraSpaceNow(CSettingsAtlas* pAtlas) override
    {
        (void)pAtlas;
        return false;
    }
    void QueueTextureDeletion(uint32_t uiTextureName) override { (void)uiTextureName; }
    void ShowLodWarning(const std::string& strTreeName) override { (void)strTreeName; }
    bool IsImageCreationSkipped() override { return false; }
    void UpdateZoomText() override {}
    void ShowAtlasSummary(CSettingsAtlas* pAtlas) override { (void)pAtlas; }
    // Current gives a host in every case, but this result and the texture settings can be null and
    // need a test.
    const CSettingsCompile* GetCompileSettings() override { return nullptr; }
    const CSettingsTextures* GetTextureSettings() override { return nullptr; }
    void ShowInformation(const std::string& strTitle, const std::string& strText) override
    {
        (void)strTitle;
        (void)strText;
    }
    void SetModelFolder(const std::string& strFolder) override { (void)strFolder; }
};
} // namespace

CCompilerHost::CCompilerHost()
{
    CCompilerHost* pExpected = nullptr;
    g_pHost.compare_exchange_strong(pExpected, this);
}

CCompilerHost::CCompilerHost(Unregistered)
{
}

CCompilerHost::~CCompilerHost()
{
    // A destroyed host must not stay reachable.
    CCompilerHost* pExpected = this;
    // If A is registered and B is not, destroying B finds A in the pointer and leaves it there.
    g_pHost.compare_exchange_strong(pExpected, nullptr);
}

CCompilerHost& CCompilerHost::Current()
{
    CCompilerHost* pHost = g_pHost.load();
    if (pHost != nullptr)
        return *pHost;
    static NoCompilerHost s_fallback;
    return s_fallback;
}
