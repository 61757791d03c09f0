// VRT_7x_Exporter: turns the raw tree files that the Compiler writes into
// run-time .vrt files and, when asked, generates and compiles shaders.

#include "run/ExportRun.h"
#include "run/ExporterCommandLine.h"
#include "shaders/ShaderGate.h"
#include "run/Vrt70Exporter.h"

#include <QCoreApplication>
#include <QDir>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs("\n\tVerdaxion VRT 7.x Exporter Utility\n", stdout);
        std::fputs("\tVersion 7.1.1\n", stdout);
        std::fputs("\n\tThis exe is designed to be called from the Verdaxion Compiler application and\n", stdout);
        std::fputs("\tnot intended to be used as a standalone application.\n\n", stdout);
        return 1;
    }

    QCoreApplication application(argc, argv);
    // Qt takes the user's locale; printed numbers keep '.'.
    std::setlocale(LC_NUMERIC, "C");
    // Relative raw tree paths are taken from the program's folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // 0 when everything asked for was done, 1 otherwise (a closed shader gate among it).
    int nExitCode = 1;
    {
        CVrt70Exporter exporter;
        ParseExporterCommandLine(exporter, argc, argv);
        if (OpenShaderGate(exporter.m_sConfig))
            nExitCode = RunExport(exporter) ? 0 : 1;
    }
    std::fflush(stdout);
    return nExitCode;
}
