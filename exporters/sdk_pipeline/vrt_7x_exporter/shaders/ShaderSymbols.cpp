/*
 * Builds two kinds of symbol text: a copy with a to z raised by plain character arithmetic,
 * whatever the locale, and a type name made from a component count.
 */
#include "shaders/ShaderSymbols.h"

#include "Core/CoreAssert.h"

namespace Verdaxion
{

std::string ToUpper(const std::string& strText)
{
    std::string strUpper = strText;
    for (char& chCharacter : strUpper)
        if (chCharacter >= 'a' && chCharacter <= 'z')
            chCharacter = char(chCharacter - 'a' + 'A');
    return strUpper;
}

std::string ShaderTypeName(int nComponents)
{
    CORE_ASSERT_FATAL(nComponents >= 1 && nComponents <= 4, "nComponents >= 1 && nComponents <= 4");
    return nComponents == 1 ? std::string("float") : "float" + std::to_string(nComponents);
}

} // namespace Verdaxion
