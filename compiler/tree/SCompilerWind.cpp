#include "tree/SCompilerWind.h"

#include "Formats/WindBlock.h"

static_assert(SCompilerWind::kEffectOptionCount == WindBlock::kOptionCount, "the wind block's options");

const char* SCompilerWind::EffectOptionName(int nOption)
{
    return WindBlock::OptionName(nOption);
}

static_assert(SCompilerWind::OSCILLATION_COUNT == static_cast<int>(WindBlock::OSCILLATION_COUNT) &&
                  SCompilerWind::OSCILLATION_FROND_RIPPLE == static_cast<int>(WindBlock::OSCILLATION_FROND_RIPPLE) &&
                  SCompilerWind::OSCILLATION_LEAF_RIPPLE1 == static_cast<int>(WindBlock::OSCILLATION_LEAF_RIPPLE1),
              "the record keeps the wind block's curve order");
