// make_simplified_templates <folder>: writes the simplify tool's templates
// into the folder (app_data of the source tree).
#include "imagetools/SimplifiedTemplateWriter.h"
#include "tools/TemplateToolApp.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_simplified_templates <folder>\n");
        return 2;
    }
    TemplateToolApp app;
    std::string strError;
    if (!SimplifiedTemplateWriter::WriteAll(argv[1], strError))
    {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    return 0;
}
