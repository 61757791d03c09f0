#pragma once

#include <nvtt/nvtt.h>

// The DDS compressor's error handler: it reports nothing itself, as a failure
// shows in the false result of the compression, which the writer reports.
struct SDDSErrorHandler : public nvtt::ErrorHandler
{
    void error(nvtt::Error eError) override { (void)eError; }
};
