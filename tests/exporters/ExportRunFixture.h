#pragma once

// Raw tree files for the export run's tests, and an in-process run of the
// exporter on a command line.

#include "RawTreeFixture.h"
#include "run/Vrt70Exporter.h"

#include <memory>
#include <string>
#include <vector>

namespace ExportRunTest
{

// A "Material" element: ID, Name and, when given, the "Textures" attributes
// (for example Diffuse="a.png") and further attributes of the material.
std::string MaterialXml(int nID, const std::string& strName, const std::string& strTextureAttributes = std::string(),
                        const std::string& strMaterialAttributes = std::string(),
                        const std::string& strInnerXml = std::string());
// "Materials" around the given elements, with the "Billboards" material last.
std::string MaterialsXml(const std::vector<std::string>& vMaterials);

// A raw tree of nLods LODs, each a four-vertex branch item and a three-vertex
// leaf item of material 1 ("Bark"), with a "Billboards" material 2. The
// geometry follows MakeRawGeometry, so the bytes are the same every time.
std::string SmallRawTreeXml(int nLods = 1, bool bLodEnabled = true,
                            const std::string& strMaterials = std::string());

// The output of one in-process run: what RunExport returned and printed, and
// the run object with its trees.
struct SExportRun
{
    bool                            m_bResult = false;
    std::string                     m_strOutput;
    std::unique_ptr<CVrt70Exporter> m_pExporter;
};

// Parses the words as a command line (behind the program's name) and runs
// the export; console output is captured.
SExportRun RunExportOn(const std::vector<std::string>& vWords);

// The output without its last line, "Shader & VRT generation time: [...]"
// and the empty line after it; the output unchanged (and a test failure)
// when it does not end in that line.
std::string WithoutTimeLine(const std::string& strOutput);

} // namespace ExportRunTest
