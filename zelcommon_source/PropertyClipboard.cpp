/*
 * Holds one list, created empty on first use and shared by reference.
 */
#include "PropertyClipboard.h"

std::vector<PropertyClipboardEntry>& PropertyClipboard()
{
    static std::vector<PropertyClipboardEntry> entries;
    return entries;
}
