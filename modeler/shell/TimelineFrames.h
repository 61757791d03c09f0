#pragma once

#include <cstdint>
#include <string>

// The timeline dock's frame position and playback, free of widgets: the
// current frame always lies between the start and the end frame.
class TimelineFrames
{
public:
    uint32_t GetCurrent() const { return m_uiCurrent; }
    uint32_t GetStart() const { return m_uiStart; }
    uint32_t GetEnd() const { return m_uiEnd; }
    bool IsPlaying() const { return m_bPlaying; }
    void SetPlaying(bool bPlaying) { m_bPlaying = bPlaying; }

    // The frame brought into start..end, in signed arithmetic.
    uint32_t Clamp(int64_t nFrame) const;
    void SetCurrent(int64_t nFrame) { m_uiCurrent = Clamp(nFrame); }
    void StepBy(int64_t nStep) { SetCurrent(static_cast<int64_t>(m_uiCurrent) + nStep); }
    // A new end frame; a current frame past it moves to the nearer end.
    // Answers whether the current frame moved.
    bool SetEnd(uint32_t uiEnd);
    // One playback step: past the end the frame wraps to the start with
    // bLoop, else stays at the end and playback stops. Answers IsPlaying.
    bool Advance(bool bLoop);

    // The frame field's text as a decimal integer: anything that does not
    // start with one reads as 0.
    static int64_t ParseFrameText(const std::string& strText);
    // The image file of frame nFrame of a sequence: "<base>_<frame, 5 digits>.<extension>".
    static std::string SequenceFileName(const std::string& strBase, int nFrame, const std::string& strExtension);
    // The chosen path split at its last '.'; no '.' leaves the extension empty.
    static void SplitSequencePath(const std::string& strPath, std::string& strBase, std::string& strExtension);

private:
    uint32_t m_uiCurrent = 0;
    uint32_t m_uiStart = 0;
    uint32_t m_uiEnd = 1;
    bool m_bPlaying = false;
};
