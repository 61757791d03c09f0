#pragma once

#include "PropertyClipboardEntry.h"

#include <vector>

// The program-wide list of copied property values: the property bar's group
// copy fills it, the tree model's property paste reads it. One list serves
// every window, so values copied from one tree paste into another.
// GUI thread only.
std::vector<PropertyClipboardEntry>& PropertyClipboard();
