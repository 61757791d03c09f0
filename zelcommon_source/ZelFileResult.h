#pragma once

#include <string>

class HostConsole;
class ZelSysApp;

// The outcome of loading or saving a file: whether it worked and the message
// the user is shown for it (console tags included, e.g. "<alert>...\n"). An
// empty message shows nothing. The caller decides where the message goes.
class ZelFileResult
{
public:
    static ZelFileResult Success(std::string strMessage = std::string());
    static ZelFileResult Failure(std::string strMessage);
    // printf-style message.
    static ZelFileResult Failed(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

    bool IsSuccess() const { return m_bSuccess; }
    explicit operator bool() const { return m_bSuccess; }
    const std::string& GetMessage() const { return m_strMessage; }

    // Prints the message, when there is one, to the application's console
    // (each line that starts a tag as a text of its own); answers whether the
    // operation succeeded.
    bool Report(ZelSysApp* pApp) const;
    // The same, to the console a document's host hands in.
    bool Report(HostConsole& console) const;

private:
    bool PrintTo(HostConsole* pConsole) const;
    ZelFileResult(bool bSuccess, std::string strMessage);

    bool m_bSuccess = false;
    std::string m_strMessage;
};
