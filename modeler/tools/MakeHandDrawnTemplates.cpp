// make_hand_drawn_templates <folder>: writes the shipped hand-drawn templates
// into the folder (templates/_Hand Drawn of the source tree).
#include "document/HandDrawnTemplateWriter.h"
#include "tools/TemplateToolApp.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_hand_drawn_templates <folder>\n");
        return 2;
    }
    TemplateToolApp app;
    std::string strError;
    if (!HandDrawnTemplateWriter::WriteAll(argv[1], strError))
    {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    return 0;
}
