#pragma once

#include <string>

struct SRawTree;

// Gathering the textures of a raw tree's first LOD beside the raw tree file
// ("-copy_textures"): plain copies where only the file moves, the texture
// converter (an outside program) where the format or the pixels change.

// Image formats of the written textures: 1 bmp, 2 exr, 3 jpg, 4 png, 5 tga,
// 6 tif; any other code keeps the source file's own suffix.
const int TEXTURE_FORMAT_TGA = 5;

struct STextureCopyOptions
{
    int         m_nFormat = TEXTURE_FORMAT_TGA;
    bool        m_bSeparateAlpha = false;   // the converter writes the alpha channel as "<name>_Alpha.<suffix>"
    bool        m_bInvertAlpha = false;     // with m_bSeparateAlpha only
    bool        m_bIncludeDetail = true;    // the Detail and DetailNormal layers
    bool        m_bIncludeNormal = true;    // the Normal and DetailNormal layers
    bool        m_bFlipGreen = false;       // for normal maps; a material's "FlipNormalGreen" inverts it
    bool        m_bCreateHeight = false;    // for normal maps
    bool        m_bForceHeight = false;     // for normal maps; wins over m_bCreateHeight
    bool        m_bUnderscores = false;     // blanks of the written names become '_'
    // The converter program, started with its arguments (never through a shell).
    std::string m_strConverter;
};

// "TextureConverter" in the program's own folder; call on the main thread
// after the application object exists.
std::string TextureConverterPath();

// Marks the materials the first LOD draws with (0x80) and their kinds
// (0x100 - 0x2000); every material's marks 0x80 - 0x2000 are cleared first.
// Items naming no material mark nothing.
void FlagLodZeroUsage(SRawTree& sTree);

// Copies or converts every texture layer of the marked materials into
// strDestinationFolder (empty: the working folder) and points the layer at
// the new file. A layer whose file does not exist loses its path; a texture
// already lying at its destination keeps it. Writes to one destination are
// serialised across threads. False, with "<error> Could not copy texture
// [%s] to [%s]" per texture, when a copy failed or the converter could not
// be started, failed or wrote nothing; the layer then names the destination
// all the same.
bool CopyTextures(SRawTree& sTree, const std::string& strDestinationFolder, const STextureCopyOptions& sOptions);
