/*
 * Derives a seed id from a time and fits its parity to the spine part.
 */
#include "model/HandDrawnSeed.h"

#include "generation/NewGeneratorSeeds.h"
#include "node/RandomStream.h"

uint32_t HandDrawnSeed::Make(uint32_t uiTime, int nSpinePart)
{
    RandomStream stream(uiTime);
    uint32_t uiSeed = static_cast<uint32_t>(NewGeneratorSeeds::FromTableValue(stream.Next()));
    const bool bOdd = (uiSeed & 1u) != 0;
    // For part 1 a draw of 7 becomes 8; for part 2 a draw of 8 becomes 9.
    if ((nSpinePart == 1 && bOdd) || (nSpinePart == 2 && !bOdd))
        ++uiSeed;
    return uiSeed;
}
