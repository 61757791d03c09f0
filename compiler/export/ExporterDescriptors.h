#pragma once

#include "export/SExporterDescriptor.h"

#include <string>
#include <vector>

// Reads a descriptor file (plain or gzip-compressed XML with the root
// "VerdaxionMeshExporter"); false when it does not load, has another root
// or lacks a name, an executable or a file filter.
bool ReadExporterDescriptor(const std::string& strPath, SExporterDescriptor& descriptor);

// Higher rank first; equal ranks by name in character-code order.
void SortExporterDescriptors(std::vector<SExporterDescriptor>& vDescriptors);

// The accepted descriptors of every "*.vme" file of the folder, sorted;
// none when the folder does not exist.
std::vector<SExporterDescriptor> ListExporterDescriptors(const std::string& strFolder);

// The index of the descriptor named exactly so (the last one in the list
// when several are); -1 when none is.
int FindExporterDescriptor(const std::vector<SExporterDescriptor>& vDescriptors, const std::string& strName);
