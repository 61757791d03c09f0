#pragma once

#include <cstdint>
#include <map>
#include <string>

// Instruction counts of the shaders compiled in one export run: the shader's
// name with "_vs" or "_ps" appended -> the count its listing gave. Filled by
// the shader phase, read by the draw-call reports; a later store under the
// same name replaces the earlier one.
typedef std::map<std::string, int32_t> CInstructionCountTable;
