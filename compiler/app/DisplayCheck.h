#pragma once

#include <string>

// Whether Qt will find a display for the platform it is told to use: the
// value after "-platform" on the command line, else QT_QPA_PLATFORM. The
// default platform and "xcb" need DISPLAY (the default also takes a Wayland
// display); other platforms are not checked here. Qt itself aborts on a
// missing display, so the Compiler asks first.

// The text to print when there is no display for the platform named (a list
// separated by ';' needs one of them to have it); empty when there is one.
std::string MissingDisplayMessage(const std::string& strPlatform, const char* pDisplay, const char* pWaylandDisplay);

// The same for this process: its arguments and environment.
std::string MissingDisplayMessage(int nArgc, const char* const* apArgv);
