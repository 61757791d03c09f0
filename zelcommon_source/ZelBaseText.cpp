/*
 * Gives the abstract label drawer's virtual destructor its out-of-line definition.
 */
#include "ZelBaseText.h"

ZelBaseText::~ZelBaseText() = default;
