#pragma once

#include <cstddef>
#include <string>

// Sizes a text for a writer that fills it. New storage is zeroed through
// ZelZeroFreshBlock before the string's own fill: a model file's text is
// hundreds of megabytes, and faulting it in page by page on one thread costs
// more than inflating it.
void ZelResizeForFill(std::string& text, size_t size);

// Reads a gzip-compressed or plain file whole into text, as zlib's file
// reader would: a file that starts as gzip data is inflated member after
// member (bytes after the last member that start no new one are ignored),
// any other file is its own text. False, with text empty and a reason, on
// open or read errors, for a damaged or cut-off stream (each member's check
// sum and length are verified) and for a text longer than maxBytes.
//
// The check sum of a large member is computed after its inflate by the idle
// cores, a slice each, and combined: the inflating thread spends a sixth of
// its time on it otherwise.
bool ZelReadTextFile(const char* path, std::string& text, size_t maxBytes, std::string& reason);
