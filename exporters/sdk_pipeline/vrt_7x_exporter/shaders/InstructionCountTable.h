#pragma once

#include <cstdint>
#include <map>
#include <string>

// The export run's instruction counts by shader name with "_vs" or "_ps"
// appended. The compile loop of the shader phase fills it, the draw-call
// reports read it; it does not record the platform, so a name holds the
// count stored last.
typedef std::map<std::string, int32_t> CInstructionCountTable;
