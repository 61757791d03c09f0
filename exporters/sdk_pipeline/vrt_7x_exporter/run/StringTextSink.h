#pragma once

#include <string>

#include "run/TextSink.h"

namespace Verdaxion
{

// Collects the text in a string owned by the caller.
class CStringTextSink : public ITextSink
{
public:
    explicit        CStringTextSink(std::string& strTarget) : m_strTarget(strTarget) { }

    using ITextSink::Write;
    void            Write(const char* pText, size_t uiLength) override    { m_strTarget.append(pText, uiLength); }

private:
    std::string&    m_strTarget;
};

} // namespace Verdaxion
