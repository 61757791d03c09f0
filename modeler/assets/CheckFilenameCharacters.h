#pragma once

// True when every byte of the path lies in 32..126 (an empty path passes);
// otherwise prints "<error>Filename [path] contains invalid characters" on
// the console once and answers false. Called on every file name before an
// asset is added or changed with it.
bool CheckFilenameCharacters(const char* pPath);
