/*
 * Keeps error texts in one mutex-guarded queue shared by the whole process. ReportCoreError
 * formats a text and pushes it at the front, and GetCoreError takes from the back, so the oldest
 * comes out first. The popped text lives in the shared handler, so the returned pointer holds only
 * until the next successful pop, from whichever thread.
 */
#include "Core/ErrorHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Verdaxion
{

CErrorHandler::CErrorHandler()
    : m_bUsed(false)
{
}

CErrorHandler::~CErrorHandler()
{
}

CErrorHandler& CErrorHandler::Instance()
{
    static CErrorHandler s_cInstance;
    return s_cInstance;
}

void CErrorHandler::PushMessage(const char* pText)
{
    std::lock_guard<std::mutex> cLock(m_cCriticalSection);

    if (!m_bUsed)
    {
        // The name has to be set before the reserve, which hands it to the allocator.
        m_aQueue.SetAllocationName("CErrorHandler");
        m_aQueue.reserve(20);
        m_bUsed = true;
    }

    // Formatting cuts an over-long text instead of tripping the length check.
    CMessage strMessage;
    strMessage.Format("%s", pText ? pText : "");
    m_aQueue.insert(0, strMessage);
}

const char* CErrorHandler::PopMessage()
{
    std::lock_guard<std::mutex> cLock(m_cCriticalSection);

    if (m_aQueue.empty())
        return nullptr;

    const size_t uiLast = m_aQueue.size() - 1;
    // Copied into a member because the queue slot may be reused after the lock is released.
    m_strPopped = m_aQueue[uiLast];
    m_aQueue.resize(uiLast);
    return m_strPopped.c_str();
}

void ReportCoreError(const char* pFormat, ...)
{
    char szMessage[1024];
    va_list vlArgs;
    va_start(vlArgs, pFormat);
    // At most 1022 characters are kept.
    const int nWritten = pFormat ? std::vsnprintf(szMessage, sizeof(szMessage) - 1, pFormat, vlArgs) : 0;
    if (!pFormat)
        szMessage[0] = '\0';
    va_end(vlArgs);
    // A negative result means formatting failed, so an empty message is queued.
    if (nWritten < 0)
        szMessage[0] = '\0';

    CErrorHandler::Instance().PushMessage(szMessage);
}

const char* GetCoreError()
{
    return CErrorHandler::Instance().PopMessage();
}

void GetSystemErrorText(int nError, char* pBuffer, size_t uiBufferSize)
{
    if (!pBuffer || uiBufferSize == 0)
        return;
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* pText = strerror_r(nError, pBuffer, uiBufferSize);
    if (pText != pBuffer)
        std::snprintf(pBuffer, uiBufferSize, "%s", pText ? pText : "");
}

} // namespace Verdaxion
