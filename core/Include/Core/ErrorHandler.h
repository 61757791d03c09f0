#pragma once

#include <cstddef>
#include <mutex>

#include "Core/Array.h"
#include "Core/FixedString.h"

namespace Verdaxion
{

// The library's message queue. Every message of the core library is queued
// here (nothing is printed); callers take them out oldest first.
class CErrorHandler
{
public:
                        CErrorHandler();
    virtual             ~CErrorHandler();

    // Queues a copy of the text (cut to 1022 characters) as the newest message.
    void                PushMessage(const char* pText);
    // Takes the oldest message out of the queue; null when it is empty. The
    // text stays readable until the next PopMessage.
    const char*         PopMessage();

    static CErrorHandler& Instance();

private:
                        CErrorHandler(const CErrorHandler&) = delete;
    CErrorHandler&      operator=(const CErrorHandler&) = delete;

    typedef CBasicFixedString<1024> CMessage;

    CArray<CMessage, 0> m_aQueue;       // newest at the front, oldest at the back
    CMessage            m_strPopped;
    bool                m_bUsed;
    std::mutex          m_cCriticalSection;
};

// Formats a message printf-style (at most 1022 characters) and queues it.
void                    ReportCoreError(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

// The oldest queued message, taken out of the queue; null when none is queued.
const char*             GetCoreError();

// The system's text for an error number, into a caller buffer.
void                    GetSystemErrorText(int nError, char* pBuffer, size_t uiBufferSize);

// Size of the buffers that receive system error texts.
const size_t            c_uiSystemErrorTextSize = 512;

} // namespace Verdaxion
