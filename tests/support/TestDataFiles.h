#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files under tests/data, found through VERDAXION_TEST_DATA (set by CTest
// for every test program).

// The path of strRelative under the test data folder; empty when the
// variable is not set.
std::string TestDataPath(const std::string& strRelative);

// The whole file; empty (with strError set) when it cannot be read.
std::vector<uint8_t> ReadTestDataFile(const std::string& strRelative, std::string& strError);

// The bytes of a hex text file under the test data folder: pairs of hex
// digits, blanks and line ends between them ignored, lines starting with '#'
// are comments. False when the file is missing or holds anything else.
bool ReadHexTestData(const std::string& strRelative, std::vector<unsigned char>& vBytes);
