#pragma once

#include "PlainHostServices.h"

#include <string>
#include <vector>

// The services of a headless run, keeping what the console was told and how
// often a recompute was asked for; everything else answers as plain ones.
class RecordingHostServices : public PlainHostServices
{
public:
    void PrintConsole(const char* pText) override { m_vLines.emplace_back(pText != nullptr ? pText : ""); }
    void RequestRecompute() override { ++m_nRecomputes; }

    std::vector<std::string> m_vLines;
    int m_nRecomputes = 0;
};
