#pragma once

#include <string>

// Splitting file names held as 8-bit text. Bytes only: no file system, no
// case folding, no drives, no multi-byte decoding. None of them fails.
//
// The extension pair looks only at cDot and the path pair only at the
// separators, so for "C:/dir.old/file" the extension is "old/file".

// The text after the last cDot; empty when there is none.
std::string GetExtension(const std::string& strText, char cDot);
// The text before the last cDot, without it; all of it when there is none.
std::string RemoveExtension(const std::string& strText, char cDot);
// The text up to and including the last byte that is any byte of
// strSeparators; empty when there is none (or either text is empty).
std::string GetPath(const std::string& strText, const std::string& strSeparators);
// The text after the last separator byte; all of it when there is none.
std::string GetFilename(const std::string& strText, const std::string& strSeparators);
