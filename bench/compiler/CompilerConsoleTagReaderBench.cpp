// The Compiler's console: its tags (the exporters' progress tags among
// them) and its escaped backslashes and braces, through the tag reader
// (see ConsoleTagReaderMeasure.h). Limit: the ratio stays within twice
// that of the Modeler's table (editor_ui_bench, BM_ConsoleTagReader) in the
// same build; above it, the escaping or the longer table costs too much.

#include "../editor_ui/ConsoleTagReaderMeasure.h"
#include "app/CompilerConsoleTags.h"

namespace
{
void BM_CompilerConsoleTagReader(benchmark::State& state)
{
    const std::string strText = TaggedText(
        {
            "<t+>Compiling atlas 2 of 6: <b>Broadleaf<b>\n",
            "<warning>Texture C:\\Trees\\{bark}.tga is missing, a < b holds\n",
            "<pb_s>42<pb_a>plain progress line of an exporter, as most lines are<pb_e>\n",
            "<t->Writing raw tree file D:\\Output\\Atlas\\oak.raw\n",
            "<error>Unable to write <ul>oak.vrt<ul>\n",
        },
        10u << 20);
    MeasureTagReader(state, strText, CompilerConsoleTags(), true);
}
BENCHMARK(BM_CompilerConsoleTagReader)->Unit(benchmark::kMillisecond);
} // namespace
