// Placeholder for the run-time model reader: the reader replaces this file
// with the parse of the file bytes into the tree records and their rescaling.

#include "Core/Core.h"

#include "Core/ErrorHandler.h"

namespace Verdaxion
{

bool CCore::ParseBlock(unsigned char* /*pData*/, size_t /*uiSize*/)
{
    ReportCoreError("CCore::LoadTree, no parser");
    return false;
}

bool CCore::ApplyScale(float /*fScale*/)
{
    return true;
}

} // namespace Verdaxion
