/*
 * Turns an array of vertices into one text per four-byte field, so that each text runs through a
 * single component of all vertices. FormatVertexComponentLists sizes the output and gives each
 * component to FormatComponent, on several threads when there is enough work. The threads share
 * only the vertices, which they read, and each component writes to its own string.
 */
#include "raw/RawVertexComponents.h"

#include "raw/RawNumberText.h"

#include <cstdint>
#include <cstring>

namespace
{
// The longest "%f " text of a usual value ("-1234.567890 ").
const size_t kTypicalValueChars = 13;

void FormatComponent(const std::vector<SCompilerVertex>& vVertices, size_t nComponent, std::string& strText)
{
    strText.clear();
    strText.reserve(vVertices.size() * kTypicalValueChars);
    // Component 5, for example, starts at byte 20 of each vertex.
    const size_t nOffset = nComponent * 4;
    for (const SCompilerVertex& vertex : vVertices)
    {
        const unsigned char* pField = reinterpret_cast<const unsigned char*>(&vertex) + nOffset;
        if (nComponent == kRawBoneIdComponent)
        {
            int32_t nValue = 0;
            std::memcpy(&nValue, pField, sizeof(nValue));
            IntToSpacedText(strText, nValue);
        }
        else
        {
            float fValue = 0.0f;
            std::memcpy(&fValue, pField, sizeof(fValue));
            FixedToSpacedText(strText, fValue);
        }
    }
}
} // namespace

void FormatVertexComponentLists(const std::vector<SCompilerVertex>& vVertices, size_t nComponents,
                                std::vector<std::string>& vTexts)
{
    // A larger count would make the field offset run past the end of the vertex.
    if (nComponents > kRawBranchComponentCount)
        nComponents = kRawBranchComponentCount;
    // Must happen before the loop, since resizing would invalidate the strings the threads write
    // to.
    vTexts.resize(nComponents);
    const int nCount = static_cast<int>(nComponents);
    const bool bShared = vVertices.size() * nComponents >= kParallelFormatValues;
    // Handed out one at a time: a thread the system schedules late takes fewer.
#pragma omp parallel for schedule(dynamic, 1) if (bShared)
    for (int nComponent = 0; nComponent < nCount; ++nComponent)
        FormatComponent(vVertices, static_cast<size_t>(nComponent), vTexts[static_cast<size_t>(nComponent)]);
}
