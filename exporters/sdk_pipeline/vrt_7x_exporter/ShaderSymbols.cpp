/*
 * Upper-cases only the letters a to z, leaving digits, underscores and other characters as they
 * are.
 */
#include "ShaderSymbols.h"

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

} // namespace Verdaxion
