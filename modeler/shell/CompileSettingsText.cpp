/*
 * Builds the Compiler's settings XML in memory by appending text from top to bottom. Write emits
 * the general, texture and compile options, then one atlas with an element per tree, and returns
 * the string without touching the disk. Values that come from the caller as text pass through
 * EscapeXml.
 */
#include "shell/CompileSettingsText.h"

#include <algorithm>

namespace
{
std::string FileNameOf(const std::string& strPath)
{
    const size_t nSlash = strPath.find_last_of("/\\");
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// Only the value is escaped, so pName must be free of XML special characters.
void AppendProperty(std::string& strText, const char* pName, const std::string& strValue)
{
    strText += "<Property Name=\"";
    strText += pName;
    strText += "\" Value=\"";
    strText += CompileSettingsText::EscapeXml(strValue);
    strText += "\"/>";
}
} // namespace

std::string CompileSettingsText::EscapeXml(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    // One pass over the input keeps the '&' of an inserted entity from being escaped again: "a<b"
    // becomes "a&lt;b". The bytes of multi-byte UTF-8 characters match no case and are copied
    // unchanged.
    for (const char c : strText)
    {
        switch (c)
        {
        case '&': strOut += "&amp;"; break;
        case '<': strOut += "&lt;"; break;
        case '>': strOut += "&gt;"; break;
        case '"': strOut += "&quot;"; break;
        case '\'': strOut += "&apos;"; break;
        default: strOut += c; break;
        }
    }
    return strOut;
}

std::string CompileSettingsText::AtlasName(const std::string& strModelPath)
{
    const std::string strFile = FileNameOf(strModelPath);
    // The cut is at the first '.', unlike TreeName: "oak.v2.vrt" gives "oak_Atlas" here and
    // "oak.v2" there. Without a '.', both keep the whole file name.
    return strFile.substr(0, strFile.find('.')) + "_Atlas";
}

std::string CompileSettingsText::TreeName(const std::string& strModelPath)
{
    const std::string strFile = FileNameOf(strModelPath);
    return strFile.substr(0, strFile.rfind('.'));
}

std::string CompileSettingsText::Write(const std::string& strOutputFolder, const std::string& strAtlasName,
                                       int nAtlasSize, const std::vector<STree>& trees)
{
    std::string strText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<VerdaxionCompiler VersionMajor=\"6\" VersionMinor=\"3\"><General>";
    // The folder is written with the separators it came with; only model paths are converted to
    // '/'.
    AppendProperty(strText, "General:Output directory", "*" + strOutputFolder);
    strText += "</General><Textures>";
    // 9: the Targa entry of the Compiler's texture file types.
    AppendProperty(strText, "Default:File type", "9");
    strText += "</Textures><Compile>";
    AppendProperty(strText, "Platforms:DirectX 9", "false");
    AppendProperty(strText, "Effects:Flip texcoords", "true");
    AppendProperty(strText, "Effects:Enable wind", "true");
    AppendProperty(strText, "Shader Types:3D", "false");
    AppendProperty(strText, "Shader Types:Billboard", "false");
    AppendProperty(strText, "Shader Compilation:Material merging", "6");
    strText += "</Compile><Atlases Count=\"1\"><Atlas Name=\"" + EscapeXml(strAtlasName) + "\">";
    AppendProperty(strText, "Layout:Billboards:Atlas size", std::to_string(nAtlasSize));
    // The count is written ahead of the elements and equals the number the loop below appends.
    strText += "<Trees Count=\"" + std::to_string(trees.size()) + "\">";
    for (const STree& tree : trees)
    {
        std::string strPath = tree.strModelPath;
        std::replace(strPath.begin(), strPath.end(), '\\', '/');
        strText += "<Tree Name=\"" + EscapeXml(TreeName(tree.strModelPath)) + "\">";
        // '*': an absolute path the Compiler takes as it is.
        AppendProperty(strText, "Tree:Filename", "*" + strPath);
        AppendProperty(strText, "Billboards:Number", tree.bBillboards ? "8" : "0");
        // The horizontal billboard needs billboards as well: with bBillboards false, the number is
        // 0 and bHorizontalBillboard has no effect.
        if (tree.bBillboards && tree.bHorizontalBillboard)
        {
            AppendProperty(strText, "Billboards:Horizontal:Include", "true");
            AppendProperty(strText, "Billboards:Horizontal:Height", "0.5");
        }
        strText += "</Tree>";
    }
    strText += "</Trees></Atlas></Atlases></VerdaxionCompiler>";
    return strText;
}
