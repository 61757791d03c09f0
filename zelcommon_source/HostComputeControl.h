#pragma once

// How the host of a tree model runs and stops its computations.
class HostComputeControl
{
public:
    virtual ~HostComputeControl() = default;
    // After an interrupted computation: the open undo step is rolled back and
    // the views brought up to date.
    virtual void CancelCurrentAction() = 0;
    // Parallel computation on (all processors) or off (one thread).
    virtual void SetMultithreading(bool bOn) = 0;
};
