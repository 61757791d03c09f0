#pragma once

#include <string>

// An animation stack: its name and time span in seconds.
struct SSceneStack
{
    std::string Name;
    double Start = 0.0;
    double Stop = 0.0;
};
