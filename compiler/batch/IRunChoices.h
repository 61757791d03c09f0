#pragma once

#include "export/SExporterDescriptor.h"

#include <string>
#include <vector>

// What an interactive run asks the user where a batch run refuses: the mesh
// exporter when none was named, and the output folder when none is set.
class IRunChoices
{
public:
    virtual ~IRunChoices() = default;

    // One of the descriptors (listed in this order) by its name, or "raw";
    // empty when the user chose nothing.
    virtual std::string ChooseExporter(const std::vector<SExporterDescriptor>& vDescriptors) = 0;
    // A folder; empty when the user cancelled.
    virtual std::string ChooseOutputFolder() = 0;
};
