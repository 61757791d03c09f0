#pragma once

// An icon binder that records the paths asked for ("default" for the
// default icon); the image of every path loads unless it is listed missing.

#include "node/GeneratorIconBinder.h"

#include <set>
#include <string>
#include <vector>

class RecordingIconBinder : public GeneratorIconBinder
{
public:
    bool BindIcon(HostPaths& paths, const char* pPath) override
    {
        (void)paths;
        m_vPaths.emplace_back(pPath);
        return m_missing.count(pPath) == 0;
    }
    void BindDefaultIcon() override { m_vPaths.emplace_back("default"); }

    std::vector<std::string> m_vPaths;
    std::set<std::string> m_missing;
};
