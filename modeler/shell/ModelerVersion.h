#pragma once

#include <cstdio>
#include <string>

// The Modeler's version, shown in the title and the About box.
constexpr int kModelerVersionMajor = 7;
constexpr int kModelerVersionMinor = 1;
constexpr int kModelerVersionPatch = 7;

inline std::string ModelerVersionText()
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%d.%d.%d", kModelerVersionMajor, kModelerVersionMinor,
                  kModelerVersionPatch);
    return acText;
}
