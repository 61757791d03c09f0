/*
 * Forwards wind option names from WindBlock, with the option counts matched at compile time.
 */
#include "tree/SCompilerWind.h"

#include "Formats/WindBlock.h"

static_assert(SCompilerWind::kEffectOptionCount == WindBlock::kOptionCount, "the wind block's options");

const char* SCompilerWind::EffectOptionName(int nOption)
{
    return WindBlock::OptionName(nOption);
}
