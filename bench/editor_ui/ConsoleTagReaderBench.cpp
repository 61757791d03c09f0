// The Modeler's console tags through the tag reader (see
// ConsoleTagReaderMeasure.h).

#include "ConsoleTagReaderMeasure.h"

namespace
{
void BM_ConsoleTagReader(benchmark::State& state)
{
    // The five lines repeat whole until the text holds at least 10u << 20 = 10,485,760 bytes. It
    // is built before the measure starts, so its cost stays out of both timings.
    const std::string strText = TaggedText(
        {
            "<t+>Computing generator 12 of 40: <b>Branches<b>\n",
            "<warning>The mesh asset is missing, a < b holds\n",
            "<fc00ff00>coloured<fc> text with &amp; entities\n",
            "<t->plain progress line with some length to it, as most lines are\n",
            "<error>Unable to set property <ul>Radius<ul>\n",
        },
        10u << 20);
    // The last argument leaves backslash escaping off.
    MeasureTagReader(state, strText, ModelerConsoleTags(), false);
}
BENCHMARK(BM_ConsoleTagReader)->Unit(benchmark::kMillisecond);
} // namespace
