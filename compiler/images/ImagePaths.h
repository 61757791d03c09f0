#pragma once

#include <string>

// File-name pieces of an output image path. Only the file name counts: a '.'
// in a folder name starts no extension.

// The text after the file name's last '.', as written; empty without one.
std::string FileExtension(const std::string& strPath);
// The path up to the file name's last '.'; the whole path without one.
std::string PathWithoutExtension(const std::string& strPath);
// ASCII upper case.
std::string UpperCase(std::string strText);
