#pragma once

#include <string>

// What the timeline's image sequence needs of the view: the export
// question and one rendered picture per frame.
class SequenceRenderer
{
public:
    virtual ~SequenceRenderer() = default;

    struct Options
    {
        std::string m_strPath;
        float m_fFrameRate = 30.0f;
        bool m_bIncludeWind = true;
    };
    // Asks for the output file and the options of a sequence of uiFrames
    // frames; false when cancelled.
    virtual bool AskSequence(unsigned int uiFrames, Options& options) = 0;
    // Renders the view as it stands into the file (format by extension).
    virtual void RenderFrame(const std::string& strPath) = 0;
};
