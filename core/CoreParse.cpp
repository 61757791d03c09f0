/*
 * Passes a memory block, this core and its geometry record to a parser that lives for one call.
 */
#include "Core/Core.h"

#include <cstdint>

#include "Core/ErrorHandler.h"
#include "Core/Parser.h"

namespace Verdaxion
{

bool CCore::ParseBlock(unsigned char* pData, size_t uiSize)
{
    // The cast below would truncate a larger size.
    if (uiSize > UINT32_MAX)
    {
        ReportCoreError("CParser::Parse, buffer of %zu bytes is too large", uiSize);
        return false;
    }
    CParser cParser;
    return cParser.Parse(pData, static_cast<uint32_t>(uiSize), *this, &m_sGeometry);
}

} // namespace Verdaxion
