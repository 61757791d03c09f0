#pragma once

#include "HostConsole.h"

#include <cstddef>
#include <mutex>
#include <string>

// A console that keeps everything printed to it, so a test can look for a
// warning and count how often it came. Compute workers print too, so
// printing takes a lock; a test reads the text once the work is done.
class RecordingConsole : public HostConsole
{
public:
    void PrintConsole(const char* pText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strText += pText;
    }
    size_t Count(const std::string& strText) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (size_t i = m_strText.find(strText); i != std::string::npos; i = m_strText.find(strText, i + 1))
            ++n;
        return n;
    }
    std::string m_strText;

private:
    mutable std::mutex m_mutex;
};
