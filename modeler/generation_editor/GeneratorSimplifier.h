#pragma once

#include <functional>
#include <memory>

class CGenerator;

// The simplify tool's dialog as the generation editor drives it: made for
// one generator, run modally, and asked afterwards to put back what it hid
// and to show its results. The tool installs a factory; until then the
// editor's Simplify command reports that the tool is missing.
class GeneratorSimplifier
{
public:
    using Factory = std::function<std::unique_ptr<GeneratorSimplifier>(CGenerator& generator)>;

    virtual ~GeneratorSimplifier() = default;

    virtual bool IsValid() const = 0;
    // The modal run; true when it ended accepted.
    virtual bool Run() = 0;
    virtual bool IsVisible() const = 0;
    virtual void RestoreHiddenStates() = 0;
    // The results message.
    virtual void ShowSummary() = 0;
};
