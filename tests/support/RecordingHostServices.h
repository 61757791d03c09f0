#pragma once

#include "PlainHostServices.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The services of a headless run, keeping what the console was told and how
// often a recompute was asked for; everything else answers as plain ones.
// Compute workers print and ask too, so recording takes a lock; a test reads
// the records once the work is done.
class RecordingHostServices : public PlainHostServices
{
public:
    void PrintConsole(const char* pText) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vLines.emplace_back(pText != nullptr ? pText : "");
    }
    void RequestRecompute() override { ++m_nRecomputes; }

    std::vector<std::string> m_vLines;
    std::atomic<int> m_nRecomputes{0};

private:
    std::mutex m_mutex;
};
