#pragma once

#include <cstddef>

class HostConsole;

// The one check every node class runs when it fills its display order: the
// order table must have an entry per template record. A mismatch is a broken
// build of the class, not a user error, and nothing can be created from such
// a template: the alert "<alert>[INTERNAL ERROR - <node>]<class> template
// does not have matching property order and property record vectors." goes
// to the console handed in (and a dialog), then the process ends with exit
// code -1. pClassLabel names the class as the message shows it ("SpineNode").
void RequireMatchingPropertyOrder(HostConsole& console, const char* pClassLabel, const char* pNodeName,
                                  size_t nRecordCount, size_t nOrderCount);
