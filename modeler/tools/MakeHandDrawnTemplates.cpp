// make_hand_drawn_templates <folder>: writes the shipped hand-drawn templates
// into the folder (templates/_Hand Drawn of the source tree).
#include "ZelSysApp.h"
#include "document/HandDrawnTemplateWriter.h"

#include <cstdio>
#include <random>
#include <string>

namespace
{
// The host the framework needs to make objects: identifiers and the console.
class TemplateToolApp : public ZelSysApp
{
public:
    TemplateToolApp() : m_engine(std::random_device{}()) { Register(); }
    ZelGuid NewGuid() override
    {
        ZelGuid guid{};
        for (uint32_t& uiWord : guid.m_auiData)
            uiWord = static_cast<uint32_t>(m_engine());
        return guid;
    }
    void PrintConsole(const char* pText) override { std::fputs(pText, stderr); }
    bool IsBatchMode() override { return true; }

private:
    std::mt19937 m_engine;
};
} // namespace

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
