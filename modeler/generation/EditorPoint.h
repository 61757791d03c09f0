#pragma once

// A position in the generation editor's coordinates.
struct EditorPoint
{
    float x = 0.0f;
    float y = 0.0f;
};
