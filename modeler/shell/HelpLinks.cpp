/*
 * Builds the web addresses the program opens by joining fixed paths to kSite, without checking
 * that a page exists. Wiki links go through Documentation, which adds "/docs"; the others hang
 * directly off WebSite. Display names become page keys and anchors through WikiKey, while free
 * text goes through EncodeSearchText. The functions keep no state, so they can be called in any
 * order.
 */
#include "shell/HelpLinks.h"

namespace
{
// ASCII only, whatever the process locale.
bool IsUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
} // namespace

// A placeholder under the reserved example domain until the real sites exist.
const char* const CHelpLinks::kSite = "https://www.example.com";
// Repeats the host part of kSite by hand, so the two must change together.
const char* const CHelpLinks::kSiteName = "www.example.com";

std::string CHelpLinks::Documentation()
{
    return std::string(kSite) + "/docs";
}

std::string CHelpLinks::Help()
{
    return Page("modeler");
}

std::string CHelpLinks::Search(const std::string& strText)
{
    return Documentation() + "/doku.php?do=search&id=" + EncodeSearchText(strText);
}

std::string CHelpLinks::Page(const std::string& strKey)
{
    // The key goes in unencoded, so a caller must pass one that already fits a query, such as a
    // WikiKey result.
    return Documentation() + "/doku.php?id=" + strKey;
}

std::string CHelpLinks::PropertyGroup(const std::string& strPage, const std::string& strGroupLabel)
{
    return Page(strPage) + "#" + WikiKey(strGroupLabel);
}

std::string CHelpLinks::GeneratorPage(const std::string& strTypeName)
{
    std::string strPage = WikiKey(strTypeName);
    // The test runs on the lower-cased key, so capitals don't matter: "Leaf Mesh" gives
    // "leaf_mesh_generator", while "Tree Generator" stays "tree_generator".
    if (strPage.find("generator") == std::string::npos)
        strPage += "_generator";
    return strPage;
}

std::string CHelpLinks::WikiKey(const std::string& strText)
{
    std::string strKey;
    strKey.reserve(strText.size());
    for (const char c : strText)
        strKey += c == ' ' ? '_' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return strKey;
}

std::string CHelpLinks::EncodeSearchText(const std::string& strText)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string strEncoded;
    // Room for the worst case, where each byte becomes three characters.
    strEncoded.reserve(strText.size() * 3);
    for (const char c : strText)
    {
        // Where char is signed, a byte above 127 would be negative and index before kHex; as
        // unsigned, 0xC3 gives 12 and 3, hence "%C3".
        const auto uc = static_cast<unsigned char>(c);
        if (c == ' ')
            strEncoded += '+';
        else if (IsUnreserved(c))
            strEncoded += c;
        else
        {
            strEncoded += '%';
            strEncoded += kHex[uc >> 4];
            strEncoded += kHex[uc & 15];
        }
    }
    return strEncoded;
}

std::string CHelpLinks::WebSite()
{
    return kSite;
}

std::string CHelpLinks::ModelingForum()
{
    return WebSite() + "/forum/";
}

std::string CHelpLinks::EngineQuestions()
{
    return WebSite() + "/engine/answers";
}

std::string CHelpLinks::ModelStore()
{
    return WebSite() + "/engine/store/trees";
}

std::string CHelpLinks::VideoTutorials()
{
    return WebSite() + "/video/playlist?list=modeler-tutorials";
}

std::string CHelpLinks::VideoChannel()
{
    return WebSite() + "/video/channel";
}

std::string CHelpLinks::Twitter()
{
    return WebSite() + "/social/twitter";
}

std::string CHelpLinks::Facebook()
{
    return WebSite() + "/social/facebook";
}
