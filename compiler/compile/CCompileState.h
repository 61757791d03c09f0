#pragma once

#include <atomic>
#include <set>
#include <string>

// The progress position of a compile and whether the user cancelled it,
// shared by every producer of the compile. The GUI thread advances the step
// counter and reports progress; OpenMP workers only read the cancel flag.
class CCompileState
{
public:
    // The process-wide state.
    static CCompileState& Instance();

    // Step 0, cancel flag clear: the start of a compile.
    void Reset();

    unsigned int GetStep() const { return m_uiStep.load(); }
    bool IsCancelled() const { return m_bCancelled.load(); }
    void SetCancelled(bool bCancelled) { m_bCancelled.store(bCancelled); }

    // Reports the step (-1 for text only) through ZelSysApp::StepProgress; a
    // false answer sets the cancel flag. Without an application nothing is
    // reported. True while the compile is not cancelled.
    bool ReportProgress(int nStep, const char* pText);
    // Reports the counter's current value.
    bool ReportCurrentStep(const char* pText);
    // Reports the counter's current value, then advances it by one.
    bool ReportStepAndAdvance(const char* pText);

    // The texture files the current atlas has copied (GUI thread only):
    // emptied at the start of a compile and after each atlas.
    void ClearHandledTextures() { m_handledTextures.clear(); }
    // Adds the path; true when it was not there yet.
    bool MarkTextureHandled(const std::string& strPath) { return m_handledTextures.insert(strPath).second; }

    // A missing texture fails the compile. It is reported once per file from
    // one Reset to the next, however many steps of the compile (atlas,
    // billboards, copies) need it (GUI thread only): the file, the tree and
    // why. Whether a texture file is worth loading: false (reported) for a
    // file already reported or one that does not exist.
    bool IsTextureFileThere(const std::string& strPath, const char* pTreeName);
    // A texture file that did not load.
    void ReportMissingTexture(const std::string& strPath, const char* pTreeName);

private:
    std::atomic<unsigned int> m_uiStep{0};
    std::atomic<bool> m_bCancelled{false};
    std::set<std::string> m_handledTextures;
    std::set<std::string> m_missingTextures;
};
