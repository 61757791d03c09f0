/*
 * Gives fixed answers that depend on none of the arguments: the two "shown" queries say yes, the
 * other yes-or-no queries say no, and the change, reset, conversion and drop handlers have empty
 * bodies. The class declares no data of its own, which lets one constant object serve many users.
 */
#include "node/DefaultGeneratorRules.h"

bool DefaultGeneratorRules::IsPropertyShown(ZelProperty*, const GeneratorProperties&, bool) const
{
    return true;
}

bool DefaultGeneratorRules::IsSeedShown(int, const GeneratorProperties&, HostServices&) const
{
    return true;
}

bool DefaultGeneratorRules::IsSpecialGeneratorProperty(ZelProperty*, const GeneratorProperties&) const
{
    return false;
}

bool DefaultGeneratorRules::IsGeneratorActionProperty(ZelProperty*, const GeneratorProperties&) const
{
    return false;
}

bool DefaultGeneratorRules::ReusesFirstMaterialRow(const GeneratorProperties&) const
{
    return false;
}

void DefaultGeneratorRules::OnGeneratorPropertyChanged(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ResetGeneratorProperties(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ResetGeneratorCurves(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ResetGeneratorCurve(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ConvertToHandDrawn(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ApplyDroppedMesh(const GeneratorProperties&) const {}

void DefaultGeneratorRules::ApplyDroppedMaterial(const GeneratorProperties&) const {}

bool DefaultGeneratorRules::HasWindShape(const GeneratorProperties&) const
{
    return false;
}

void DefaultGeneratorRules::NotifyGeneratorUpdate(int, bool, const GeneratorProperties&) const {}

bool DefaultGeneratorRules::GetGeneratorToggle(const GeneratorProperties&) const
{
    return false;
}

// The value is dropped, so GetGeneratorToggle still reads false after a call with true.
void DefaultGeneratorRules::SetGeneratorToggle(bool, const GeneratorProperties&) const {}

float DefaultGeneratorRules::GetPlacementScale(const GeneratorProperties&) const
{
    return 1.0f;
}

void DefaultGeneratorRules::GetCountRange(const GeneratorProperties&, CNodeGenerator*, uint32_t& uiLow,
                                          uint32_t& uiHigh) const
{
    // Both outputs are written, so whatever the caller had in them does not survive the call.
    uiLow = 0;
    uiHigh = 0;
}

// The object is built on the first call, which the language makes safe between threads, and the
// reference stays valid until the program ends.
const DefaultGeneratorRules& DefaultGeneratorRules::Instance()
{
    static const DefaultGeneratorRules kRules;
    return kRules;
}
