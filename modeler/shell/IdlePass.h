#pragma once

class CIdleRequests;
class IdleHost;

// One idle pass: serves every pending request in a fixed order and re-arms
// itself while something animates or a progress dialog is open.
class CIdlePass
{
public:
    // While a progress dialog is open the pass only polls at this delay.
    static const int kProgressPollDelay = 500;
    // While something animates.
    static const int kAnimationDelay = 1;

    static void Run(CIdleRequests& requests, IdleHost& host);
};
