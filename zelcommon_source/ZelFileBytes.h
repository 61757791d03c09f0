#pragma once

#include <string>
#include <vector>

// Reads a whole file into memory. False with a reason (and the buffer empty)
// when the path is empty, the file cannot be opened or read, or it is too large
// to hold.
bool ZelReadFileBytes(const char* pPath, std::vector<unsigned char>& bytes, std::string* pError);
