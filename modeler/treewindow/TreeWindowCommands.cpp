/*
 * Turns command text into a Command value and supplies the texts shown around it: the offered list
 * and the error lines. The name table is shared by the list, the parser and the argument message,
 * and is indexed directly by Command, so its order has to match the enum.
 */
#include "treewindow/TreeWindowCommands.h"

#include <cstdio>

namespace TreeWindowCommands
{
namespace
{
const char* const kNames[] = {"SetCameraByName", "SetCameraByPointer", "Perspective", "XY plane",
                              "XZ plane",        "YZ plane",           "Zoom all",    "Zoom selected"};
} // namespace

const std::vector<std::string>& GetCommandList()
{
    // The two camera entries are spelled out because their argument hint is not part of the name:
    // Parse accepts "SetCameraByName" but not "SetCameraByName (string)".
    static const std::vector<std::string> list = {"SetCameraByName (string)",
                                                  "SetCameraByPointer (unsigned int)",
                                                  kNames[kPerspective],
                                                  kNames[kXYPlane],
                                                  kNames[kXZPlane],
                                                  kNames[kYZPlane],
                                                  kNames[kZoomAll],
                                                  kNames[kZoomSelected]};
    return list;
}

Command Parse(const std::string& strName)
{
    // The bounds are the first and last named commands, so a command added after kZoomSelected is
    // not found until the upper bound moves too.
    for (int i = kSetCameraByName; i <= kZoomSelected; ++i)
    {
        if (strName == kNames[i])
            return static_cast<Command>(i);
    }
    return kUnknown;
}

int ProjectionTypeOf(Command eCommand)
{
    switch (eCommand)
    {
    case kPerspective:
        return 0;
    case kXYPlane:
        return 1;
    case kXZPlane:
        return 2;
    case kYZPlane:
        return 3;
    default:
        return -1;
    }
}

std::string ArgumentCountMessage(Command eCommand, size_t nArguments)
{
    // Any command other than kSetCameraByPointer is reported under the name SetCameraByName.
    const char* pName = eCommand == kSetCameraByPointer ? kNames[kSetCameraByPointer] : kNames[kSetCameraByName];
    char acText[128];
    std::snprintf(acText, sizeof(acText), "%s expects one argument (%d were passed in).\n", pName,
                  static_cast<int>(nArguments));
    return acText;
}

std::string NotRecognizedMessage(const std::string& strName)
{
    return "Command not recognized ('" + strName + "').\n";
}
} // namespace TreeWindowCommands
