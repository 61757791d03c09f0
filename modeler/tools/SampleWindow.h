#pragma once

#include <memory>

class CTreeDocument;

// The document a sample tree is built in, standing in for the tree window
// the Modeler saves from: its file gets the "Window" element a window writes
// (timeline, the view framed on the tree, the window's restore states), so
// that opening it restores that view without complaint.
class SampleWindow
{
public:
    virtual ~SampleWindow() = default;
    virtual CTreeDocument& GetDocument() = 0;
    // Frames the computed tree in every viewport, as a new tree window does.
    virtual void FrameTree() = 0;

    static std::unique_ptr<SampleWindow> Make();
};
