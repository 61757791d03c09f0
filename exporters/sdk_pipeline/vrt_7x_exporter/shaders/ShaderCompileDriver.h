#pragma once

#include <QDateTime>
#include <QString>

#include <string>

struct SShaderCompileRequest;
struct SShaderCompileResult;

// Compiling one generated shader source with its platform's compiler, which
// runs as a child process (program and arguments, no shell). Called from the
// worker threads of the compile loop; process starts and the handling of a
// finished process hold the run's critical section, the compiles themselves
// overlap.

// The compiler's command line: the quoted compiler path, the vertex profile
// (source name holding "_vs.") or the pixel profile, the include option
// joined to the quoted include folder ("." when none), the quoted source,
// the output option, the quoted object, the optimise and debug options when
// asked, the extra options and the defines, separated by single blanks (an
// empty piece leaves its blanks), then " /Fc" and the quoted listing where
// the platform writes one. Empty when the compiler's path is empty.
QString     BuildCompilerCommandLine(const SShaderCompileRequest& sRequest);
// Runs the compiler and waits for it. True when it made the object file;
// the output and, from the listing, the instruction count go into the
// result. An object file left from before is deleted first, so success
// never rests on time stamps.
bool        RunShaderCompiler(SShaderCompileResult& sResult, const SShaderCompileRequest& sRequest);
// The driver's entry for one shader: makes the object's folder, runs the
// compiler and deletes the source afterwards unless it is to be kept.
bool        CompileShaderRequest(SShaderCompileResult& sResult, const SShaderCompileRequest& sRequest);
// The file's last modification; a null time when there is no such file.
QDateTime   FileModificationTime(const QString& strPath);
// The first integer behind "// Approximate" and the word that begins there;
// false when the text has no such line or no number follows.
bool        ReadInstructionCount(const std::string& strListing, int& nCount);
