#pragma once

// The keys and mouse buttons held, as the program's view widgets saw them.
// May be read from worker threads.
class HostInput
{
public:
    virtual ~HostInput() = default;
    virtual bool IsControlDown() = 0;
    virtual bool IsShiftDown() = 0;
    virtual bool IsAltDown() = 0;
    // The key of that character is held (either case); ' ' is the space bar.
    virtual bool IsKeyDown(int nCharacter) = 0;
    // Mouse input of kind 0 (left), 1 (middle) or 2 (right) is active, after
    // the program's substitutions (Alt with the left button, ...).
    virtual bool IsNavigationInput(int nKind) = 0;
};
