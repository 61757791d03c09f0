#pragma once

#include "ZelGuid.h"
#include "ZelMasterXMLInterface.h"
#include "document/GuidText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// XML documents from text and back, through a plain file in the test's
// temporary folder.
namespace document_test
{
// The process id keeps test programs that CTest runs side by side apart.
inline std::string TempPath(const char* pName)
{
    return ::testing::TempDir() + "document_test_" + std::to_string(getpid()) + "_" + pName;
}

// The document as the file holds it.
inline std::string XmlText(ZelMasterXMLInterface& xml)
{
    const std::string strPath = TempPath("dump.xml");
    if (!xml.SaveFile(strPath.c_str(), false))
        return std::string();
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(strPath.c_str());
    return text.str();
}

// Parses the text into the document (the cursor on the root).
inline bool LoadXmlText(ZelMasterXMLInterface& xml, const std::string& strText)
{
    const std::string strPath = TempPath("load.xml");
    {
        std::ofstream file(strPath, std::ios::binary);
        file << strText;
    }
    const bool bLoaded = xml.LoadFile(strPath.c_str());
    std::remove(strPath.c_str());
    return bLoaded;
}

inline ZelGuid Guid(uint32_t uiFirst)
{
    return ZelGuid{{uiFirst, 0x11111111u, 0x22222222u, 0x33333333u}};
}

inline std::string GuidText(uint32_t uiFirst)
{
    return GuidToText(Guid(uiFirst));
}
} // namespace document_test
