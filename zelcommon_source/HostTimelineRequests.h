#pragma once

// What model code asks of the host's timeline.
class HostTimelineRequests
{
public:
    virtual ~HostTimelineRequests() = default;
    // The timeline reads the active model's record at once.
    virtual void RefreshTimeline() = 0;
};
