#pragma once

#include <cstddef>
#include <string>

// The text the test child's "flood" writes: numbered lines, cut to the
// length, so that a lost, doubled or moved piece shows.
inline std::string FloodText(size_t nBytes)
{
    std::string strText;
    for (int nLine = 0; strText.size() < nBytes; ++nLine)
        strText += "line " + std::to_string(nLine) + " of the flood\n";
    strText.resize(nBytes);
    return strText;
}
