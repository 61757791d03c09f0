#pragma once

#include <cstdint>
#include <string>

// What the compiler driver gives back for one shader.
struct SShaderCompileResult
{
    // The compiler's standard output followed by its standard error.
    std::string m_strOutput;
    // Read from the listing; left as it is when there is no count.
    int32_t     m_nInstructionCount = -1;
};
