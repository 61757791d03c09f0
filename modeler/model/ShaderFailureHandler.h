#pragma once

#include <string>

// Where an interactive Modeler shows a failed preview-shader load: the
// application installs one (a modal box, then, when bMayExit, the message on
// standard output and exit code -1). Without one, and in batch mode, the
// tree model only prints the message and draws without shaders.
class ShaderFailureHandler
{
public:
    virtual ~ShaderFailureHandler();

    // bMayExit: this is the process's first failure and no load has
    // succeeded before, so the program cannot run on.
    virtual void ShowShaderFailure(const std::string& strMessage, const std::string& strDetails, bool bMayExit) = 0;

    static void Install(ShaderFailureHandler* pHandler);
    static ShaderFailureHandler* Get();
};
