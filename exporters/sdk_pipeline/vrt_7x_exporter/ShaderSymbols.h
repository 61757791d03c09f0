#pragma once

#include <string>

namespace Verdaxion
{

// Every character upper-cased, nothing inserted: "DiffuseTexCoords" gives
// "DIFFUSETEXCOORDS".
std::string ToUpper(const std::string& strText);

} // namespace Verdaxion
