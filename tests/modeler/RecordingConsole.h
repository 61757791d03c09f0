#pragma once

#include "HostConsole.h"

#include <cstddef>
#include <string>

// A console that keeps everything printed to it, so a test can look for a
// warning and count how often it came.
class RecordingConsole : public HostConsole
{
public:
    void PrintConsole(const char* pText) override { m_strText += pText; }
    size_t Count(const std::string& strText) const
    {
        size_t n = 0;
        for (size_t i = m_strText.find(strText); i != std::string::npos; i = m_strText.find(strText, i + 1))
            ++n;
        return n;
    }
    std::string m_strText;
};
