#pragma once

#include <string>

namespace Verdaxion
{

// Where generated text goes: a shader source file, or a string in tests.
class ITextSink
{
public:
    virtual         ~ITextSink(void) = default;

    virtual void    Write(const char* pText, size_t uiLength) = 0;

    void            Write(const std::string& strText)   { Write(strText.data( ), strText.size( )); }
};

} // namespace Verdaxion
