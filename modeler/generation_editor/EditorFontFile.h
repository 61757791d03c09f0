#pragma once

#include <string>
#include <vector>

// The generation editor's font file below the application folder.
std::string EditorFontPath(const std::string& strAppDirectory);

// Reads the whole font file and checks that it is a bitmap font. On failure
// the console gets one "<error>Font load failure - ..." line, the buffer is
// left empty and the answer is false; the editor then draws without text.
bool ReadEditorFontFile(const std::string& strPath, std::vector<unsigned char>& bytes);
