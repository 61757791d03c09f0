// The property bar rebuilding its rows for 50 selected generators of 200
// properties each, with warm item and widget pools, against the machine's own
// limit for the same selection: a plain walk reading every property's label
// once. The counter "ratio" is a rebuild's time over that walk's time;
// "widgets_created" counts widgets made by the timed rebuilds (0 expected).

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CVerdaxionBaseObject.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every instance built with the same count has the same property names and types in the same
// order, so a selection of several differs in no property's name or type.
class BenchGenerator : public ZelPropertyContainer, public CVerdaxionBaseObject
{
public:
    explicit BenchGenerator(int nProperties)
    {
        SetName("Generator");
        const uint32_t auiTypes[] = {ZEL_TYPE_REAL, ZEL_TYPE_INTEGER, ZEL_TYPE_BOOLEAN, ZEL_TYPE_COLOR};
        for (int i = 0; i < nProperties; ++i)
        {
            // Names nest by index, twenty to a group and five to a part: i = 27 gives 27 / 20 = 1
            // and 27 % 20 / 5 = 1, so "Group 1:Part 1:Property 27". With 200 properties that makes
            // ten groups of four parts.
            const std::string strName = "Group " + std::to_string(i / 20) + ":Part " + std::to_string(i % 20 / 5) +
                                        ":Property " + std::to_string(i);
            CreateProperty(strName.c_str(), auiTypes[i % 4], true);
        }
    }
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{3, 3, 3, 3}}; }
    const char* GetTypeName() const override { return "BenchGenerator"; }
    bool IsPropertyEnabled(ZelProperty* pProperty) const override { return pProperty != nullptr; }
};

// Qt needs a QApplication before the first widget is made, so this must run before the property
// bar is constructed. Later calls find the instance and return.
void EnsureApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // Must be set before the application is constructed, since the platform plugin is chosen
    // there. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for its whole life, so both are static
    // like the application itself.
    static int s_nArgc = 1;
    static char s_acProgram[] = "editor_ui_bench";
    static char* s_apArgv[] = {s_acProgram, nullptr};
    static QApplication s_application(s_nArgc, s_apArgv);
}

double SecondsPerWalk(const std::vector<ZelPropertyContainer*>& objects, int nRepeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < nRepeats; ++r)
    {
        size_t nSum = 0;
        for (const ZelPropertyContainer* pObject : objects)
            for (const ZelProperty* pProperty : pObject->GetPropertyList())
                nSum += pProperty->GetLabelView().size();
        benchmark::DoNotOptimize(nSum);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / nRepeats;
}

void BM_PropertyBarRebuild(benchmark::State& state)
{
    EnsureApplication();
    // This vector owns the generators and the next one only borrows them. Both are declared before
    // the bar, so the bar is destroyed first.
    std::vector<std::unique_ptr<BenchGenerator>> generators;
    std::vector<ZelPropertyContainer*> objects;
    for (int i = 0; i < state.range(0); ++i)
    {
        generators.push_back(std::make_unique<BenchGenerator>(static_cast<int>(state.range(1))));
        objects.push_back(generators.back().get());
    }
    CPropertyBar bar;
    bar.resize(400, 800);
    bar.show();
    // Warm-up: the pools grow to the selection.
    bar.SetSelection(objects, false);
    bar.RefreshValues();
    const double dWalk = SecondsPerWalk(objects, 20);
    // Counted after the warm-up, so widgets made while the pools grew do not show in the
    // difference taken below.
    const qsizetype nWidgets = QApplication::allWidgets().size();
    // One clock spans the whole loop, and the division by the iteration count below gives the mean
    // time of a rebuild together with its value refresh.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bar.Rebuild();
        bar.RefreshValues();
    }
    const double dEach =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["ratio"] = dWalk > 0.0 ? dEach / dWalk : 0.0;
    state.counters["rebuilds_per_second"] = dEach > 0.0 ? 1.0 / dEach : 0.0;
    state.counters["widgets_created"] = static_cast<double>(QApplication::allWidgets().size() - nWidgets);
}
// The arguments are generators, then properties for each: 50 * 200 = 10,000 labels in a single
// walk.
BENCHMARK(BM_PropertyBarRebuild)->Args({50, 200})->Unit(benchmark::kMillisecond);
} // namespace
