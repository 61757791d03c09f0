#pragma once

class HostProgress;

// The progress display of one pass over the tree in the host's display:
// opened by Begin, stepped with a printf-style text, closed by End or when
// the object goes away.
class PassProgress
{
public:
    explicit PassProgress(HostProgress& host);
    ~PassProgress();
    PassProgress(const PassProgress&) = delete;
    PassProgress& operator=(const PassProgress&) = delete;

    // A cancellable display; nSteps 0 shows no step count.
    void Begin(const char* pTitle, int nSteps);
    // Steps with the text made from the format and the integers; false
    // once the user has cancelled.
    bool Step(int nStep, const char* pFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    // The last step and text again, for work nested in this pass that may
    // run long: the display keeps answering; false once the user has cancelled.
    bool RepeatStep();
    // Closes the display when Begin opened it; later calls do nothing.
    void End();

private:
    HostProgress& m_host;
    bool m_bOpen = false;
    int m_nStep = 0;
    char m_acText[128] = {};
};
