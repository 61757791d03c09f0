/*
 * Guesses a leaf generator's role by searching its lowercased name for keyword lists in a fixed
 * order, where the first list with a hit decides.
 */
#include "wind/LeafRoleGuess.h"

#include "wind/WindWizardAnswers.h"

#include <cctype>

namespace
{
// Matched as substrings, so keywords must be lower case, and a cut stem covers several endings:
// "cherr" finds both "cherry" and "cherries". The count asserted below changes with the list.
const char* const kFruitKeywords[] = {
    "apple",   "pear",      "peach",     "lemon",   "cone",        "blueberr",  "cherr",  "coconut",
    "mango",   "olive",     "persimmon", "plum",    "pomegranate", "pecan",     "walnut", "orange",
    "lime",    "banana",    "plantain",  "fruit",   "apricot",     "carambola", "abiu",   "almond",
    "avocado", "cashew",    "durian",    "guava",   "grape",       "jujube",    "kiwi",   "lychee",
    "medlar",  "nectarine", "sapodilla", "soursop", "tamarillo",   "bud"};
static_assert(sizeof(kFruitKeywords) / sizeof(kFruitKeywords[0]) == 38, "38 fruit keywords");
const char* const kFlowerKeywords[] = {"flower", "petal", "blossom"};
const char* const kStationaryKeywords[] = {"clip", "thorn"};

template <size_t N> bool ContainsAny(const std::string& strText, const char* const (&apKeywords)[N])
{
    for (const char* pKeyword : apKeywords)
    {
        if (strText.find(pKeyword) != std::string::npos)
            return true;
    }
    return false;
}
} // namespace

int GuessLeafRole(const std::string& strGeneratorName)
{
    std::string strLower = strGeneratorName;
    // The cast to unsigned char matters: tolower is undefined for negative values, which non-ASCII
    // bytes give where char is signed.
    for (char& c : strLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ContainsAny(strLower, kFruitKeywords))
        return WindWizardAnswers::kFruit;
    if (ContainsAny(strLower, kFlowerKeywords))
        return WindWizardAnswers::kFlowers;
    if (ContainsAny(strLower, kStationaryKeywords))
        return WindWizardAnswers::kStationary;
    return WindWizardAnswers::kLeaves;
}
