#pragma once

#include <string>

namespace Verdaxion
{

// Every character upper-cased, nothing inserted: "DiffuseTexCoords" gives
// "DIFFUSETEXCOORDS".
std::string ToUpper(const std::string& strText);

// The shader type of nComponents floats: "float" for 1, "float2" to "float4"
// for 2 to 4. Any other count is a programming error that stops the program.
std::string ShaderTypeName(int nComponents);

} // namespace Verdaxion
