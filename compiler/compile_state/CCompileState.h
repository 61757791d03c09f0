#pragma once

#include <atomic>
#include <set>
#include <string>

// The progress position of a compile and whether the user cancelled it,
// shared by every producer of the compile. The application services own
// the one state and hand it to the compile run, the atlas pane (its view
// and render context) and the image writes. The GUI thread advances the step
// counter and reports progress; OpenMP workers only read the cancel flag.
class CCompileState
{
public:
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

    // Whether a compile of the whole document runs (GUI thread). The views
    // start no atlas compile of their own meanwhile, and the producers read
    // the cancel flag only then: outside a run it is the last run's answer.
    bool IsRunning() const { return m_nRunning > 0; }
    // Whether an atlas compile runs: the progress it reports processes
    // events, and a repaint among them must not compile again inside it.
    bool IsAtlasCompiling() const { return m_nAtlasCompiles > 0; }

    // Marks a run, or one atlas compile, for as long as it lives.
    class CRunScope
    {
    public:
        explicit CRunScope(int& nCount) : m_nCount(nCount) { ++m_nCount; }
        ~CRunScope() { --m_nCount; }
        CRunScope(const CRunScope&) = delete;
        CRunScope& operator=(const CRunScope&) = delete;

    private:
        int& m_nCount;
    };
    CRunScope MarkRun() { return CRunScope(m_nRunning); }
    CRunScope MarkAtlasCompile() { return CRunScope(m_nAtlasCompiles); }

    // Outside a run the step is only shown (nothing to cancel) and the
    // answer is true; within one, as ReportProgress.
    bool ReportProgressIfRunning(int nStep, const char* pText);

    // The texture files the current atlas has copied (GUI thread only):
    // emptied at the start of a compile and after each atlas.
    void ClearHandledTextures() { m_handledTextures.clear(); }
    // Adds the path; true when it was not there yet.
    bool MarkTextureHandled(const std::string& strPath) { return m_handledTextures.insert(strPath).second; }

    // A missing texture fails the compile. It is reported once per file from
    // one Reset to the next, however many steps of the compile (atlas,
    // billboards, copies) need it (GUI thread only): the file, the tree and
    // why. Whether a texture file is worth loading: false (reported) for a
    // file already reported, or one neither in the texture cache nor on disk
    // (so the image reader is not asked, and says nothing of its own).
    bool IsTextureWorthLoading(const std::string& strPath, const char* pTreeName);
    // A texture file that did not load.
    void ReportMissingTexture(const std::string& strPath, const char* pTreeName);

private:
    std::atomic<unsigned int> m_uiStep{0};
    std::atomic<bool> m_bCancelled{false};
    std::set<std::string> m_handledTextures;
    std::set<std::string> m_missingTextures;
    int m_nRunning = 0;
    int m_nAtlasCompiles = 0;
};
