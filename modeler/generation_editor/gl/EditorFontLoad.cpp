/*
 * Reads the font file into memory and passes its bytes to the text renderer, unless a font is
 * already loaded.
 */
#include "generation_editor/gl/EditorFontLoad.h"

#include "generation_editor/EditorFontFile.h"
#include "gl/ZelTextureText.h"

#include <vector>

bool LoadEditorFont(const std::string& strAppDirectory)
{
    if (ZelTextureText::IsFontLoaded())
        return true;
    std::vector<unsigned char> bytes;
    return ReadEditorFontFile(EditorFontPath(strAppDirectory), bytes) &&
           ZelTextureText::LoadFont(bytes.data(), bytes.size());
}
