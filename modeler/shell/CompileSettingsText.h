#pragma once

#include <string>
#include <vector>

// The Compiler settings file that hands models over to the Compiler: one
// atlas holding the given trees, written as one line of XML text without a
// trailing newline. scripts/run.sh writes the same form for its batch
// (tests/modeler/shell/CompileSettingsTextTest.cpp holds them together).
class CompileSettingsText
{
public:
    struct STree
    {
        // The model file; backslashes are written as '/'.
        std::string strModelPath;
        bool bBillboards = false;
        bool bHorizontalBillboard = false;
    };

    // strOutputFolder ends with '/'; nAtlasSize is the atlas size option
    // index (4: 1024 by 1024), not a pixel size.
    static std::string Write(const std::string& strOutputFolder, const std::string& strAtlasName, int nAtlasSize,
                             const std::vector<STree>& trees);

    // The file name up to its first '.', then "_Atlas".
    static std::string AtlasName(const std::string& strModelPath);
    // The file name without its extension (up to its last '.').
    static std::string TreeName(const std::string& strModelPath);
    // The five XML special characters escaped; other text unchanged.
    static std::string EscapeXml(const std::string& strText);
};
