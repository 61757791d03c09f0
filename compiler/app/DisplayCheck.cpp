/*
 * Decides whether a missing display must be reported. The overload that takes arguments picks the
 * platform text and hands it on with the environment's display values; the other splits it at ';'
 * and stops at the first name that has what it needs.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace
{
bool IsSet(const char* pValue)
{
    return pValue != nullptr && pValue[0] != '\0';
}

bool HasDisplayFor(const std::string& strPlatform, const char* pDisplay, const char* pWaylandDisplay)
{
    // Options follow the name after ':' ("xcb:foo").
    const std::string strName = strPlatform.substr(0, strPlatform.find(':'));
    if (strName.empty())
        return IsSet(pDisplay) || IsSet(pWaylandDisplay);
    if (strName == "xcb")
        return IsSet(pDisplay);
    // "wayland" also passes here, whatever WAYLAND_DISPLAY holds.
    return true;
}
} // namespace

std::string MissingDisplayMessage(const std::string& strPlatform, const char* pDisplay, const char* pWaylandDisplay)
{
    std::istringstream names(strPlatform);
    std::string strName;
    bool bAny = false;
    while (std::getline(names, strName, ';'))
    {
        bAny = true;
        if (HasDisplayFor(strName, pDisplay, pWaylandDisplay))
            return std::string();
    }
    // An empty text yields no name at all, so the default platform is tested here.
    if (!bAny && HasDisplayFor(std::string(), pDisplay, pWaylandDisplay))
        return std::string();
    return "<fatal>The Compiler needs a display, and none is set (DISPLAY is empty). Run it on an X display "
           "(Xvfb serves for batch runs).\n";
}

std::string MissingDisplayMessage(int nArgc, const char* const* apArgv)
{
    std::string strPlatform;
    bool bFromArguments = false;
    // The bound keeps a word after the switch, so a trailing "-platform" is ignored. The last pair
    // counts: "-platform xcb -platform offscreen" gives "offscreen".
    for (int nArgument = 1; nArgument + 1 < nArgc; ++nArgument)
    {
        if (apArgv[nArgument] != nullptr && std::strcmp(apArgv[nArgument], "-platform") == 0 &&
            apArgv[nArgument + 1] != nullptr)
        {
            strPlatform = apArgv[nArgument + 1];
            bFromArguments = true;
        }
    }
    if (!bFromArguments)
    {
        const char* pEnvironment = std::getenv("QT_QPA_PLATFORM");
        strPlatform = pEnvironment != nullptr ? pEnvironment : "";
    }
    return MissingDisplayMessage(strPlatform, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
}
