/*
 * Builds raw tree XML from nested pieces of text and runs the exporter on it inside the test
 * process. Materials and LODs are joined into one body for RawTreeXml, so a test can swap the
 * materials and keep the geometry. A run parses its words, exports with stdout captured and hands
 * back the exporter, whose trees stay open to inspection. The elapsed time varies between runs, so
 * it is cut off before outputs are compared.
 */
#include "ExportRunFixture.h"

#include "run/ExportRun.h"
#include "run/ExporterCommandLine.h"
#include "ExporterUtilities.h"

#include <gtest/gtest.h>


namespace ExportRunTest
{

std::string MaterialXml(int nID, const std::string& strName, const std::string& strTextureAttributes,
                        const std::string& strMaterialAttributes, const std::string& strInnerXml)
{
    std::string strText = FormatString("<Material ID=\"%d\" Name=\"%s\"", nID, strName.c_str());
    if (!strMaterialAttributes.empty())
        strText += " " + strMaterialAttributes;
    strText += ">";
    if (!strTextureAttributes.empty())
        strText += "<Textures " + strTextureAttributes + "/>";
    return strText + strInnerXml + "</Material>";
}

std::string MaterialsXml(const std::vector<std::string>& vMaterials)
{
    // One more than the given elements, for the "Billboards" material appended below: a single
    // bark element gives Count="2". That material has the fixed ID 2, so the given elements should
    // leave it free.
    std::string strText = FormatString("<Materials Count=\"%zu\">", vMaterials.size() + 1);
    for (const std::string& strMaterial : vMaterials)
        strText += strMaterial;
    return strText + MaterialXml(2, "Billboards") + "</Materials>";
}

std::string SmallRawTreeXml(int nLods, bool bLodEnabled, const std::string& strMaterials)
{
    std::string strBody = strMaterials.empty() ? MaterialsXml({MaterialXml(1, "Bark")}) : strMaterials;
    strBody += FormatString("<Lods Count=\"%d\" LodEnabled=\"%s\" Near=\"10\" Far=\"50\">", nLods,
                            bLodEnabled ? "true" : "false");
    for (int nLod = 0; nLod < nLods; ++nLod)
        strBody += RawLodXml(nLod, {MakeRawGeometry(RAW_GEOMETRY_BRANCH, 1, 4), MakeRawGeometry(RAW_GEOMETRY_LEAF, 1, 3)});
    strBody += "</Lods>";
    return RawTreeXml(strBody);
}

SExportRun RunExportOn(const std::vector<std::string>& vWords)
{
    // The array borrows the characters of vWords; its first entry stands in for argv[0].
    std::vector<const char*> vArgs = {"VRT_7x_Exporter"};
    for (const std::string& strWord : vWords)
        vArgs.push_back(strWord.c_str());
    SExportRun sRun;
    sRun.m_pExporter = std::make_unique<CVrt70Exporter>();
    ParseExporterCommandLine(*sRun.m_pExporter, static_cast<int>(vArgs.size()), vArgs.data());
    // Capture starts after parsing, so m_strOutput holds only what the run itself prints.
    testing::internal::CaptureStdout();
    sRun.m_bResult = RunExport(*sRun.m_pExporter);
    sRun.m_strOutput = testing::internal::GetCapturedStdout();
    return sRun;
}

std::string WithoutTimeLine(const std::string& strOutput)
{
    static const std::string c_strLead = "Shader & VRT generation time: [";
    static const std::string c_strEnd = " seconds]\n\n";
    const size_t nLine = strOutput.rfind(c_strLead);
    // The length test comes before the compare, whose start would wrap below zero on short output.
    // In "[0.25 seconds]" the first character outside the number must be the space that opens
    // c_strEnd.
    const bool bEndsInTimeLine =
        nLine != std::string::npos && strOutput.size() >= nLine + c_strLead.size() + c_strEnd.size() &&
        strOutput.compare(strOutput.size() - c_strEnd.size(), c_strEnd.size(), c_strEnd) == 0 &&
        strOutput.find_first_not_of("0123456789.e+-", nLine + c_strLead.size()) ==
            strOutput.size() - c_strEnd.size();
    if (!bEndsInTimeLine)
    {
        ADD_FAILURE() << "no time line at the end of:\n" << strOutput;
        return strOutput;
    }
    return strOutput.substr(0, nLine);
}

} // namespace ExportRunTest
