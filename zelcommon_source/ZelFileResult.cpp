/*
 * Pairs a success flag with a user message and prints that message on request. Both Report
 * overloads end in PrintTo, which splits the text at tags and returns the flag, so a caller can
 * report and test in one step.
 */
#include "ZelFileResult.h"

#include "ZelFormat.h"
#include "ZelSysApp.h"

#include <cstdarg>
#include <utility>

ZelFileResult::ZelFileResult(bool bSuccess, std::string strMessage)
    : m_bSuccess(bSuccess), m_strMessage(std::move(strMessage))
{
}

ZelFileResult ZelFileResult::Success(std::string strMessage)
{
    return ZelFileResult(true, std::move(strMessage));
}

ZelFileResult ZelFileResult::Failure(std::string strMessage)
{
    return ZelFileResult(false, std::move(strMessage));
}

ZelFileResult ZelFileResult::Failed(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::string strMessage = ZelFormatV(pFormat, args);
    va_end(args);
    return ZelFileResult(false, std::move(strMessage));
}

bool ZelFileResult::Report(ZelSysApp* pApp) const
{
    return PrintTo(pApp);
}

bool ZelFileResult::Report(HostConsole& console) const
{
    return PrintTo(&console);
}

bool ZelFileResult::PrintTo(HostConsole* pConsole) const
{
    // The console reads one tag per text: a line that starts a new tag goes
    // out on its own.
    size_t nStart = 0;
    while (nStart < m_strMessage.size())
    {
        size_t nEnd = m_strMessage.find("\n<", nStart);
        // The newline stays with the text before it and the next one starts at its '<'.
        // "<a>x\n<b>y\n" goes out as two texts; lines without a leading '<' stay with the one
        // before.
        nEnd = nEnd == std::string::npos ? m_strMessage.size() : nEnd + 1;
        ZelPrintf(pConsole, "%s", m_strMessage.substr(nStart, nEnd - nStart).c_str());
        nStart = nEnd;
    }
    return m_bSuccess;
}
