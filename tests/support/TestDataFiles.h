#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files under tests/data, found through the VERDAXION_TEST_DATA folder the
// test programs are started with.

// The folder, or "" when the variable is not set.
std::string TestDataPath(const std::string& strRelative);

// The whole file; empty (with strError set) when it cannot be read.
std::vector<uint8_t> ReadTestDataFile(const std::string& strRelative, std::string& strError);
