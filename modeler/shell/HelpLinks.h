#pragma once

#include <string>

// The addresses of the online help and of the web links. Every one derives
// from one site address; the paths and query keys are fixed by the wiki.
class CHelpLinks
{
public:
    // The site every address below derives from (no trailing '/').
    static const char* const kSite;
    // The site's domain name, the text of the web-site entry.
    static const char* const kSiteName;

    static std::string Documentation();
    // The wiki's start page of the Modeler.
    static std::string Help();
    // The wiki's search for the text: blanks become '+', every other byte
    // outside the unreserved characters is percent-encoded, so that "&" or
    // "#" in the text cannot cut the address.
    static std::string Search(const std::string& strText);
    // A wiki page by its key.
    static std::string Page(const std::string& strKey);
    // A wiki page at the anchor of a property group.
    static std::string PropertyGroup(const std::string& strPage, const std::string& strGroupLabel);
    // The page of an object known only by its type name: lower case, blanks
    // as '_', with "_generator" added unless the name says "generator".
    static std::string GeneratorPage(const std::string& strTypeName);
    // Lower case with every blank as '_'.
    static std::string WikiKey(const std::string& strText);
    static std::string EncodeSearchText(const std::string& strText);

    static std::string WebSite();
    static std::string ModelingForum();
    static std::string EngineQuestions();
    static std::string ModelStore();
    static std::string VideoTutorials();
    static std::string VideoChannel();
    static std::string Twitter();
    static std::string Facebook();
};
