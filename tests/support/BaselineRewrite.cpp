/*
 * Only the variable's presence counts; an empty value also means rewriting.
 */
#include "BaselineRewrite.h"

#include <cstdlib>

bool RewritesBaselines()
{
    return std::getenv("VERDAXION_REWRITE_BASELINES") != nullptr;
}
