#pragma once

#include <string>
#include <vector>

// The tree window's text commands: their names as offered, and which one a
// received name is (whole names, case-sensitive).
namespace TreeWindowCommands
{
enum Command
{
    kUnknown = -1,
    kSetCameraByName,
    kSetCameraByPointer,
    kPerspective,
    kXYPlane,
    kXZPlane,
    kYZPlane,
    kZoomAll,
    kZoomSelected
};

// The eight entries in order, each with the argument it expects in
// parentheses where it takes one; built once.
const std::vector<std::string>& GetCommandList();
Command Parse(const std::string& strName);
// The projection type a projection command asks for; -1 for the others.
int ProjectionTypeOf(Command eCommand);
// The error line of a camera command given the wrong number of arguments.
std::string ArgumentCountMessage(Command eCommand, size_t nArguments);
std::string NotRecognizedMessage(const std::string& strName);
} // namespace TreeWindowCommands
