#include "ExportRun.h"

#include "Vrt70Exporter.h"

bool RunExport(CVrt70Exporter& /*exporter*/)
{
    // Loading, conversion, shaders and writing join here.
    return true;
}
