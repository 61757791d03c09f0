/*
 * Gathers the textures used by a tree's first LOD in one folder and repoints the materials at the
 * copies. Control runs in two steps: the usage marks are set from the LOD's geometry, then the
 * copying visits only marked materials, so the marking has to come first. Each layer gets a
 * destination name, and is then copied byte for byte or sent through the converter, under a lock
 * shared by the whole process. Separate alpha files are looked for after all layers are done. A
 * failed texture is reported and the rest still go on.
 */
#include "materials/TextureCopying.h"

#include "run/ExporterConsole.h"
#include "raw/RawTree.h"
#include "materials/TextureConverterRun.h"
#include "materials/TextureDestinationLocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
// A texture the converter is to write with its alpha channel apart; the
// material's alpha path of the layer is set once the alpha file exists.
struct SPendingAlpha
{
    std::string m_strAlphaPath;
    // An index into the tree's material list, which keeps its size while the textures are copied.
    size_t      m_nMaterial;
    int         m_nLayer;
};

// Null tells the caller to keep the suffix of the source file.
const char* FormatExtension(int nFormat)
{
    switch (nFormat)
    {
    case 1:
        return "bmp";
    case 2:
        return "exr";
    case 3:
        return "jpg";
    case 4:
        return "png";
    case 5:
        return "tga";
    case 6:
        return "tif";
    default:
        return nullptr;
    }
}

// These two layers share the normal map rules: leaving them out, flipping green and making
// heights.
bool IsNormalMapLayer(int nLayer)
{
    return nLayer == RAW_TEXTURE_NORMAL || nLayer == RAW_TEXTURE_DETAIL_NORMAL;
}

// Both paths name one file (also through links); false when either is missing.
bool SameFile(const std::string& strFirst, const std::string& strSecond)
{
    // With an error code the call reports a missing file as false instead of throwing, which is
    // the usual case for a destination not yet written.
    std::error_code error;
    return std::filesystem::equivalent(strFirst, strSecond, error) && !error;
}

// The source's bytes at the destination, an older destination file removed first.
bool PlainCopy(const std::string& strSource, const std::string& strDestination)
{
    std::error_code error;
    // Removing a file that is not there is no error, so a first copy passes. The removal is needed
    // because copy_file without options fails on an existing destination.
    std::filesystem::remove(strDestination, error);
    if (error)
        return false;
    return std::filesystem::copy_file(strSource, strDestination, error) && !error;
}

// The converter's run; an older destination file is removed first so that a
// converter that writes nothing is noticed.
bool Convert(const std::string& strConverter, const STextureConversion& sConversion)
{
    std::error_code error;
    std::filesystem::remove(sConversion.m_strDestination, error);
    // An empty converter path fails only after the old file is gone, so no outdated texture is
    // left to pass for a new one.
    if (error || strConverter.empty( ))
        return false;
    // The exit code alone is not enough: a run that ends with 0 but leaves no regular file also
    // counts as failed.
    return RunTextureConverter(strConverter, sConversion.Arguments( )) &&
           std::filesystem::is_regular_file(sConversion.m_strDestination, error) && !error;
}

// The lock key of a destination: the same file however the path is spelt.
std::string LockKey(const std::string& strDestination)
{
    std::error_code error;
    // The weak form also works for a file that does not exist yet: it resolves the part of the
    // path that exists and tidies the rest. If that fails, the path as spelt serves as the key.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(strDestination, error);
    return error ? strDestination : canonical.string( );
}
} // namespace

std::string TextureConverterPath()
{
    return (QCoreApplication::applicationDirPath( ) + QStringLiteral("/TextureConverter")).toStdString( );
}

void FlagLodZeroUsage(SRawTree& sTree)
{
    // One mask for the seven adjacent bits from 0x80 to 0x2000; all other material flags survive
    // the clearing.
    const uint32_t uiMarks = 0x3F80u;
    for (SRawMaterial& sMaterial : sTree.m_vMaterials)
        sMaterial.m_uiFlags &= ~uiMarks;
    // The old marks are already gone here, so a tree without LODs ends with no marked material and
    // nothing is copied for it.
    if (sTree.m_aLods.empty( ))
        return;

    const SRawLod& sLod = sTree.m_aLods.front( );
    // The marks are added up over all kinds, so a material drawn by both branches and fronds ends
    // with both kind marks. A kind without a case below gives only the first LOD mark.
    for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
    {
        // Facing leaves count as leaves too.
        uint32_t uiMark = RAW_MATERIAL_USED_BY_FIRST_LOD;
        switch (eKind)
        {
        case RAW_GEOMETRY_BRANCH:
            uiMark |= RAW_MATERIAL_USED_BY_BRANCH;
            break;
        case RAW_GEOMETRY_FROND:
            uiMark |= RAW_MATERIAL_USED_BY_FROND;
            break;
        case RAW_GEOMETRY_CAP:
            uiMark |= RAW_MATERIAL_USED_BY_CAP;
            break;
        case RAW_GEOMETRY_LEAF:
            uiMark |= RAW_MATERIAL_USED_BY_LEAF;
            break;
        case RAW_GEOMETRY_FACING_LEAF:
            uiMark |= RAW_MATERIAL_USED_BY_FACING_LEAF | RAW_MATERIAL_USED_BY_LEAF;
            break;
        case RAW_GEOMETRY_MESH:
            uiMark |= RAW_MATERIAL_USED_BY_MESH;
            break;
        default:
            break;
        }
        for (const VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
            if (sItem.m_uiMaterialIndex < sTree.m_vMaterials.size( ))
                sTree.m_vMaterials[sItem.m_uiMaterialIndex].m_uiFlags |= uiMark;
    }
}

bool CopyTextures(SRawTree& sTree, const std::string& strDestinationFolder, const STextureCopyOptions& sOptions)
{
    // The folder is made absolute once, so the paths written into the materials do not depend on a
    // later working folder.
    const QString strFolder =
        QDir::cleanPath(QDir(QString::fromStdString(strDestinationFolder.empty( ) ? "." : strDestinationFolder))
                            .absolutePath( ));
    const char* pFormatExtension = FormatExtension(sOptions.m_nFormat);

    bool bAllCopied = true;
    std::vector<SPendingAlpha> vPendingAlpha;
    for (size_t nMaterial = 0; nMaterial < sTree.m_vMaterials.size( ); ++nMaterial)
    {
        SRawMaterial& sMaterial = sTree.m_vMaterials[nMaterial];
        // Materials that the first LOD does not use keep their original paths.
        if ((sMaterial.m_uiFlags & RAW_MATERIAL_USED_BY_FIRST_LOD) == 0)
            continue;
        for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
        {
            const bool bDetailLayer = nLayer == RAW_TEXTURE_DETAIL || nLayer == RAW_TEXTURE_DETAIL_NORMAL;
            const bool bNormalMap = IsNormalMapLayer(nLayer);
            // A layer left out by the options keeps its source path; it is neither copied nor
            // cleared.
            if ((bDetailLayer && !sOptions.m_bIncludeDetail) || (bNormalMap && !sOptions.m_bIncludeNormal))
                continue;

            STextureConversion sConversion;
            // Only the diffuse and detail layers can be tinted, and an amount of 0 means no
            // adjustment, which leaves a plain copy possible.
            if (nLayer == RAW_TEXTURE_DIFFUSE && sMaterial.m_fDiffuseAmount > 0.0f)
            {
                sConversion.m_bColorAdjustment = true;
                sConversion.m_uiColor = sMaterial.m_uiDiffuseColor;
                sConversion.m_fAmount = sMaterial.m_fDiffuseAmount;
            }
            else if (nLayer == RAW_TEXTURE_DETAIL && sMaterial.m_fDetailAmount > 0.0f)
            {
                sConversion.m_bColorAdjustment = true;
                sConversion.m_uiColor = sMaterial.m_uiDetailColor;
                sConversion.m_fAmount = sMaterial.m_fDetailAmount;
            }

            std::string& strTexture = sMaterial.m_astrTextures[nLayer];
            const QFileInfo source(QString::fromStdString(strTexture));
            if (strTexture.empty( ) || !source.isFile( ))
            {
                strTexture.clear( );
                continue;
            }

            // Only the last suffix is cut off: "oak.bark.png" gives "oak.bark".
            QString strName = source.completeBaseName( );
            // The tint becomes part of the name, so that two materials tinting one source
            // differently do not overwrite each other's copy. "Bark" with colour 255 and amount
            // 0.25 becomes "Bark 255250": the colour, then the amount in thousandths.
            if (sConversion.m_bColorAdjustment)
                strName += QString::fromStdString(
                    FormatText(" %u%.0f", sConversion.m_uiColor,
                               std::trunc(static_cast<double>(sConversion.m_fAmount * 1000.0f))));
            // Done after the tint is added, so its blank is replaced too: "Bark_255250".
            if (sOptions.m_bUnderscores)
                strName.replace(QLatin1Char(' '), QLatin1Char('_'));
            const QString strSuffix = source.suffix( );
            const QString strExtension = pFormatExtension ? QString::fromLatin1(pFormatExtension) : strSuffix;
            const std::string strDestination = (strFolder + QLatin1Char('/') + strName + QLatin1Char('.') +
                                                strExtension).toStdString( );
            const std::string strSource = source.absoluteFilePath( ).toStdString( );

            // The two switches cancel out: green is flipped when exactly one of the option and the
            // material's flag is set.
            sConversion.m_bFlipGreen =
                bNormalMap && (sOptions.m_bFlipGreen != ((sMaterial.m_uiFlags & RAW_MATERIAL_FLIP_NORMAL_GREEN) != 0));
            // This has to be tested before any writing, because both ways of writing first remove
            // the destination, which here would be the source itself.
            if (SameFile(strSource, strDestination))
                continue;

            sConversion.m_bSeparateAlpha = sOptions.m_bSeparateAlpha;
            sConversion.m_bInvertAlpha = sOptions.m_bInvertAlpha;
            sConversion.m_bNormalMap = bNormalMap;
            sConversion.m_bCreateHeight = sOptions.m_bCreateHeight;
            sConversion.m_bForceHeight = sOptions.m_bForceHeight;
            sConversion.m_strSource = strSource;
            sConversion.m_strDestination = strDestination;
            // The plain copy is left for files whose pixels and suffix both stay as they are.
            // "Bark.png" written as tga needs the converter, and the comparison is case-sensitive,
            // so "TGA" against "tga" does too.
            const bool bConverter = sOptions.m_bSeparateAlpha || sConversion.m_bFlipGreen ||
                                    sConversion.m_bColorAdjustment ||
                                    (bNormalMap && (sOptions.m_bCreateHeight || sOptions.m_bForceHeight)) ||
                                    strExtension != strSuffix;

            bool bCopied = false;
            {
                // The inner block ends the lock right after the write. It covers removing and
                // writing together, so no other thread using this lock can step in between.
                const std::unique_lock<std::mutex> lock =
                    CTextureDestinationLocks::Process( ).Lock(LockKey(strDestination));
                bCopied = bConverter ? Convert(sOptions.m_strConverter, sConversion)
                                     : PlainCopy(strSource, strDestination);
            }
            if (!bCopied)
            {
                PrintConsoleLine("<error> Could not copy texture [%s] to [%s]\n", strSource.c_str( ),
                                 strDestination.c_str( ));
                bAllCopied = false;
            }
            if (bConverter && sOptions.m_bSeparateAlpha)
                vPendingAlpha.push_back({ (strFolder + QLatin1Char('/') + strName + QStringLiteral("_Alpha.") +
                                           strSuffix).toStdString( ),
                                          nMaterial, nLayer });
            strTexture = strDestination;
        }
    }

    // Every converter run has ended above; what remains is to see what it wrote.
    for (const SPendingAlpha& sAlpha : vPendingAlpha)
    {
        std::error_code error;
        // A missing alpha file is not an error: the material's alpha path simply stays as it was.
        if (std::filesystem::is_regular_file(sAlpha.m_strAlphaPath, error) && !error)
            sTree.m_vMaterials[sAlpha.m_nMaterial].m_astrAlphaTextures[sAlpha.m_nLayer] = sAlpha.m_strAlphaPath;
    }
    return bAllCopied;
}
