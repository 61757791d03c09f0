#include "StringXmlWriter.h"

void StringXmlWriter::write(const void* data, size_t size)
{
    // A carriage return can only come from text content (the layout uses line
    // feeds); it is written as a character reference so that files hold line
    // feeds only and the character survives the line-end normalisation on load.
    const char* p = static_cast<const char*>(data);
    const char* end = p + size;
    while (p < end)
    {
        const char* run = p;
        while (p < end && *p != '\r')
            ++p;
        m_strText.append(run, static_cast<size_t>(p - run));
        if (p < end)
        {
            m_strText.append("&#13;");
            ++p;
        }
    }
}
