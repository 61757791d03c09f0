#pragma once

// A piece of reading a document that may wait until the walk over the
// document is done (see ZelDeferredReads): it reads only texts of the
// document, which stay unchanged meanwhile, and writes only its own object,
// so pieces run side by side in any order with the same result. Run neither
// throws nor hands over further pieces.
class ZelDeferredRead
{
public:
    virtual ~ZelDeferredRead() = default;
    virtual void Run() = 0;
};
