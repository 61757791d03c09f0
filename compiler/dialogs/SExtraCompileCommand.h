#pragma once

#include <QString>
#include <QStringList>

// How to start the shader compiler tool: the program and its arguments, or
// the problem that keeps it from starting.
struct SExtraCompileCommand
{
    QString m_strProgram;
    QStringList m_vArguments;
    QString m_strProblem; // empty when the command can run
};
